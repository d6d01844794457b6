// Bitmaps, palettes, memory device contexts, pixel copies and regions: plain memory in the
// window system's handle table; BMP files come in through the toolkit's BMP decoder.
#include <palvento/winsys/gdi.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <palvento/image/bmp.h>
#include <palvento/io/files.h>
#include "state.h"
#include <palvento/winsys/windows.h>

namespace Palvento::platform {

using winsys::find_gdi;
using winsys::find_window;
using winsys::GdiKind;
using winsys::GdiObject;
using winsys::state;


namespace {

// Upper limit, 1 GiB, on the pixel bytes of one 32-bit section.
constexpr size_t MAX_BITMAP_BYTES = size_t{1} << 30;

// The table takes the object and its handle comes from next_gdi, which grows by one with each
// object stored.
HANDLE keep(GdiObject&& object) {
  const HANDLE h = state().next_gdi++;
  state().gdi[h] = std::move(object);
  return h;
}

// A pixel block that a device context draws into or reads from.
struct pixel_view {
  uint8_t* base = nullptr;
  int32_t width = 0, height = 0;
  bool bottom_up = false;
  winsys::Window* window = nullptr;  // set when the pixels are a child window's

  // Four bytes a pixel. A bottom-up block stores row y at height-1-y, so with height 10, row 0
  // starts 9*width*4 bytes in.
  uint8_t* at(int32_t x, int32_t y) const {
    const int32_t row = bottom_up ? height - 1 - y : y;
    return base + (static_cast<size_t>(row) * width + x) * 4;
  }
};

// A memory device context views its selected bitmap bottom-up. Otherwise the device context must
// belong to a window without a native window that has pixels, viewed top-down. False when neither
// holds pixels.
bool view_of(HANDLE dc, pixel_view* view) {
  if (GdiObject* mem = find_gdi(dc, GdiKind::MEMORY_DC)) {
    GdiObject* bmp = find_gdi(mem->bitmap, GdiKind::BITMAP);
    if (!bmp || bmp->pixels.empty()) return false;
    *view = {bmp->pixels.data(), bmp->width, bmp->height, true, nullptr};
    return true;
  }
  winsys::Window* w = find_window(winsys::window_of_dc(dc));
  if (!w || w->native || w->pixels.empty()) return false;
  *view = {w->pixels.data(), w->pixel_width, w->pixel_height, false, w};
  return true;
}

// Clears the handle from every memory device context that has it selected, so no selection names a
// deleted object.
void forget_selection(HANDLE object) {
  for (auto& [h, o] : state().gdi) {
    if (o.kind != GdiKind::MEMORY_DC) continue;
    if (o.bitmap == object) o.bitmap = 0;
    if (o.palette == object) o.palette = 0;
  }
}

// One band holding one span is a single rectangle; more of either makes the region complex.
int region_kind(const region_shape& shape) {
  if (shape.BANDS.empty()) return NULLREGION;
  return (shape.BANDS.size() == 1 && shape.BANDS[0].SPANS.size() == 1) ? SIMPLEREGION : COMPLEXREGION;
}

}  // namespace

HANDLE load_bitmap_file(const std::string& name) {
  bitmap32 image;
  // Returns 0 when the file is missing or the decoder does not report ok. Each colour-table entry
  // gets 0 in its fourth byte.
  if (!file_exists(name) || !load_bmp32_file(name, image).ok) return 0;
  GdiObject bmp;
  bmp.kind = GdiKind::BITMAP;
  bmp.width = image.width;
  bmp.height = image.height;
  bmp.planes = image.planes;
  bmp.bits_per_pixel = image.bits_per_pixel;
  for (const bmp_colour& c : image.colours) bmp.colors.push_back({c.blue, c.green, c.red, 0});
  bmp.pixels = std::move(image.pixels);  // the 32-bit layout already: blue, green, red, fourth byte
  return keep(std::move(bmp));
}

HANDLE create_dib_section32(int32_t width, int32_t height, uint8_t** bits) {
  if (width <= 0 || height <= 0) return 0;
  const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  // The product is checked by dividing back: if width*height*4 wrapped, dividing by 4 and by width
  // no longer gives height. For example, 1000 x 1000 gives 4,000,000 bytes, well under the limit.
  if (bytes / 4 / static_cast<size_t>(width) != static_cast<size_t>(height) || bytes > MAX_BITMAP_BYTES) return 0;
  GdiObject bmp;
  bmp.kind = GdiKind::BITMAP;
  bmp.width = width;
  bmp.height = height;
  bmp.pixels.assign(bytes, 0);
  const HANDLE h = keep(std::move(bmp));
  // The pointer handed back is to the stored bitmap's pixels, so writes through it change the
  // bitmap directly.
  if (bits) *bits = find_gdi(h, GdiKind::BITMAP)->pixels.data();
  return h;
}

bool get_bitmap_info(HANDLE bitmap, BITMAPINFO* info) {
  GdiObject* bmp = find_gdi(bitmap, GdiKind::BITMAP);
  if (!bmp || !info) return false;
  info->WIDTH = bmp->width;
  info->HEIGHT = bmp->height;
  // Row bytes are rounded up to a multiple of 4: width 10 at 24 bits gives (240+31)/32*4 = 32. The
  // product is taken in 64 bits so that a wide bitmap does not overflow. BITS is given only for
  // 32-bit pixels.
  info->WIDTHBYTES = static_cast<int32_t>((static_cast<int64_t>(bmp->width) * bmp->bits_per_pixel + 31) / 32 * 4);
  info->PLANES = bmp->planes;
  info->BITSPIXEL = bmp->bits_per_pixel;
  info->BITS = bmp->bits_per_pixel == 32 ? bmp->pixels.data() : nullptr;
  return true;
}

int get_dib_color_table(HANDLE dc, int first, int count, RGBQUAD* colors) {
  GdiObject* mem = find_gdi(dc, GdiKind::MEMORY_DC);
  GdiObject* bmp = mem ? find_gdi(mem->bitmap, GdiKind::BITMAP) : nullptr;
  if (!bmp || !colors || first < 0 || count <= 0) return 0;
  // Copies at most count entries starting at first, and a first past the end copies none. For
  // example, 16 colours with first 10 and count 10 copy 6.
  const int available = static_cast<int>(bmp->colors.size()) - first;
  const int n = std::min(count, std::max(available, 0));
  std::copy_n(bmp->colors.begin() + first, n, colors);
  return n;
}

HANDLE create_palette(const LOGPALETTE& palette) {
  // Between 1 and 256 entries are accepted.
  if (palette.ENTRIES.empty() || palette.ENTRIES.size() > 256) return 0;
  GdiObject pal;
  pal.kind = GdiKind::PALETTE;
  pal.entries = palette.ENTRIES;
  return keep(std::move(pal));
}

// The halftone palette: a 6 x 6 x 6 colour cube and a ramp of 40 greys.
HANDLE create_halftone_palette(HANDLE) {
  LOGPALETTE pal{0x300, {}};
  // The cube holds 216 colours at steps of 51 from 0 to 255, and the 40 greys bring the total to
  // 256, the most create_palette takes.
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b)
        pal.ENTRIES.push_back({static_cast<uint8_t>(r * 51), static_cast<uint8_t>(g * 51), static_cast<uint8_t>(b * 51), 0});
  for (int i = 0; i < 40; ++i) {
    // Grey i is i*255/39, so i = 0 gives 0 and i = 39 gives 255.
    const uint8_t v = static_cast<uint8_t>(i * 255 / 39);
    pal.ENTRIES.push_back({v, v, v, 0});
  }
  return create_palette(pal);
}

