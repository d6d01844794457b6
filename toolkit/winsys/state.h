// State shared by the sources of the portable window system (not for use outside winsys/):
// the window, drawing-object and context tables and the message queue.
#pragma once
#include <deque>
#include <map>
#include <string>
#include <vector>

#include <palvento/winsys/region.h>
#include <palvento/winsys/backend.h>
#include <palvento/winsys/gdi.h>
#include <palvento/winsys/types.h>

namespace Palvento::platform::winsys {

struct Window {
  std::string class_name;
  WNDPROC proc = nullptr;
  uint32_t style = 0;
  HANDLE parent = 0;
  int32_t id = 0;
  native_window* native = nullptr;  // top-level windows only
  RECT rect{};                   // screen rectangle for top-level, parent client coordinates for children
  bool paint_pending = false;
  std::map<std::string, HANDLE> props;
  // Children: their own pixels, top row first, blue, green, red and a fourth byte that is 255
  // where something was painted (unpainted pixels let the parent show through).
  std::vector<uint8_t> pixels;
  int32_t pixel_width = 0, pixel_height = 0;
  HANDLE region = 0;               // the window's shape, owned by the window; 0: rectangular
  uint64_t pixels_version = 0;     // changes whenever the pixels or the shape change
};

// Bitmaps, palettes, regions and memory device contexts share one handle table.
enum class GdiKind { BITMAP, PALETTE, REGION, MEMORY_DC };

struct GdiObject {
  GdiKind kind = GdiKind::BITMAP;
  // Bitmap: pixels always held as 32-bit rows bottom-up (blue, green, red, fourth byte);
  // `bits_per_pixel` and `colors` are what the image was made or loaded with.
  int32_t width = 0, height = 0;
  uint16_t planes = 1, bits_per_pixel = 32;
  std::vector<uint8_t> pixels;
  std::vector<RGBQUAD> colors;
  // Palette.
  std::vector<PALETTEENTRY> entries;
  // Region.
  region_shape shape;
  // Memory device context: what is selected into it.
  HANDLE bitmap = 0, palette = 0;
};

struct Context {
  HANDLE window = 0;
  native_context* native = nullptr;
};

// A queued message. Mouse messages wait with their top-level window and position until they
// reach the front of the queue: only then is their window chosen, so that a capture taken
// or released by the messages before them counts, as it would for events that came one by one.
struct QueuedMessage {
  MSG msg{};
  bool unrouted = false;
  bool device = false;   // came from the backend's input (posted messages are never merged)
  int32_t x = 0, y = 0;  // unrouted: client position in the top-level window msg.HWND
};

// GDI handles are numbered apart from windows, device contexts, cursors and brushes.
constexpr HANDLE GDI_BASE = 0x01000000;

struct State {
  std::map<std::string, WNDCLASS> classes;
  std::map<HANDLE, Window> windows;
  std::map<HANDLE, Context> contexts;
  std::map<HANDLE, native_cursor*> cursors;
  std::map<HANDLE, native_icon*> icons;
  std::deque<QueuedMessage> queue;
  HANDLE next_window = 1;
  HANDLE next_context = 1;
  HANDLE next_resource = 1;
  HANDLE capture = 0;
  std::map<HANDLE, GdiObject> gdi;
  HANDLE next_gdi = GDI_BASE;
  bool virtual_pointer = false;
  POINT pointer{};
  POINT last_device_pointer{};  // screen position of the last device mouse message
  std::string failure;           // the platform's words for the last failure to make something
  bool shift_held = false;       // Shift as the last device key message found it
  int32_t buttons = 0;           // MK_ flags as the device messages so far leave them
  bool system_key_down[256] = {};  // keys whose press went out as a system key
};

State& state();

// The installed backend's display, started once; false when none can be reached.
bool ensure_native();
const window_backend& native();

Window* find_window(HANDLE handle);

// Device contexts are numbered after their window.
constexpr HANDLE DC_BASE = 0x10000;
inline HANDLE dc_of(HANDLE window) { return window + DC_BASE; }
inline HANDLE window_of_dc(HANDLE dc) { return dc > DC_BASE ? dc - DC_BASE : 0; }

GdiObject* find_gdi(HANDLE handle, GdiKind kind);
// Gives a child window pixels of its size (kept top-left when it is resized).
void resize_pixels(Window& w);

}  // namespace Palvento::platform::winsys
