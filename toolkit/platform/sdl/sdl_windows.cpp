// Window classes and windows on SDL: top-level windows are SDL windows with an OpenGL
// surface, children are rectangles of their parent with pixels of their own; the create and
// destroy messages are delivered synchronously as the procedures expect.
#include <algorithm>
#include <vector>

#include "platform/encoding.h"
#include "platform/sdl/sdl_state.h"

namespace Palvento::platform {

using sdl::find_window;
using sdl::state;

namespace sdl {

State& state() {
  static State s;
  return s;
}

bool ensure_video() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  // SDL would turn SIGINT and SIGTERM into a quit event, which no window message stands for:
  // the program would run on. Leave them their ordinary effect of ending the process.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  // With no display to reach, SDL falls back to its offscreen driver: windows nobody can see
  // or close, a program that runs on unseen. Accept a driver without a screen only when it
  // was asked for by name (the headless tests do).
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool screenless = driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
  if (screenless && !(asked && *asked)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_SetError("no display to show windows on");
    return false;
  }
  // Hold one reference to the OpenGL library for the life of the process: SDL would unload it
  // (and the driver with it) whenever the last GL window goes, only to load it again for the
  // next one, and the driver's own allocations would then outlive the code that made them.
  // A failure here is reported when a window asks for OpenGL.
  SDL_GL_LoadLibrary(nullptr);
  return true;
}

Window* find_window(HANDLE handle) {
  auto it = state().windows.find(handle);
  return it == state().windows.end() ? nullptr : &it->second;
}

HANDLE window_of_native(uint32_t sdl_window_id) {
  for (auto& [handle, w] : state().windows)
    if (w.native && SDL_GetWindowID(w.native) == sdl_window_id) return handle;
  return 0;
}

void resize_pixels(Window& w) {
  const int32_t width = std::max(0, w.rect.RIGHT - w.rect.LEFT), height = std::max(0, w.rect.BOTTOM - w.rect.TOP);
  if (width == w.pixel_width && height == w.pixel_height) return;
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 0);
  const int32_t keep_w = std::min(width, w.pixel_width), keep_h = std::min(height, w.pixel_height);
  for (int32_t y = 0; y < keep_h; ++y)
    std::copy_n(w.pixels.begin() + static_cast<ptrdiff_t>(y) * w.pixel_width * 4, static_cast<size_t>(keep_w) * 4,
                pixels.begin() + static_cast<ptrdiff_t>(y) * width * 4);
  w.pixels = std::move(pixels);
  w.pixel_width = width;
  w.pixel_height = height;
  w.composed_dirty = true;
}

}  // namespace sdl

bool register_class(const WNDCLASS& cls) {
  if (cls.NAME.empty() || state().classes.count(cls.NAME)) return false;
  state().classes[cls.NAME] = cls;
  return true;
}

bool get_class_info(const std::string& name, WNDCLASS* cls) {
  auto it = state().classes.find(name);
  if (it == state().classes.end()) return false;
  if (cls) *cls = it->second;
  return true;
}

void reset_window_system() {
  std::vector<HANDLE> top;
  for (auto& [h, w] : state().windows)
    if (!w.parent) top.push_back(h);
  for (HANDLE h : top) destroy_window(h);
  state().classes.clear();
  state().queue.clear();
  state().capture = 0;
}

namespace {

SDL_Window* create_native(const char* caption, uint32_t style, int32_t x, int32_t y, int32_t width,
                          int32_t height) {
  if (!sdl::ensure_video()) return nullptr;
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  uint32_t flags = SDL_WINDOW_OPENGL;
  flags |= (style & WS_VISIBLE) ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
  const bool captioned = (style & WS_CAPTION) == WS_CAPTION;
  if (!captioned) flags |= SDL_WINDOW_BORDERLESS;
  // A default position centres a captioned window; a borderless one covers the screen from
  // its top-left corner, as a full-screen window must.
  int px = x, py = y;
  if (x == CW_USEDEFAULT) px = captioned ? SDL_WINDOWPOS_CENTERED : 0;
  if (y == CW_USEDEFAULT) py = captioned ? SDL_WINDOWPOS_CENTERED : 0;
  std::string title = cp1252_to_utf8(caption);
  return SDL_CreateWindow(title.c_str(), px, py, width, height, flags);
}

void apply_class_look(SDL_Window* native, const WNDCLASS& cls) {
  auto cursor = state().cursors.find(cls.CURSOR);
  if (cursor != state().cursors.end() && cursor->second) SDL_SetCursor(cursor->second);
  auto icon = state().icons.find(cls.ICON);
  if (icon != state().icons.end() && icon->second) SDL_SetWindowIcon(native, icon->second);
}

}  // namespace

HANDLE create_window(const std::string& class_name, const char* caption, uint32_t style, int32_t x,
                     int32_t y, int32_t width, int32_t height, HANDLE parent, int32_t id) {
  WNDCLASS cls;
  if (!get_class_info(class_name, &cls)) return 0;
  if (parent && !find_window(parent)) return 0;
  sdl::Window w;
  w.class_name = class_name;
  w.proc = cls.PROC;
  w.style = style;
  w.parent = parent;
  w.id = id;
  if (!(style & WS_CHILD)) {
    w.native = create_native(caption, style, x, y, width, height);
    if (!w.native) return 0;
    apply_class_look(w.native, cls);
    int sx = 0, sy = 0;
    SDL_GetWindowPosition(w.native, &sx, &sy);
    w.rect = {sx, sy, sx + width, sy + height};
  } else {
    const int32_t cx = x == CW_USEDEFAULT ? 0 : x, cy = y == CW_USEDEFAULT ? 0 : y;
    w.rect = {cx, cy, cx + width, cy + height};
    sdl::resize_pixels(w);
  }
  const HANDLE handle = state().next_window++;
  state().windows[handle] = w;
  if (w.proc && w.proc(handle, WM_CREATE, 0, 0) == -1) {
    destroy_window(handle);
    return 0;
  }
  // A new visible child paints itself once it is made.
  if ((style & WS_CHILD) && (style & WS_VISIBLE)) invalidate_window(handle);
  return handle;
}

