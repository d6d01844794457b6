// The window system's tables and the look-ups its sources share.
#include "state.h"

#include <algorithm>

namespace Palvento::platform::winsys {

// One table for the process, built on first call and shared by the look-ups below.
State& state() {
  static State s;
  return s;
}

// Null for an unknown handle; the pointer stays valid while the window remains in the std::map.
Window* find_window(HANDLE handle) {
  auto it = state().windows.find(handle);
  return it == state().windows.end() ? nullptr : &it->second;
}

void resize_pixels(Window& w) {
  // A reversed rectangle gives a size of zero, never negative.
  const int32_t width = std::max(0, w.rect.RIGHT - w.rect.LEFT), height = std::max(0, w.rect.BOTTOM - w.rect.TOP);
  if (width == w.pixel_width && height == w.pixel_height) return;
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 0);
  // Only the overlap is copied at each buffer's own stride: growing 10x5 to 20x8 keeps the
  // top-left 10x5 block, and the rest starts as zero (unpainted).
  const int32_t keep_w = std::min(width, w.pixel_width), keep_h = std::min(height, w.pixel_height);
  for (int32_t y = 0; y < keep_h; ++y)
    std::copy_n(w.pixels.begin() + static_cast<ptrdiff_t>(y) * w.pixel_width * 4, static_cast<size_t>(keep_w) * 4,
                pixels.begin() + static_cast<ptrdiff_t>(y) * width * 4);
  w.pixels = std::move(pixels);
  w.pixel_width = width;
  w.pixel_height = height;
  ++w.pixels_version;
}

GdiObject* find_gdi(HANDLE handle, GdiKind kind) {
  auto it = state().gdi.find(handle);
  // A handle of another kind counts as absent.
  return (it == state().gdi.end() || it->second.kind != kind) ? nullptr : &it->second;
}

}  // namespace Palvento::platform::winsys
