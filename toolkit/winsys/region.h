// Region shapes: sets of pixels kept as horizontal bands of disjoint spans, built from
// rectangle lists and united. Pure logic behind the layer's region handles.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include <palvento/winsys/types.h>

namespace Palvento::platform {

// Half-open pixel interval [LEFT, RIGHT) of one band.
struct region_span {
  int32_t LEFT, RIGHT;
  bool operator==(const region_span&) const = default;
};

// Rows [TOP, BOTTOM) that all hold the same spans, sorted, disjoint and not touching.
struct region_band {
  int32_t TOP, BOTTOM;
  std::vector<region_span> SPANS;
  bool operator==(const region_band&) const = default;
};

// Bands sorted top to bottom; two touching bands never hold equal spans, so every pixel set
// has exactly one shape and shapes compare equal exactly when they cover the same pixels.
struct region_shape {
  std::vector<region_band> BANDS;
  bool operator==(const region_shape&) const = default;
};

// The union of the rectangles (right and bottom exclusive); empty ones add nothing.
region_shape region_from_rects(const RECT* rects, size_t count);
region_shape region_union(const region_shape& a, const region_shape& b);
// Unites `b` into `into`, touching only the bands of `into` that share rows with `b`: building a
// shape top to bottom by successive unions costs time linear in its rectangles.
void region_union_into(region_shape& into, const region_shape& b);
bool region_contains(const region_shape& shape, int32_t x, int32_t y);
// One rectangle per span of every band, top to bottom, left to right.
std::vector<RECT> region_rects(const region_shape& shape);
// The smallest rectangle enclosing the shape; all zero for an empty shape.
RECT region_bounds(const region_shape& shape);

// Region-data buffers: a 32-byte header (header size 32, type 1 = rectangles, count, region
// size, bound) and `count` rectangles of four 32-bit fields, all little-endian.
constexpr uint32_t RGNDATA_HEADER_SIZE = 32;
constexpr uint32_t RGNDATA_RECT_SIZE = 16;
constexpr uint32_t RDH_RECTANGLES = 1;

// The rectangles of a region-data buffer of `size` bytes; false when the header is not one
// of rectangles or the count runs past the buffer.
bool parse_region_data(const uint8_t* data, size_t size, std::vector<RECT>& rects);

}  // namespace Palvento::platform
