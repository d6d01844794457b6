// Device contexts and OpenGL contexts on SDL windows. The surface's colour and depth sizes are
// fixed when the window is made (8 bits per colour channel, 24-bit depth, double buffered):
// that is the nearest format the drivers here offer to any request that asks for OpenGL.
#include "platform/sdl/sdl_state.h"

namespace Palvento::platform {

using sdl::find_window;
using sdl::state;

namespace {
sdl::Window* native_window_of_dc(HANDLE dc) {
  sdl::Window* w = find_window(sdl::window_of_dc(dc));
  return (w && w->native) ? w : nullptr;
}
}  // namespace

HANDLE get_dc(HANDLE window) { return find_window(window) ? sdl::dc_of(window) : 0; }

bool release_dc(HANDLE window, HANDLE dc) { return find_window(window) && sdl::window_of_dc(dc) == window; }

int choose_pixel_format(HANDLE dc, const PIXELFORMATDESCRIPTOR& pfd) {
  if (!native_window_of_dc(dc)) return 0;
  const uint32_t needed = PFD_SUPPORT_OPENGL | PFD_DRAW_TO_WINDOW;
  if ((pfd.FLAGS & needed) != needed || pfd.PIXELTYPE != 0) return 0;
  return 1;
}

bool set_pixel_format(HANDLE dc, int format, const PIXELFORMATDESCRIPTOR&) {
  return native_window_of_dc(dc) && format == 1;
}

HANDLE gl_create_context(HANDLE dc) {
  sdl::Window* w = native_window_of_dc(dc);
  if (!w) return 0;
  // Creating a context makes it current in SDL; a new context must not change what is current.
  SDL_Window* previous_window = SDL_GL_GetCurrentWindow();
  SDL_GLContext previous = SDL_GL_GetCurrentContext();
  SDL_GLContext native = SDL_GL_CreateContext(w->native);
  if (!native) return 0;
  SDL_GL_MakeCurrent(previous_window, previous);
  const HANDLE handle = state().next_context++;
  state().contexts[handle] = {sdl::window_of_dc(dc), native, false};
  return handle;
}

bool gl_make_current(HANDLE dc, HANDLE context) {
  sdl::Window* w = native_window_of_dc(dc);
  if (!context) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    return SDL_GL_MakeCurrent(w ? w->native : SDL_GL_GetCurrentWindow(), nullptr) == 0;
  }
  auto it = state().contexts.find(context);
  if (!w || it == state().contexts.end()) return false;
  if (SDL_GL_MakeCurrent(w->native, it->second.native) != 0) return false;
  if (!it->second.swap_interval_set) {
    SDL_GL_SetSwapInterval(1);  // run at display rate where there is one
    it->second.swap_interval_set = true;
  }
  return true;
}

bool gl_delete_context(HANDLE context) {
  auto it = state().contexts.find(context);
  if (it == state().contexts.end()) return false;
  SDL_GL_DeleteContext(it->second.native);
  state().contexts.erase(it);
  return true;
}

bool swap_buffers(HANDLE dc) {
  sdl::Window* w = native_window_of_dc(dc);
  if (!w) return false;
  draw_child_windows(sdl::window_of_dc(dc));
  SDL_GL_SwapWindow(w->native);
  return true;
}

}  // namespace Palvento::platform