bool destroy_window(HANDLE window) {
  sdl::Window* w = find_window(window);
  if (!w) return false;
  std::vector<HANDLE> children;
  for (auto& [h, c] : state().windows)
    if (c.parent == window) children.push_back(h);
  for (HANDLE c : children) destroy_window(c);
  if (WNDPROC proc = find_window(window)->proc) proc(window, WM_DESTROY, 0, 0);
  w = find_window(window);  // the procedure may have changed the table
  if (!w) return true;
  if (state().capture == window) release_capture();
  if (w->region) delete_object(w->region);
  if (w->native) SDL_DestroyWindow(w->native);
  state().windows.erase(window);
  return true;
}

bool is_window(HANDLE window) { return find_window(window) != nullptr; }

bool show_window(HANDLE window) {
  sdl::Window* w = find_window(window);
  if (!w) return false;
  if (w->native) SDL_ShowWindow(w->native);
  w->style |= WS_VISIBLE;
  return true;
}

bool update_window(HANDLE window) {
  sdl::Window* w = find_window(window);
  if (!w) return false;
  if (w->paint_pending) {
    w->paint_pending = false;
    if (w->proc) w->proc(window, WM_PAINT, 0, 0);
  }
  return true;
}

bool get_window_rect(HANDLE window, RECT* rect) {
  sdl::Window* w = find_window(window);
  if (!w || !rect) return false;
  if (w->native) {
    int x = 0, y = 0, width = 0, height = 0;
    SDL_GetWindowPosition(w->native, &x, &y);
    SDL_GetWindowSize(w->native, &width, &height);
    w->rect = {x, y, x + width, y + height};
    *rect = w->rect;
    return true;
  }
  // A child's rectangle is kept in its parent's client coordinates: add the parent's origin.
  RECT parent{0, 0, 0, 0};
  if (w->parent) get_window_rect(w->parent, &parent);
  *rect = {parent.LEFT + w->rect.LEFT, parent.TOP + w->rect.TOP, parent.LEFT + w->rect.RIGHT,
           parent.TOP + w->rect.BOTTOM};
  return true;
}

bool move_window(HANDLE window, int32_t x, int32_t y, int32_t width, int32_t height, bool repaint) {
  sdl::Window* w = find_window(window);
  if (!w || width < 0 || height < 0) return false;
  if (w->native) {
    SDL_SetWindowPosition(w->native, x, y);
    SDL_SetWindowSize(w->native, width, height);
  }
  w->rect = {x, y, x + width, y + height};
  if (!w->native) sdl::resize_pixels(*w);
  if (repaint) invalidate_window(window);
  return true;
}

int32_t def_window_proc(HANDLE window, int32_t message, int32_t wparam, int32_t lparam) {
  constexpr int32_t SC_CLOSE = 0xF060;
  switch (static_cast<uint32_t>(message)) {
    case WM_CLOSE:
      destroy_window(window);
      return 0;
    case WM_SYSCOMMAND:
      if ((wparam & 0xFFF0) == SC_CLOSE) send_message(window, WM_CLOSE, 0, 0);
      return 0;
    case WM_PAINT:
      if (sdl::Window* w = find_window(window)) w->paint_pending = false;
      return 0;
    default:
      return 0;
  }
}

}  // namespace Palvento::platform

namespace Palvento::platform {

HANDLE begin_paint(HANDLE window) {
  sdl::Window* w = find_window(window);
  if (!w) return 0;
  w->paint_pending = false;
  return sdl::dc_of(window);
}

bool end_paint(HANDLE window) { return find_window(window) != nullptr; }

bool invalidate_window(HANDLE window) {
  sdl::Window* w = find_window(window);
  if (!w) return false;
  if (!w->paint_pending) {
    w->paint_pending = true;
    post_message(window, WM_PAINT, 0, 0);
  }
  return true;
}

HANDLE get_parent(HANDLE window) {
  sdl::Window* w = find_window(window);
  return w ? w->parent : 0;
}

int32_t get_control_id(HANDLE window) {
  sdl::Window* w = find_window(window);
  return w ? w->id : 0;
}

bool set_prop(HANDLE window, const std::string& name, HANDLE value) {
  sdl::Window* w = find_window(window);
  if (!w) return false;
  w->props[name] = value;
  return true;
}

HANDLE get_prop(HANDLE window, const std::string& name) {
  sdl::Window* w = find_window(window);
  if (!w) return 0;
  auto it = w->props.find(name);
  return it == w->props.end() ? 0 : it->second;
}

HANDLE remove_prop(HANDLE window, const std::string& name) {
  sdl::Window* w = find_window(window);
  if (!w) return 0;
  auto it = w->props.find(name);
  if (it == w->props.end()) return 0;
  const HANDLE value = it->second;
  w->props.erase(it);
  return value;
}

}  // namespace Palvento::platform
