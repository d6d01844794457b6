// Window classes and windows: top-level windows are native windows of the backend with an
// OpenGL surface, children are rectangles of their parent with pixels of their own; the create
// and destroy messages are delivered synchronously as the procedures expect.
#include <palvento/winsys/windows.h>

#include <algorithm>
#include <vector>

#include <palvento/io/encoding.h>
#include <palvento/winsys/gdi.h>
#include <palvento/winsys/messages.h>
#include "state.h"

namespace Palvento::platform {

using winsys::find_window;
using winsys::native;
using winsys::state;


// Registration fails on an empty name or a name already taken; the class is kept as a copy, so
// later changes to the caller's WNDCLASS do not reach windows made from it.
bool register_class(const WNDCLASS& cls) {
  if (cls.NAME.empty() || state().classes.count(cls.NAME)) return false;
  state().classes[cls.NAME] = cls;
  return true;
}

// cls may be null to ask only whether the class exists.
bool get_class_info(const std::string& name, WNDCLASS* cls) {
  auto it = state().classes.find(name);
  if (it == state().classes.end()) return false;
  if (cls) *cls = it->second;
  return true;
}

// Contexts are deleted through the backend before their windows go. Only top-level windows are
// destroyed here, because destroy_window takes each one's children with it. Handles are gathered
// first because destroying erases from the table being walked.
void reset_window_system() {
  // Contexts go with the windows they were made for.
  for (auto& [h, c] : state().contexts) native().gl_delete_context(c.native);
  state().contexts.clear();
  std::vector<HANDLE> top;
  for (auto& [h, w] : state().windows)
    if (!w.parent) top.push_back(h);
  for (HANDLE h : top) destroy_window(h);
  state().classes.clear();
  state().queue.clear();
  state().capture = 0;
  // Input state a device left behind belongs to the windows that are gone.
  state().buttons = 0;
  state().shift_held = false;
  std::fill(std::begin(state().system_key_down), std::end(state().system_key_down), false);
  state().failure.clear();
}

namespace {

native_window* create_native(const char* caption, uint32_t style, int32_t x, int32_t y, int32_t width,
                             int32_t height) {
  native_window* made = nullptr;
  if (winsys::ensure_native()) {
    std::string title = cp1252_to_utf8(caption);
    made = native().create_window(title.c_str(), style, x, y, width, height);
  }
  if (!made) state().failure = native().last_error();
  return made;
}

// Handles missing from the cursor or icon tables, 0 among them, reach the backend as null.
void apply_class_look(native_window* window, const WNDCLASS& cls) {
  auto cursor = state().cursors.find(cls.CURSOR);
  auto icon = state().icons.find(cls.ICON);
  native().set_window_look(window, cursor != state().cursors.end() ? cursor->second : nullptr,
                           icon != state().icons.end() ? icon->second : nullptr);
}

}  // namespace

// Returns 0 for an unknown class, a parent that names no window, a native window the backend would
// not make, or -1 from WM_CREATE. A window without WS_CHILD is native even when it has a parent.
HANDLE create_window(const std::string& class_name, const char* caption, uint32_t style, int32_t x,
                     int32_t y, int32_t width, int32_t height, HANDLE parent, int32_t id) {
  WNDCLASS cls;
  if (!get_class_info(class_name, &cls)) return 0;
  if (parent && !find_window(parent)) return 0;
  winsys::Window w;
  w.class_name = class_name;
  w.proc = cls.PROC;
  w.style = style;
  w.parent = parent;
  w.id = id;
  if (!(style & WS_CHILD)) {
    w.native = create_native(caption, style, x, y, width, height);
    if (!w.native) return 0;
    apply_class_look(w.native, cls);
    RECT placed{};
    native().window_rect(w.native, &placed);
    // The backend picks the origin, but the requested size is kept; asking 640x480 and being
    // placed at (100,50) gives {100,50,740,530}.
    w.rect = {placed.LEFT, placed.TOP, placed.LEFT + width, placed.TOP + height};
  } else {
    // A child at CW_USEDEFAULT sits at 0 on that axis; x=CW_USEDEFAULT, y=20 and 100x30 give
    // {0,20,100,50}.
    const int32_t cx = x == CW_USEDEFAULT ? 0 : x, cy = y == CW_USEDEFAULT ? 0 : y;
    w.rect = {cx, cy, cx + width, cy + height};
    winsys::resize_pixels(w);
  }
  // Handles come from a rising counter. The window enters the table before WM_CREATE, so the
  // procedure can already use its handle.
  const HANDLE handle = state().next_window++;
  state().windows[handle] = w;
  // Undoing through destroy_window also sends WM_DESTROY and closes the native window.
  if (w.proc && w.proc(handle, WM_CREATE, 0, 0) == -1) {
    destroy_window(handle);
    return 0;
  }
  // A new visible child paints itself once it is made.
  if ((style & WS_CHILD) && (style & WS_VISIBLE)) invalidate_window(handle);
  return handle;
}

// Children go first, depth first, so each procedure gets WM_DESTROY while its parent still exists.
// An unknown handle returns false.
bool destroy_window(HANDLE window) {
  winsys::Window* w = find_window(window);
  if (!w) return false;
  std::vector<HANDLE> children;
  for (auto& [h, c] : state().windows)
    if (c.parent == window) children.push_back(h);
  for (HANDLE c : children) destroy_window(c);
  // The window is looked up again because the children's procedures ran in between.
  if (WNDPROC proc = find_window(window)->proc) proc(window, WM_DESTROY, 0, 0);
  w = find_window(window);  // the procedure may have changed the table
  // A procedure that already destroyed this window leaves nothing to free, and the call still
  // succeeds.
  if (!w) return true;
  if (state().capture == window) release_capture();
  if (w->region) delete_object(w->region);
  if (w->native) native().destroy_window(w->native);
  state().windows.erase(window);
  return true;
}

bool is_window(HANDLE window) { return find_window(window) != nullptr; }

bool show_window(HANDLE window) {
  winsys::Window* w = find_window(window);
  if (!w) return false;
  if (w->native) native().show_window(w->native);
  w->style |= WS_VISIBLE;
  return true;
}

// The flag is cleared before the call, so a procedure that invalidates while painting marks a new
// paint.
bool update_window(HANDLE window) {
  winsys::Window* w = find_window(window);
  if (!w) return false;
  if (w->paint_pending) {
    w->paint_pending = false;
    if (w->proc) w->proc(window, WM_PAINT, 0, 0);
  }
  return true;
}

bool get_window_rect(HANDLE window, RECT* rect) {
  winsys::Window* w = find_window(window);
  if (!w || !rect) return false;
  if (w->native) {
    // The cached rectangle is refreshed from the backend, because it may have placed or sized the
    // window differently.
    native().window_rect(w->native, &w->rect);
    *rect = w->rect;
    return true;
  }
  // A child's rectangle is kept in its parent's client coordinates: add the parent's origin.
  RECT parent{0, 0, 0, 0};
  // The recursion sums every ancestor's origin. A child at (10,5) inside a child at (20,20) of a
  // window at (100,50) reports a left of 130 and a top of 75.
  if (w->parent) get_window_rect(w->parent, &parent);
  *rect = {parent.LEFT + w->rect.LEFT, parent.TOP + w->rect.TOP, parent.LEFT + w->rect.RIGHT,
           parent.TOP + w->rect.BOTTOM};
  return true;
}

bool move_window(HANDLE window, int32_t x, int32_t y, int32_t width, int32_t height, bool repaint) {
  winsys::Window* w = find_window(window);
  // A negative size is refused; zero is allowed. For a child, x and y are in its parent's client
  // coordinates.
  if (!w || width < 0 || height < 0) return false;
  if (w->native) {
    native().move_window(w->native, x, y, width, height);
  }
  w->rect = {x, y, x + width, y + height};
  if (!w->native) winsys::resize_pixels(*w);
  if (repaint) invalidate_window(window);
  return true;
}

namespace {

// Client x and y are the signed low and high 16 bits. The window's screen origin is added and the
// result repacked, so 0x00140010 (x 16, y 20) in a window at (100,50) becomes 0x00460074. Sums
// that pass 16 bits wrap.
int32_t packed_screen_point(HANDLE window, int32_t lparam) {
  const int32_t x = static_cast<int16_t>(lparam & 0xFFFF), y = static_cast<int16_t>((lparam >> 16) & 0xFFFF);
  RECT at{};
  get_window_rect(window, &at);
  return static_cast<int32_t>((static_cast<uint32_t>((at.TOP + y) & 0xFFFF) << 16) |
                              static_cast<uint32_t>((at.LEFT + x) & 0xFFFF));
}

// A context menu asked for from the keyboard has no position: both halves are -1.
constexpr int32_t KEYBOARD_MENU_POSITION = -1;

}  // namespace

// Each case answers 0, except a context menu handed to a parent, which returns the parent's
// answer.
int32_t def_window_proc(HANDLE window, int32_t message, int32_t wparam, int32_t lparam) {
  constexpr int32_t SC_CLOSE = 0xF060;
  switch (static_cast<uint32_t>(message)) {
    case WM_CLOSE:
      destroy_window(window);
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits are masked off, so any variant of SC_CLOSE closes the window.
      if ((wparam & 0xFFF0) == SC_CLOSE) send_message(window, WM_CLOSE, 0, 0);
      return 0;
    case WM_PAINT:
      if (winsys::Window* w = find_window(window)) w->paint_pending = false;
      return 0;
    case WM_RBUTTONUP:
      // wparam names the window, and lparam is the release point moved to screen coordinates.
      send_message(window, WM_CONTEXTMENU, static_cast<int32_t>(window), packed_screen_point(window, lparam));
      return 0;
    case WM_KEYUP:
      if (wparam == VK_APPS) send_message(window, WM_CONTEXTMENU, static_cast<int32_t>(window), KEYBOARD_MENU_POSITION);
      return 0;
    case WM_SYSKEYDOWN:
      // shift_held comes from the shared input state, not from the message.
      if (wparam == VK_F10 && state().shift_held)
        send_message(window, WM_CONTEXTMENU, static_cast<int32_t>(window), KEYBOARD_MENU_POSITION);
      return 0;
    case WM_CONTEXTMENU:
      // A child that does not handle the menu hands it to its parent.
      if (const HANDLE parent = get_parent(window)) return send_message(parent, WM_CONTEXTMENU, wparam, lparam);
      return 0;
    default:
      return 0;
  }
}

// Clearing the flag lets a later invalidate post a new WM_PAINT. The result is the window's
// drawing context, or 0 for an unknown window.
HANDLE begin_paint(HANDLE window) {
  winsys::Window* w = find_window(window);
  if (!w) return 0;
  w->paint_pending = false;
  return winsys::dc_of(window);
}

// Nothing is released; the call only reports whether the window exists.
bool end_paint(HANDLE window) { return find_window(window) != nullptr; }

bool invalidate_window(HANDLE window) {
  winsys::Window* w = find_window(window);
  if (!w) return false;
  // Repeated invalidations before the paint is handled post a single WM_PAINT.
  if (!w->paint_pending) {
    w->paint_pending = true;
    post_message(window, WM_PAINT, 0, 0);
  }
  return true;
}

HANDLE get_parent(HANDLE window) {
  winsys::Window* w = find_window(window);
  return w ? w->parent : 0;
}

int32_t get_control_id(HANDLE window) {
  winsys::Window* w = find_window(window);
  return w ? w->id : 0;
}

// A name already set gets the new value.
bool set_prop(HANDLE window, const std::string& name, HANDLE value) {
  winsys::Window* w = find_window(window);
  if (!w) return false;
  w->props[name] = value;
  return true;
}

HANDLE get_prop(HANDLE window, const std::string& name) {
  winsys::Window* w = find_window(window);
  if (!w) return 0;
  auto it = w->props.find(name);
  // A missing name and a stored 0 both give 0.
  return it == w->props.end() ? 0 : it->second;
}

HANDLE remove_prop(HANDLE window, const std::string& name) {
  winsys::Window* w = find_window(window);
  if (!w) return 0;
  auto it = w->props.find(name);
  if (it == w->props.end()) return 0;
  const HANDLE value = it->second;
  w->props.erase(it);
  return value;
}

std::string get_class_name(HANDLE window) {
  winsys::Window* w = find_window(window);
  return w ? w->class_name : std::string();
}

// Only children have pixels of their own. pixels_version lets a reader tell whether the contents
// changed since it last looked; it rises only through child_pixels_changed.
bool get_child_pixels(HANDLE window, child_pixels* pixels) {
  winsys::Window* w = find_window(window);
  if (!w || w->native) return false;
  *pixels = {w->pixels.data(), w->pixel_width, w->pixel_height, w->region, w->pixels_version};
  return true;
}

bool child_pixels_changed(HANDLE window) {
  winsys::Window* w = find_window(window);
  if (!w || w->native) return false;
  ++w->pixels_version;
  return true;
}

namespace {

// Offsets accumulate, so entries are in the top window's client coordinates: a child at (10,5)
// holding one at (3,4) gives (10,5) and then (13,9). A native or invisible child is skipped with
// its whole subtree, and each parent comes before its own children.
void collect_children(HANDLE parent, int32_t ox, int32_t oy, std::vector<placed_child>& out) {
  for (auto& [h, w] : state().windows) {
    if (w.parent != parent || w.native || !(w.style & WS_VISIBLE)) continue;
    out.push_back({h, ox + w.rect.LEFT, oy + w.rect.TOP});
    collect_children(h, ox + w.rect.LEFT, oy + w.rect.TOP, out);
  }
}

}  // namespace

std::vector<placed_child> visible_children(HANDLE window) {
  std::vector<placed_child> out;
  collect_children(window, 0, 0, out);
  return out;
}

// Only create_native sets the text and only reset_window_system clears it, so a later success does
// not empty it.
std::string last_platform_error() { return state().failure; }

}  // namespace Palvento::platform
