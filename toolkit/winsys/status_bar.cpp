// The status window: a strip along the bottom of its parent, painted by its own window
// procedure into its pixels: a sunken box per part with the part's text in the system's sans
// face (Windows-1252, so every accented letter and the euro sign show).
#include <palvento/winsys/status_bar.h>

#include <algorithm>

#include <palvento/text/text_raster.h>
#include "state.h"
#include <palvento/winsys/windows.h>

namespace Palvento::platform {

using winsys::find_window;

namespace winsys {
const char* const STATUS_CLASS = "STATUSBAR";
}  // namespace winsys

namespace {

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

void put(winsys::Window& w, int32_t x, int32_t y, colour c) {
  if (x < 0 || y < 0 || x >= w.pixel_width || y >= w.pixel_height) return;
  uint8_t* p = &w.pixels[(static_cast<size_t>(y) * w.pixel_width + x) * 4];
  p[0] = c.b;
  p[1] = c.g;
  p[2] = c.r;
  p[3] = 255;
}

void fill(winsys::Window& w, int32_t left, int32_t top, int32_t right, int32_t bottom, colour c) {
  for (int32_t y = top; y < bottom; ++y)
    for (int32_t x = left; x < right; ++x) put(w, x, y, c);
}

// Text with its line box's top-left corner at (x, y), cut at the right edge `clip`.
void draw_text(winsys::Window& w, const std::string& text, int32_t x, int32_t y, int32_t clip) {
  text_coverage line;
  if (text.empty() || !rasterise_text(text.c_str(), STATUS_TEXT_PIXELS, line)) return;
  for (int32_t row = 0; row < line.HEIGHT; ++row)
    for (int32_t col = 0; col < line.WIDTH && x + col < clip; ++col) {
      const uint8_t a = line.ALPHA[static_cast<size_t>(row) * line.WIDTH + col];
      if (a == 0 || x + col < 0 || y + row < 0 || x + col >= w.pixel_width || y + row >= w.pixel_height) continue;
      uint8_t* p = &w.pixels[(static_cast<size_t>(y + row) * w.pixel_width + x + col) * 4];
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

void paint_status(winsys::Window& w) {
  const int32_t width = w.pixel_width, height = w.pixel_height;
  fill(w, 0, 0, width, height, FACE);
  fill(w, 0, 0, width, 1, HIGHLIGHT);
  // Part boxes: each from the previous right edge to its own; -1 or an edge past the strip
  // runs to the strip's end. No parts: one box over the whole strip.
  std::vector<int32_t> rights = w.parts;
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
    const std::string& text = i < w.texts.size() ? w.texts[i] : std::string();
    const int32_t text_top = top + (bottom - top - text_height()) / 2;
    draw_text(w, text, left + TEXT_INDENT, text_top, box_right - 2);
    left = right;
  }
  w.composed_dirty = true;
}

int32_t status_window_proc(HANDLE window, int32_t message, int32_t wparam, int32_t lparam) {
  if (static_cast<uint32_t>(message) == WM_PAINT) {
    begin_paint(window);
    if (winsys::Window* w = find_window(window)) paint_status(*w);
    end_paint(window);
    return 0;
  }
  return def_window_proc(window, message, wparam, lparam);
}

winsys::Window* status_window(HANDLE status) {
  winsys::Window* w = find_window(status);
  return (w && w->class_name == winsys::STATUS_CLASS) ? w : nullptr;
}

}  // namespace

HANDLE create_status_window(uint32_t style, const char* text, HANDLE parent, int32_t id) {
  if (!get_class_info(winsys::STATUS_CLASS, nullptr))
    register_class({0, status_window_proc, 0, 0, 0, winsys::STATUS_CLASS, 0});
  RECT pr;
  if (!get_window_rect(parent, &pr)) return 0;
  const int32_t width = pr.RIGHT - pr.LEFT, height = pr.BOTTOM - pr.TOP;
  const HANDLE h = create_window(winsys::STATUS_CLASS, text, style | WS_CHILD, 0, height - STATUS_HEIGHT, width,
                                 STATUS_HEIGHT, parent, id);
  if (h) set_status_text(h, 0, text);
  return h;
}

bool set_status_parts(HANDLE status, int32_t count, const int32_t* edges) {
  winsys::Window* w = status_window(status);
  if (!w || count < 0 || (count > 0 && !edges)) return false;
  w->parts.assign(edges, edges + count);
  if (w->texts.size() < static_cast<size_t>(std::max(count, 1))) w->texts.resize(std::max(count, 1));
  return invalidate_window(status);
}

bool get_status_window(HANDLE status, std::string* text, std::vector<int32_t>* parts) {
  winsys::Window* w = status_window(status);
  if (!w) return false;
  if (text) *text = w->texts.empty() ? std::string() : w->texts[0];
  if (parts) *parts = w->parts;
  return true;
}

bool set_status_text(HANDLE status, int32_t part, const char* text) {
  winsys::Window* w = status_window(status);
  if (!w || part < 0 || part > 255) return false;
  if (w->texts.size() <= static_cast<size_t>(part)) w->texts.resize(part + 1);
  w->texts[part] = text ? text : "";
  return invalidate_window(status);
}

bool get_status_text(HANDLE status, int32_t part, std::string* text) {
  winsys::Window* w = status_window(status);
  if (!w || part < 0 || static_cast<size_t>(part) >= w->texts.size()) return false;
  if (text) *text = w->texts[part];
  return true;
}

}  // namespace Palvento::platform
