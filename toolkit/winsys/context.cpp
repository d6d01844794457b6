// Device contexts and OpenGL contexts of windows. The surface's colour and depth sizes are
// fixed when the window is made (8 bits per colour channel, 24-bit depth, double buffered):
// that is the nearest format the drivers here offer to any request that asks for OpenGL.
#include <palvento/winsys/context.h>

#include "state.h"

namespace Palvento::platform {

using winsys::find_window;
using winsys::native;
using winsys::state;

namespace {
// Only a window with a native window carries an OpenGL surface. A child window's device context or
// an unknown handle yields null, and every entry below treats that as failure.
winsys::Window* native_window_of_dc(HANDLE dc) {
  winsys::Window* w = find_window(winsys::window_of_dc(dc));
  return (w && w->native) ? w : nullptr;
}

before_swap_hook before_swap = nullptr;
}  // namespace

// A window's device context comes from dc_of. release_dc only checks that the window and device
// context belong together and frees nothing.
HANDLE get_dc(HANDLE window) { return find_window(window) ? winsys::dc_of(window) : 0; }

bool release_dc(HANDLE window, HANDLE dc) { return find_window(window) && winsys::window_of_dc(dc) == window; }

// Only format 1 is offered. Any request with both flags and PIXELTYPE 0 gets it, whatever bit
// counts it asks for. Each failure leaves its reason in state().failure.
int choose_pixel_format(HANDLE dc, const PIXELFORMATDESCRIPTOR& pfd) {
  if (!native_window_of_dc(dc)) {
    state().failure = "no pixel format fits: the device context has no native window with an OpenGL surface";
    return 0;
  }
  const uint32_t needed = PFD_SUPPORT_OPENGL | PFD_DRAW_TO_WINDOW;
  if ((pfd.FLAGS & needed) != needed || pfd.PIXELTYPE != 0) {
    state().failure = "no pixel format fits: only RGBA formats that draw to a window with OpenGL are offered";
    return 0;
  }
  return 1;
}

// Accepts only the format choose_pixel_format returns; the descriptor itself is not read.
bool set_pixel_format(HANDLE dc, int format, const PIXELFORMATDESCRIPTOR&) {
  return native_window_of_dc(dc) && format == 1;
}

HANDLE gl_create_context(HANDLE dc) {
  winsys::Window* w = native_window_of_dc(dc);
  if (!w) return 0;
  native_context* context = native().gl_create_context(w->native);
  if (!context) {
    state().failure = native().last_error();
    return 0;
  }
  // Context handles come from their own counter, and each remembers the window of the device
  // context it was made on.
  const HANDLE handle = state().next_context++;
  state().contexts[handle] = {winsys::window_of_dc(dc), context};
  return handle;
}

bool gl_make_current(HANDLE dc, HANDLE context) {
  winsys::Window* w = native_window_of_dc(dc);
  // Context 0 clears the current context even when the device context has no native window.
  if (!context) return native().gl_make_current(w ? w->native : nullptr, nullptr);
  auto it = state().contexts.find(context);
  if (!w || it == state().contexts.end()) return false;
  return native().gl_make_current(w->native, it->second.native);
}

bool gl_delete_context(HANDLE context) {
  auto it = state().contexts.find(context);
  if (it == state().contexts.end()) return false;
  native().gl_delete_context(it->second.native);
  state().contexts.erase(it);
  return true;
}

bool swap_buffers(HANDLE dc) {
  winsys::Window* w = native_window_of_dc(dc);
  if (!w) return false;
  // The hook runs before gl_swap, so whatever it draws lands on the frame still in the back
  // buffer.
  if (before_swap) before_swap(winsys::window_of_dc(dc));
  native().gl_swap(w->native);
  return true;
}

// One hook at a time: a later call replaces it, and nullptr removes it.
void set_before_swap(before_swap_hook hook) { before_swap = hook; }

bool gl_current_on(HANDLE window) {
  winsys::Window* w = find_window(window);
  return w && w->native && native().gl_current_on(w->native);
}

bool gl_drawable_size(HANDLE window, int32_t* width, int32_t* height) {
  winsys::Window* w = find_window(window);
  if (!w || !w->native) return false;
  native().gl_drawable_size(w->native, width, height);
  return true;
}

}  // namespace Palvento::platform
