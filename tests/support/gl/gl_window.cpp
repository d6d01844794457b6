// GL test fixture: a window and current context through the windowing layer.
#include "support/gl/gl_window.h"

#include <GL/gl.h>

#include <stdexcept>

#include <palvento/winsys/sdl/sdl_backend.h>
#include <palvento/winsys/window_system.h>
#include <palvento/core/window_globals.h>

namespace testsupport {

using namespace Palvento::platform;

namespace {
constexpr const char* TEST_CLASS = "GLTestWindow";

// Every GL test program runs the window system on SDL (this file is linked into each of them);
// installing it is a pointer assignment, safe before main.
[[maybe_unused]] const bool sdl_backend_installed = (use_sdl_backend(), true);

int32_t test_window_proc(HANDLE w, int32_t m, int32_t wp, int32_t lp) { return def_window_proc(w, m, wp, lp); }
}  // namespace

GlWindow::GlWindow(int width, int height) {
  if (!get_class_info(TEST_CLASS, nullptr)) register_class({0, test_window_proc, 0, 0, 0, TEST_CLASS, 0});
  const HANDLE window = create_window(TEST_CLASS, "test", WS_POPUP | WS_VISIBLE | WS_CAPTION, CW_USEDEFAULT,
                                      CW_USEDEFAULT, width, height, 0, 0);
  if (!window) throw std::runtime_error("no test window (is SDL_VIDEODRIVER=offscreen set?)");
  const HANDLE dc = get_dc(window);
  PIXELFORMATDESCRIPTOR pfd{40, 1, PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER, 0, 32, 32, 0, 0, 0, 0, 0};
  set_pixel_format(dc, choose_pixel_format(dc, pfd), pfd);
  const HANDLE context = gl_create_context(dc);
  if (!context || !gl_make_current(dc, context)) throw std::runtime_error("no OpenGL context");
  Palvento::HWINDOW = window;
  Palvento::DCWINDOW = dc;
  Palvento::RCWINDOW = context;
  Palvento::WIDTH = width;
  Palvento::HEIGHT = height;
}

GlWindow::~GlWindow() {
  gl_make_current(Palvento::DCWINDOW, 0);
  gl_delete_context(Palvento::RCWINDOW);
  release_dc(Palvento::HWINDOW, Palvento::DCWINDOW);
  destroy_window(Palvento::HWINDOW);
  Palvento::HWINDOW = Palvento::DCWINDOW = Palvento::RCWINDOW = 0;
}

std::vector<uint8_t> read_pixels(int x, int y, int width, int height) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

}  // namespace testsupport
