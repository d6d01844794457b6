// Cursors, icons, brushes, system metrics and the tick count: handles of the window system
// over what the backend makes.
#include <palvento/winsys/resources.h>

#include <cstring>

#include <palvento/image/bmp.h>
#include <palvento/io/files.h>
#include <palvento/core/metrics.h>
#include "state.h"

namespace Palvento::platform {

using winsys::native;
using winsys::state;

namespace {

bool standard_cursor(int resource) {
  switch (resource) {
    case IDC_ARROW: case IDC_IBEAM: case IDC_WAIT: case IDC_CROSS: case IDC_UPARROW: case IDC_SIZE:
    case IDC_SIZENWSE: case IDC_SIZENESW: case IDC_SIZEWE: case IDC_SIZENS: case IDC_SIZEALL: case IDC_NO:
    case IDC_HAND: case IDC_APPSTARTING: case IDC_HELP:
      return true;
    default:
      return false;
  }
}

HANDLE keep_cursor(native_cursor* cursor) {
  if (!cursor) return 0;
  const HANDLE h = state().next_resource++;
  state().cursors[h] = cursor;
  return h;
}

}  // namespace

HANDLE load_standard_cursor(int resource) {
  if (!standard_cursor(resource) || !winsys::ensure_native()) return 0;
  return keep_cursor(native().system_cursor(resource));
}

// A cursor file is a BMP image; its top-left pixel is the hot spot. Images without alpha of
// their own (under 32 bits, or 32 bits with every fourth byte 0) are opaque. The same file may
// serve as the class icon.
HANDLE load_cursor_from_file(const char* file_name) {
  bitmap32 bmp;
  if (!file_name || !file_exists(file_name) || !load_bmp32_file(file_name, bmp).ok || !winsys::ensure_native()) return 0;
  bool has_alpha = false;
  if (bmp.bits_per_pixel == 32)
    for (size_t i = 3; i < bmp.pixels.size() && !has_alpha; i += 4) has_alpha = bmp.pixels[i] != 0;
  // The decoder's rows run bottom-up; a cursor image runs top-down.
  cursor_image image;
  image.width = bmp.width;
  image.height = bmp.height;
  image.pixels.resize(bmp.pixels.size());
  const size_t row_bytes = static_cast<size_t>(bmp.width) * 4;
  for (int32_t y = 0; y < bmp.height; ++y) {
    uint8_t* dst = image.pixels.data() + static_cast<size_t>(y) * row_bytes;
    std::memcpy(dst, bmp.pixels.data() + static_cast<size_t>(bmp.height - 1 - y) * row_bytes, row_bytes);
    if (!has_alpha)
      for (size_t i = 3; i < row_bytes; i += 4) dst[i] = 255;
  }
  native_icon* icon = nullptr;
  const HANDLE h = keep_cursor(native().image_cursor(image, &icon));
  if (h) state().icons[h] = icon;
  return h;
}

// The standard application icon is the desktop's default one: a handle with no image.
HANDLE load_standard_icon(int resource) {
  if (resource != IDI_APPLICATION) return 0;
  const HANDLE h = state().next_resource++;
  state().icons[h] = nullptr;
  return h;
}

// Brushes only name a background; the OpenGL surface covers the whole client area.
HANDLE get_sys_color_brush(int index) { return 0x20000u + static_cast<HANDLE>(index); }
HANDLE get_stock_object(int index) { return 0x30000u + static_cast<HANDLE>(index); }

int32_t get_system_metrics(int index) {
  switch (index) {
    case SM_CXSCREEN:
    case SM_CYSCREEN: {
      int32_t width = 0, height = 0;
      if (!winsys::ensure_native() || !native().screen_size(&width, &height)) return 0;
      return index == SM_CXSCREEN ? width : height;
    }
    case SM_CYCAPTION: return CAPTION_HEIGHT;
    case SM_CYFRAME: return FRAME_HEIGHT;
    default: return 0;
  }
}

uint32_t get_tick_count() { return native().ticks(); }

}  // namespace Palvento::platform