int get_palette_entries(HANDLE palette, int first, int count, PALETTEENTRY* entries) {
  GdiObject* pal = find_gdi(palette, GdiKind::PALETTE);
  if (!pal || !entries || first < 0 || count <= 0) return 0;
  // Clamped like the colour table: entries past the end are not copied, and a first beyond the end
  // returns 0.
  const int n = std::min(count, std::max(static_cast<int>(pal->entries.size()) - first, 0));
  std::copy_n(pal->entries.begin() + first, n, entries);
  return n;
}

HANDLE create_compatible_dc(HANDLE dc) {
  // A source of 0 is allowed; otherwise it must be a memory device context or belong to a known
  // window. The new context starts with no bitmap and no palette selected.
  if (dc && !find_gdi(dc, GdiKind::MEMORY_DC) && !find_window(winsys::window_of_dc(dc))) return 0;
  GdiObject mem;
  mem.kind = GdiKind::MEMORY_DC;
  return keep(std::move(mem));
}

bool delete_dc(HANDLE dc) {
  // Only memory device contexts are removed here; delete_object refuses them.
  if (!find_gdi(dc, GdiKind::MEMORY_DC)) return false;
  state().gdi.erase(dc);
  return true;
}

HANDLE select_bitmap(HANDLE dc, HANDLE bitmap) {
  GdiObject* mem = find_gdi(dc, GdiKind::MEMORY_DC);
  if (!mem || (bitmap && !find_gdi(bitmap, GdiKind::BITMAP))) return 0;
  // Returns the previous selection, which may be 0, and 0 also on failure, so a 0 result alone
  // does not show failure. Bitmap 0 clears the selection.
  const HANDLE previous = mem->bitmap;
  mem->bitmap = bitmap;
  return previous;
}

