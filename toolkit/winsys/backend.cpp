// The installed backend and the stand-in used before one is installed: it has no display, so
// every native service fails and the queue holds only what is posted.
#include <palvento/winsys/backend.h>

#include "state.h"

namespace Palvento::platform {

namespace {

bool none_start() { return false; }
std::string none_last_error() { return "no windowing backend is installed"; }
native_window* none_create_window(const char*, uint32_t, int32_t, int32_t, int32_t, int32_t) { return nullptr; }
void none_window(native_window*) {}
void none_window_rect(native_window*, RECT* rect) { *rect = {0, 0, 0, 0}; }
void none_move_window(native_window*, int32_t, int32_t, int32_t, int32_t) {}
void none_set_window_look(native_window*, native_cursor*, native_icon*) {}
// False tells the message loop that there is no event source at all, so a waiting pump returns
// instead of blocking forever.
bool none_pump_events(bool) { return false; }
native_context* none_gl_create_context(native_window*) { return nullptr; }
bool none_gl_make_current(native_window*, native_context*) { return false; }
void none_gl_delete_context(native_context*) {}
bool none_gl_current_on(native_window*) { return false; }
void none_gl_drawable_size(native_window*, int32_t* width, int32_t* height) { *width = *height = 0; }
void none_capture_mouse(bool) {}
bool none_cursor_pos(POINT*) { return false; }
bool none_set_cursor_pos(int32_t, int32_t) { return false; }
native_window* none_focus() { return nullptr; }
native_window* none_mouse_focus(POINT*) { return nullptr; }
native_cursor* none_system_cursor(int) { return nullptr; }
native_cursor* none_image_cursor(const cursor_image&, native_icon**) { return nullptr; }
bool none_screen_size(int32_t*, int32_t*) { return false; }
uint32_t none_ticks() { return 0; }

// One record fills every slot. destroy_window, show_window and gl_swap share the same do-nothing
// function because each takes only a window.
constexpr window_backend NO_BACKEND{
    .start = none_start,
    .last_error = none_last_error,
    .create_window = none_create_window,
    .destroy_window = none_window,
    .show_window = none_window,
    .window_rect = none_window_rect,
    .move_window = none_move_window,
    .set_window_look = none_set_window_look,
    .pump_events = none_pump_events,
    .gl_create_context = none_gl_create_context,
    .gl_make_current = none_gl_make_current,
    .gl_delete_context = none_gl_delete_context,
    .gl_swap = none_window,
    .gl_current_on = none_gl_current_on,
    .gl_drawable_size = none_gl_drawable_size,
    .capture_mouse = none_capture_mouse,
    .cursor_pos = none_cursor_pos,
    .set_cursor_pos = none_set_cursor_pos,
    .keyboard_focus = none_focus,
    .mouse_focus = none_mouse_focus,
    .system_cursor = none_system_cursor,
    .image_cursor = none_image_cursor,
    .screen_size = none_screen_size,
    .ticks = none_ticks,
};

// Null until set_window_backend is called. Only the pointer is kept, so the installed record must
// outlive its use.
const window_backend* installed = nullptr;

}  // namespace

void set_window_backend(const window_backend* backend) { installed = backend; }

bool window_backend_installed() { return installed != nullptr; }

// Callers always get a record to call through, so no service call needs a null check.
const window_backend& window_backend_in_use() { return installed ? *installed : NO_BACKEND; }

// Searches every window in turn. A null pointer returns 0 before the search, so child windows,
// whose native pointer is null, are never matched.
HANDLE window_of_native(const native_window* window) {
  if (!window) return 0;
  for (auto& [handle, w] : winsys::state().windows)
    if (w.native == window) return handle;
  return 0;
}

namespace winsys {

const window_backend& native() { return window_backend_in_use(); }

bool ensure_native() { return native().start(); }

}  // namespace winsys

}  // namespace Palvento::platform
