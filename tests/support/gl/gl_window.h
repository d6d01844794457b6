// A real OpenGL context for GL tests: a window of the given size through the windowing
// layer (the SDL offscreen driver under ctest) with its compatibility context current.
#pragma once
#include <cstdint>
#include <vector>

namespace testsupport {

// Opens the window, makes its context current and sets the toolkit's window globals
// (HWINDOW, DCWINDOW, RCWINDOW, WIDTH, HEIGHT); releases everything in the destructor.
struct GlWindow {
  explicit GlWindow(int width = 800, int height = 600);
  ~GlWindow();
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;
};

// The colour buffer's RGBA bytes of the given rectangle, bottom row first (glReadPixels).
std::vector<uint8_t> read_pixels(int x, int y, int width, int height);

}  // namespace testsupport