HANDLE get_selected_bitmap(HANDLE dc) {
  GdiObject* mem = find_gdi(dc, GdiKind::MEMORY_DC);
  return mem ? mem->bitmap : 0;
}

HANDLE select_palette(HANDLE dc, HANDLE palette, bool) {
  GdiObject* mem = find_gdi(dc, GdiKind::MEMORY_DC);
  // Same rules as select_bitmap; the third argument is not read.
  if (!mem || (palette && !find_gdi(palette, GdiKind::PALETTE))) return 0;
  const HANDLE previous = mem->palette;
  mem->palette = palette;
  return previous;
}

HANDLE get_selected_palette(HANDLE dc) {
  GdiObject* mem = find_gdi(dc, GdiKind::MEMORY_DC);
  return mem ? mem->palette : 0;
}

// No entries are mapped, so the result is always 0.
int realize_palette(HANDLE) { return 0; }

bool bit_blt(HANDLE dest, int32_t x, int32_t y, int32_t width, int32_t height, HANDLE source, int32_t sx, int32_t sy,
             uint32_t rop) {
  pixel_view to, from;
  if (rop != SRCCOPY || !view_of(dest, &to) || !view_of(source, &from)) return false;
  // Clip the block to both pixel areas, moving both corners together.
  const int32_t dx_min = std::max({0, -x, -sx}), dy_min = std::max({0, -y, -sy});
  const int32_t w = std::min({width, to.width - x, from.width - sx});
  const int32_t h = std::min({height, to.height - y, from.height - sy});
  // Worked case: x = -2, sx = 0, width 5, both areas 10 wide gives dx_min = 2 and w = 5, so 3
  // columns from source x 2 land at destination x 0. An empty block returns true, not failure.
  if (w <= dx_min || h <= dy_min) return true;
  // Through a copy, so that a block copied within one device context reads the old pixels.
  const size_t row_bytes = static_cast<size_t>(w - dx_min) * 4;
  std::vector<uint8_t> block(row_bytes * (h - dy_min));
  for (int32_t r = dy_min; r < h; ++r)
    std::memcpy(&block[(r - dy_min) * row_bytes], from.at(sx + dx_min, sy + r), row_bytes);
  for (int32_t r = dy_min; r < h; ++r) {
    uint8_t* dst = to.at(x + dx_min, y + r);
    std::memcpy(dst, &block[(r - dy_min) * row_bytes], row_bytes);
    // Window pixels mark what is painted; a bitmap's fourth byte is not colour and stays 0.
    const uint8_t fourth = to.window ? 255 : 0;
    for (size_t i = 3; i < row_bytes; i += 4) dst[i] = fourth;
  }
  // Marks the child window's pixels as changed.
  if (to.window) ++to.window->pixels_version;
  return true;
}

