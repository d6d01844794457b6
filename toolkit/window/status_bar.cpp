// The status window: a strip along the bottom of its parent, painted by its own window
// procedure into its pixels: a sunken box per part with the part's text in the system's sans
// face (Windows-1252, so every accented letter and the euro sign show).
#include <palvento/window/status_bar.h>

#include <algorithm>
#include <map>

#include <palvento/text/text_raster.h>
#include <palvento/window/compose.h>
#include <palvento/winsys/windows.h>

namespace Palvento::platform {

namespace {

const char* const STATUS_CLASS = "STATUSBAR";

// What a status window shows: the text of every part and the parts' right edges.
struct status_content {
  std::vector<std::string> texts;
  std::vector<int32_t> parts;
};
std::map<HANDLE, status_content> status_windows;

constexpr int32_t STATUS_HEIGHT = 22;
constexpr int32_t TEXT_INDENT = 4;
constexpr int32_t PART_GAP = 2;    // blank columns between two part boxes

struct colour {
  uint8_t r, g, b;
};
constexpr colour FACE{STATUS_FACE_RGB[0], STATUS_FACE_RGB[1], STATUS_FACE_RGB[2]};
constexpr colour SHADOW{128, 128, 128};
constexpr colour HIGHLIGHT{255, 255, 255};
constexpr colour TEXT{0, 0, 0};

void put(child_pixels& w, int32_t x, int32_t y, colour c) {
  if (x < 0 || y < 0 || x >= w.width || y >= w.height) return;
  uint8_t* p = &w.pixels[(static_cast<size_t>(y) * w.width + x) * 4];
  p[0] = c.b;
  p[1] = c.g;
  p[2] = c.r;
  p[3] = 255;
}

void fill(child_pixels& w, int32_t left, int32_t top, int32_t right, int32_t bottom, colour c) {
  for (int32_t y = top; y < bottom; ++y)
    for (int32_t x = left; x < right; ++x) put(w, x, y, c);
}

// Text with its line box's top-left corner at (x, y), cut at the right edge `clip`.
void draw_text(child_pixels& w, const std::string& text, int32_t x, int32_t y, int32_t clip) {
  text_coverage line;
  if (text.empty() || !rasterise_text(text.c_str(), STATUS_TEXT_PIXELS, line)) return;
  for (int32_t row = 0; row < line.HEIGHT; ++row)
    for (int32_t col = 0; col < line.WIDTH && x + col < clip; ++col) {
      const uint8_t a = line.ALPHA[static_cast<size_t>(row) * line.WIDTH + col];
      if (a == 0 || x + col < 0 || y + row < 0 || x + col >= w.width || y + row >= w.height) continue;
      uint8_t* p = &w.pixels[(static_cast<size_t>(y + row) * w.width + x + col) * 4];
      put(w, x + col, y + row, {blend_channel(p[2], TEXT.r, a), blend_channel(p[1], TEXT.g, a), blend_channel(p[0], TEXT.b, a)});
    }
}

// Rows of the text's line box (the same for every text).
int32_t text_height() {
  static const int32_t height = [] {
    text_coverage line;
    return rasterise_text("", STATUS_TEXT_PIXELS, line) ? line.HEIGHT : 0;
  }();
  return height;
}

void paint_status(child_pixels& w, const status_content& content) {
  const int32_t width = w.width, height = w.height;
  fill(w, 0, 0, width, height, FACE);
  fill(w, 0, 0, width, 1, HIGHLIGHT);
  // Part boxes: each from the previous right edge to its own; -1 or an edge past the strip
  // runs to the strip's end. No parts: one box over the whole strip.
  std::vector<int32_t> rights = content.parts;
  if (rights.empty()) rights.push_back(-1);
  int32_t left = 0;
  for (size_t i = 0; i < rights.size() && left < width; ++i) {
    int32_t right = rights[i];
    if (right < 0 || right > width) right = width;
    if (right <= left) continue;
    const int32_t box_right = right - (right < width ? PART_GAP : 0);
    const int32_t top = 2, bottom = height - 1;
    fill(w, left, top, box_right, top + 1, SHADOW);
    fill(w, left, top, left + 1, bottom, SHADOW);
    fill(w, left, bottom - 1, box_right, bottom, HIGHLIGHT);
    fill(w, box_right - 1, top, box_right, bottom, HIGHLIGHT);
    const std::string& text = i < content.texts.size() ? content.texts[i] : std::string();
    const int32_t text_top = top + (bottom - top - text_height()) / 2;
    draw_text(w, text, left + TEXT_INDENT, text_top, box_right - 2);
    left = right;
  }
}

int32_t status_window_proc(HANDLE window, int32_t message, int32_t wparam, int32_t lparam) {
  const uint32_t m = static_cast<uint32_t>(message);
  if (m == WM_CREATE) status_windows[window] = {};
  if (m == WM_DESTROY) status_windows.erase(window);
  if (m == WM_PAINT) {
    begin_paint(window);
    child_pixels w;
    if (get_child_pixels(window, &w)) {
      paint_status(w, status_windows[window]);
      child_pixels_changed(window);
    }
    end_paint(window);
    return 0;
  }
  return def_window_proc(window, message, wparam, lparam);
}

status_content* status_window(HANDLE status) {
  if (get_class_name(status) != STATUS_CLASS) return nullptr;
  return &status_windows[status];
}

}  // namespace

HANDLE create_status_window(uint32_t style, const char* text, HANDLE parent, int32_t id) {
  if (!get_class_info(STATUS_CLASS, nullptr))
    register_class({0, status_window_proc, 0, 0, 0, STATUS_CLASS, 0});
  use_child_window_composition();
  RECT pr;
  if (!get_window_rect(parent, &pr)) return 0;
  const int32_t width = pr.RIGHT - pr.LEFT, height = pr.BOTTOM - pr.TOP;
  const HANDLE h = create_window(STATUS_CLASS, text, style | WS_CHILD, 0, height - STATUS_HEIGHT, width,
                                 STATUS_HEIGHT, parent, id);
  if (h) set_status_text(h, 0, text);
  return h;
}

bool set_status_parts(HANDLE status, int32_t count, const int32_t* edges) {
  status_content* w = status_window(status);
  if (!w || count < 0 || (count > 0 && !edges)) return false;
  w->parts.assign(edges, edges + count);
  if (w->texts.size() < static_cast<size_t>(std::max(count, 1))) w->texts.resize(std::max(count, 1));
  return invalidate_window(status);
}

bool get_status_window(HANDLE status, std::string* text, std::vector<int32_t>* parts) {
  status_content* w = status_window(status);
  if (!w) return false;
  if (text) *text = w->texts.empty() ? std::string() : w->texts[0];
  if (parts) *parts = w->parts;
  return true;
}

bool set_status_text(HANDLE status, int32_t part, const char* text) {
  status_content* w = status_window(status);
  if (!w || part < 0 || part > 255) return false;
  if (w->texts.size() <= static_cast<size_t>(part)) w->texts.resize(part + 1);
  w->texts[part] = text ? text : "";
  return invalidate_window(status);
}

bool get_status_text(HANDLE status, int32_t part, std::string* text) {
  status_content* w = status_window(status);
  if (!w || part < 0 || static_cast<size_t>(part) >= w->texts.size()) return false;
  if (text) *text = w->texts[part];
  return true;
}

}  // namespace Palvento::platform
