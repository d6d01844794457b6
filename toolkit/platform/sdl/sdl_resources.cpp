// Cursors, icons, brushes, system metrics and the tick count on SDL.
#include <cstring>

#include "platform/bmp.h"
#include "platform/files.h"
#include "platform/metrics.h"
#include "platform/sdl/sdl_state.h"

namespace Palvento::platform {

using sdl::state;

namespace {
// The standard cursors by resource number, each as the nearest SDL system cursor.
bool system_cursor_for(int resource, SDL_SystemCursor* out) {
  switch (resource) {
    case IDC_ARROW: *out = SDL_SYSTEM_CURSOR_ARROW; return true;
    case IDC_IBEAM: *out = SDL_SYSTEM_CURSOR_IBEAM; return true;
    case IDC_WAIT: *out = SDL_SYSTEM_CURSOR_WAIT; return true;
    case IDC_CROSS: *out = SDL_SYSTEM_CURSOR_CROSSHAIR; return true;
    case IDC_UPARROW: *out = SDL_SYSTEM_CURSOR_SIZENS; return true;
    case IDC_SIZE: *out = SDL_SYSTEM_CURSOR_SIZEALL; return true;
    case IDC_SIZENWSE: *out = SDL_SYSTEM_CURSOR_SIZENWSE; return true;
    case IDC_SIZENESW: *out = SDL_SYSTEM_CURSOR_SIZENESW; return true;
    case IDC_SIZEWE: *out = SDL_SYSTEM_CURSOR_SIZEWE; return true;
    case IDC_SIZENS: *out = SDL_SYSTEM_CURSOR_SIZENS; return true;
    case IDC_SIZEALL: *out = SDL_SYSTEM_CURSOR_SIZEALL; return true;
    case IDC_NO: *out = SDL_SYSTEM_CURSOR_NO; return true;
    case IDC_HAND: *out = SDL_SYSTEM_CURSOR_HAND; return true;
    case IDC_APPSTARTING: *out = SDL_SYSTEM_CURSOR_WAITARROW; return true;
    case IDC_HELP: *out = SDL_SYSTEM_CURSOR_ARROW; return true;
    default: return false;
  }
}

HANDLE keep_cursor(SDL_Cursor* cursor) {
  if (!cursor) return 0;
  const HANDLE h = state().next_resource++;
  state().cursors[h] = cursor;
  return h;
}
}  // namespace

HANDLE load_standard_cursor(int resource) {
  SDL_SystemCursor id;
  if (!system_cursor_for(resource, &id) || !sdl::ensure_video()) return 0;
  return keep_cursor(SDL_CreateSystemCursor(id));
}

// A cursor file is a BMP image; its top-left pixel is the hot spot. Images without alpha of
// their own (under 32 bits, or 32 bits with every fourth byte 0) are opaque.
HANDLE load_cursor_from_file(const char* file_name) {
  bitmap32 bmp;
  if (!file_name || !file_exists(file_name) || !load_bmp32_file(file_name, bmp) || !sdl::ensure_video()) return 0;
  SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, bmp.width, bmp.height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!image) return 0;
  bool has_alpha = false;
  if (bmp.bits_per_pixel == 32)
    for (size_t i = 3; i < bmp.pixels.size() && !has_alpha; i += 4) has_alpha = bmp.pixels[i] != 0;
  // ARGB8888 lies in memory as blue, green, red, alpha, the decoder's layout; rows turn round.
  SDL_LockSurface(image);
  const size_t row_bytes = static_cast<size_t>(bmp.width) * 4;
  for (int32_t y = 0; y < bmp.height; ++y) {
    uint8_t* dst = static_cast<uint8_t*>(image->pixels) + static_cast<size_t>(y) * image->pitch;
    std::memcpy(dst, bmp.pixels.data() + static_cast<size_t>(bmp.height - 1 - y) * row_bytes, row_bytes);
    if (!has_alpha)
      for (size_t i = 3; i < row_bytes; i += 4) dst[i] = 255;
  }
  SDL_UnlockSurface(image);
  SDL_Cursor* cursor = SDL_CreateColorCursor(image, 0, 0);
  // The same file may serve as the class icon.
  const HANDLE h = keep_cursor(cursor);
  if (h) state().icons[h] = image;
  else SDL_FreeSurface(image);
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
      SDL_DisplayMode mode;
      if (!sdl::ensure_video() || SDL_GetDesktopDisplayMode(0, &mode) != 0) return 0;
      return index == SM_CXSCREEN ? mode.w : mode.h;
    }
    case SM_CYCAPTION: return CAPTION_HEIGHT;
    case SM_CYFRAME: return FRAME_HEIGHT;
    default: return 0;
  }
}

uint32_t get_tick_count() {
  if (!SDL_WasInit(SDL_INIT_TIMER)) SDL_InitSubSystem(SDL_INIT_TIMER);
  return SDL_GetTicks();
}

}  // namespace Palvento::platform