bool delete_object(HANDLE object) {
  auto it = state().gdi.find(object);
  // Before the object is erased, it is dropped from every selection. A deleted region is also
  // detached from each window shaped by it, and that window's pixels are marked as changed.
  if (it == state().gdi.end() || it->second.kind == GdiKind::MEMORY_DC) return false;
  forget_selection(object);
  if (it->second.kind == GdiKind::REGION)
    for (auto& [h, w] : state().windows)
      if (w.region == object) {
        w.region = 0;
        ++w.pixels_version;
      }
  state().gdi.erase(object);
  return true;
}

HANDLE create_region_from_data(const uint8_t* data, uint32_t size) {
  std::vector<RECT> rects;
  // Returns 0 when the data does not parse.
  if (!parse_region_data(data, size, rects)) return 0;
  GdiObject rgn;
  rgn.kind = GdiKind::REGION;
  rgn.shape = region_from_rects(rects.data(), rects.size());
  return keep(std::move(rgn));
}

HANDLE create_rect_region(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  const RECT r{left, top, right, bottom};
  GdiObject rgn;
  rgn.kind = GdiKind::REGION;
  rgn.shape = region_from_rects(&r, 1);
  return keep(std::move(rgn));
}

int combine_region(HANDLE dest, HANDLE a, HANDLE b, int mode) {
  GdiObject* d = find_gdi(dest, GdiKind::REGION);
  GdiObject* ra = find_gdi(a, GdiKind::REGION);
  GdiObject* rb = find_gdi(b, GdiKind::REGION);
  // Only RGN_OR is done: any other mode, or a handle that is not a region, gives RGN_ERROR.
  // Otherwise the result is the kind of the new shape.
  if (!d || !ra || !rb || mode != RGN_OR) return RGN_ERROR;
  // In place where the destination is one of the operands (the shape scan unites each batch
  // into its result), so that only the rows the other operand covers are rebuilt.
  if (d == rb) {
    region_union_into(d->shape, ra->shape);
  } else {
    // When dest is a, it already holds a's shape and only b is added.
    if (d != ra) d->shape = ra->shape;
    region_union_into(d->shape, rb->shape);
  }
  // Every window shaped by dest is marked as changed so that its drawn shape follows the new one.
  for (auto& [h, w] : state().windows)
    if (w.region == dest) ++w.pixels_version;
  return region_kind(d->shape);
}

bool point_in_region(HANDLE region, int32_t x, int32_t y) {
  GdiObject* r = find_gdi(region, GdiKind::REGION);
  return r && region_contains(r->shape, x, y);
}

bool equal_region(HANDLE a, HANDLE b) {
  GdiObject* ra = find_gdi(a, GdiKind::REGION);
  GdiObject* rb = find_gdi(b, GdiKind::REGION);
  return ra && rb && ra->shape == rb->shape;
}

bool get_region_rects(HANDLE region, std::vector<RECT>* rects) {
  GdiObject* r = find_gdi(region, GdiKind::REGION);
  if (!r || !rects) return false;
  *rects = region_rects(r->shape);
  return true;
}

bool set_window_region(HANDLE window, HANDLE region, bool redraw) {
  winsys::Window* w = find_window(window);
  if (!w || (region && !find_gdi(region, GdiKind::REGION))) return false;
  // A window owns its region: setting a different one deletes the old region object, while setting
  // the same one again keeps it. Region 0 removes the shape.
  if (w->region && w->region != region) {
    const HANDLE old = w->region;
    w->region = 0;
    delete_object(old);
  }
  w->region = region;
  ++w->pixels_version;
  if (redraw) invalidate_window(window);
  return true;
}

HANDLE get_window_region(HANDLE window) {
  winsys::Window* w = find_window(window);
  return w ? w->region : 0;
}

// Counts every object in the table, of all kinds.
size_t count_gdi_objects() { return state().gdi.size(); }

}  // namespace Palvento::platform
