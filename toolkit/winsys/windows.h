// Window classes, windows, their painting and their named properties in the portable window
// system. Top-level windows get a native window from the installed backend; children live in
// their parent's client area with pixels of their own.
#pragma once
#include <string>
#include <vector>

#include <palvento/winsys/types.h>

namespace Palvento::platform {

// Registers a class; false when the name is empty or already registered.
bool register_class(const WNDCLASS& cls);
// Looks a class up by name; false when unknown.
bool get_class_info(const std::string& name, WNDCLASS* cls);
// Forgets every class, destroys every window and context, and forgets the input state (tests
// that create several programs' worth).
void reset_window_system();

// Creates a window of a registered class. The create message reaches the class's window
// procedure before this returns. Top-level windows (no WS_CHILD) are real desktop windows
// with an OpenGL-capable surface; the size is the client size (caption and frame are
// outside it). Returns 0 on failure.
HANDLE create_window(const std::string& class_name, const char* caption, uint32_t style, int32_t x,
                     int32_t y, int32_t width, int32_t height, HANDLE parent, int32_t id);
bool destroy_window(HANDLE window);  // sends the destroy message first; false for no window
bool is_window(HANDLE window);
bool show_window(HANDLE window);
bool update_window(HANDLE window);  // delivers a pending paint message at once; 0 is ignored
// The window's rectangle in screen coordinates (a child's too). Top-level windows have no
// frame of their own on this layer: the rectangle is the client area.
bool get_window_rect(HANDLE window, RECT* rect);
// Moves a child within its parent's client area (or a top-level window on the screen) and
// resizes it; the child's pixels keep their top-left part.
bool move_window(HANDLE window, int32_t x, int32_t y, int32_t width, int32_t height, bool repaint);
// The default handling of a message: closing destroys the window, the close system command
// closes it, a right-button release in the client area and the menu keys (Menu, Shift+F10)
// ask for a context menu at the screen position; system keys do nothing more.
int32_t def_window_proc(HANDLE window, int32_t message, int32_t wparam, int32_t lparam);
// Validates the window (its pending paint is consumed) and returns the device context to
// paint it through; 0 for no window.
HANDLE begin_paint(HANDLE window);
bool end_paint(HANDLE window);
bool invalidate_window(HANDLE window);  // queues one paint message
HANDLE get_parent(HANDLE window);
int32_t get_control_id(HANDLE window);

// Named window properties (a name-to-handle map per window).
bool set_prop(HANDLE window, const std::string& name, HANDLE value);
HANDLE get_prop(HANDLE window, const std::string& name);  // 0 when absent
HANDLE remove_prop(HANDLE window, const std::string& name);

// The window's class name; empty for no window.
std::string get_class_name(HANDLE window);

// A child window's own pixels, for the painters and the composition of the window library: top
// row first, blue, green, red and a fourth byte that is 255 where something was painted (the
// parent shows through the rest). `version` changes whenever the pixels or the shape change.
struct child_pixels {
  uint8_t* pixels = nullptr;
  int32_t width = 0, height = 0;
  HANDLE region = 0;  // the window's shape; 0: rectangular
  uint64_t version = 0;
};
// False for no child window.
bool get_child_pixels(HANDLE window, child_pixels* pixels);
// Tells the window system that a painter wrote the child's pixels directly.
bool child_pixels_changed(HANDLE window);

// A visible child window and its top-left corner in the client area of its top-level window.
struct placed_child {
  HANDLE window;
  int32_t x, y;
};
// The visible children of a top-level window (and theirs), each after its parent and after the
// siblings made before it.
std::vector<placed_child> visible_children(HANDLE window);

// The platform's own words for the last failure to make a window, a context or a pixel
// format (for example that no display could be reached); empty when there was none.
std::string last_platform_error();

}  // namespace Palvento::platform
