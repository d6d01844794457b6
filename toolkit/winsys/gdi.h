// Bitmaps, palettes, memory device contexts, pixel copies, regions and window shapes of the
// portable window system. Handles are numbers, 0 meaning none.
// Pixels are true colour throughout: palettes are kept as objects but colour nothing.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <palvento/winsys/types.h>

namespace Palvento::platform {

// What a bitmap handle describes (the layer's bitmap record).
struct BITMAPINFO {
  int32_t WIDTH;
  int32_t HEIGHT;
  int32_t WIDTHBYTES;  // bytes per stored row, a multiple of 4
  uint16_t PLANES;
  uint16_t BITSPIXEL;
  uint8_t* BITS;       // 32-bit bitmaps only: rows bottom-up, blue, green, red, fourth byte; else null
};

struct RGBQUAD {
  uint8_t BLUE, GREEN, RED, RESERVED;
};

struct PALETTEENTRY {
  uint8_t RED, GREEN, BLUE, FLAGS;
};

struct LOGPALETTE {
  uint16_t VERSION;
  std::vector<PALETTEENTRY> ENTRIES;
};

constexpr uint32_t SRCCOPY = 0x00CC0020;
constexpr int RGN_OR = 2;
// combine_region results.
constexpr int RGN_ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;

// A BMP file (1, 4, 8, 16, 24 or 32 bits) as a device-independent bitmap that keeps its bit
// depth and, up to 8 bits, its colour table. 0 when the file cannot be read as a BMP.
HANDLE load_bitmap_file(const std::string& name);
// A 32-bit bitmap of width x height, rows bottom-up, all bytes 0; *bits receives its pixels.
HANDLE create_dib_section32(int32_t width, int32_t height, uint8_t** bits);
bool get_bitmap_info(HANDLE bitmap, BITMAPINFO* info);
// Colour-table entries of the bitmap selected into `dc`; returns how many were copied.
int get_dib_color_table(HANDLE dc, int first, int count, RGBQUAD* colors);

HANDLE create_palette(const LOGPALETTE& palette);
HANDLE create_halftone_palette(HANDLE dc);  // dc may be 0: the screen
int get_palette_entries(HANDLE palette, int first, int count, PALETTEENTRY* entries);

// Memory device contexts (dc 0: compatible with the screen). A window's device context comes
// from get_dc or begin_paint and draws into the window's own pixels.
HANDLE create_compatible_dc(HANDLE dc);
bool delete_dc(HANDLE dc);
// Selects a bitmap into a memory device context; returns the bitmap it replaces (0: none or failure).
HANDLE select_bitmap(HANDLE dc, HANDLE bitmap);
HANDLE get_selected_bitmap(HANDLE dc);
HANDLE select_palette(HANDLE dc, HANDLE palette, bool background);  // returns the previous palette
HANDLE get_selected_palette(HANDLE dc);
int realize_palette(HANDLE dc);  // entries mapped: always 0 on a true-colour surface
// Copies a block of pixels between device contexts, clipped to both; only SRCCOPY.
bool bit_blt(HANDLE dest, int32_t x, int32_t y, int32_t width, int32_t height, HANDLE source, int32_t sx, int32_t sy,
             uint32_t rop);
// Deletes a bitmap, palette or region (a bitmap or palette still selected is deselected first).
bool delete_object(HANDLE object);

// Regions. Coordinates are pixels, right and bottom exclusive.
HANDLE create_region_from_data(const uint8_t* data, uint32_t size);  // 0 for a malformed buffer
HANDLE create_rect_region(int32_t left, int32_t top, int32_t right, int32_t bottom);
// dest := a | b (RGN_OR); dest may be a or b. Returns the kind of the result or RGN_ERROR.
int combine_region(HANDLE dest, HANDLE a, HANDLE b, int mode);
bool point_in_region(HANDLE region, int32_t x, int32_t y);
bool equal_region(HANDLE a, HANDLE b);
// The region's rectangles, band by band; false for no region.
bool get_region_rects(HANDLE region, std::vector<RECT>* rects);

// Gives the window a shape (the window then owns the region and deletes it with itself or the
// next shape; 0 removes the shape). Mouse messages reach a child only inside its shape, and
// only the inside is drawn.
bool set_window_region(HANDLE window, HANDLE region, bool redraw);
HANDLE get_window_region(HANDLE window);
// Live bitmaps, palettes, regions and memory device contexts (for leak checks in tests).
size_t count_gdi_objects();

}  // namespace Palvento::platform
