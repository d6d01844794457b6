// The native services a backend gives the portable window system: one record of plain
// function pointers, installed by the program (toolkit/winsys/sdl/ on the desktop, a fake in
// the unit tests). Without one, nothing native can be made and the queue has no source.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <palvento/winsys/types.h>

namespace Palvento::platform {

// What a backend hands out, opaque to the core.
struct native_window;
struct native_context;
struct native_cursor;
struct native_icon;

// A cursor image: 32-bit pixels, top row first, blue, green, red, alpha.
struct cursor_image {
  int32_t width = 0, height = 0;
  std::vector<uint8_t> pixels;
};

struct window_backend {
  // Connects to the display once; false when none can be reached (the reason then in
  // last_error).
  bool (*start)();
  // The platform's own words for the last failure.
  std::string (*last_error)();

  // Native top-level windows: title in UTF-8, the window style decides border and visibility;
  // x and y may be CW_USEDEFAULT. Null on failure.
  native_window* (*create_window)(const char* title, uint32_t style, int32_t x, int32_t y, int32_t width,
                                  int32_t height);
  void (*destroy_window)(native_window* window);
  void (*show_window)(native_window* window);
  // Screen position of the client area's corner and the client size.
  void (*window_rect)(native_window* window, RECT* rect);
  void (*move_window)(native_window* window, int32_t x, int32_t y, int32_t width, int32_t height);
  void (*set_window_look)(native_window* window, native_cursor* cursor, native_icon* icon);

  // Takes every waiting native event into the queue through the device-input functions of
  // messages.h; with `wait`, first blocks until at least one event has come. False when there
  // is no event source at all (so a wait would never end).
  bool (*pump_events)(bool wait);

  // OpenGL: a context that does not change what is current; making one current (null: none);
  // swapping; whether `window` has a current context; the drawable size in pixels.
  native_context* (*gl_create_context)(native_window* window);
  bool (*gl_make_current)(native_window* window, native_context* context);
  void (*gl_delete_context)(native_context* context);
  void (*gl_swap)(native_window* window);
  bool (*gl_current_on)(native_window* window);
  void (*gl_drawable_size)(native_window* window, int32_t* width, int32_t* height);

  // The pointer: capture beyond the window, its screen position, moving it; the window with
  // keyboard focus and the one under the pointer (with the pointer's client position).
  void (*capture_mouse)(bool on);
  bool (*cursor_pos)(POINT* pos);
  bool (*set_cursor_pos)(int32_t x, int32_t y);
  native_window* (*keyboard_focus)();
  native_window* (*mouse_focus)(POINT* client);

  // Cursors and icons; the screen size; milliseconds since start.
  native_cursor* (*system_cursor)(int resource);
  native_cursor* (*image_cursor)(const cursor_image& image, native_icon** icon);
  bool (*screen_size)(int32_t* width, int32_t* height);
  uint32_t (*ticks)();
};

// Installs the backend the window system uses from now on (null: none).
void set_window_backend(const window_backend* backend);
bool window_backend_installed();
// The window system's handle of a native window it made (0: none); for backends.
HANDLE window_of_native(const native_window* window);

// The installed backend, or one that has nothing native (every service fails).
const window_backend& window_backend_in_use();

}  // namespace Palvento::platform
