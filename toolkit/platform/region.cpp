// Region shapes built from rectangles by a top-to-bottom sweep over the rectangles' edges.
#include "platform/region.h"

#include <algorithm>

namespace Palvento::platform {

namespace {

// The four bytes are taken little-endian, lowest byte first.
uint32_t read_u32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

// Sorts the spans and joins those that overlap or touch.
std::vector<region_span> merge_spans(std::vector<region_span> spans) {
  // With the spans sorted by LEFT, one pass joins them; touching spans join too, so [0,5) and
  // [5,8) become [0,8).
  std::sort(spans.begin(), spans.end(), [](const region_span& a, const region_span& b) { return a.LEFT < b.LEFT; });
  std::vector<region_span> merged;
  for (const region_span& s : spans) {
    if (!merged.empty() && s.LEFT <= merged.back().RIGHT) merged.back().RIGHT = std::max(merged.back().RIGHT, s.RIGHT);
    else merged.push_back(s);
  }
  return merged;
}

// Appends a band, joining it to the previous one when it continues it with the same spans.
void append_band(region_shape& shape, int32_t top, int32_t bottom, std::vector<region_span>&& spans) {
  // A band with no spans is dropped and leaves a gap, so every band kept has at least one span.
  if (spans.empty()) return;
  // The band is joined only when it starts exactly where the previous one ends and has the same
  // spans, which keeps the band list as short as possible.
  if (!shape.BANDS.empty() && shape.BANDS.back().BOTTOM == top && shape.BANDS.back().SPANS == spans) {
    shape.BANDS.back().BOTTOM = bottom;
    return;
  }
  shape.BANDS.push_back({top, bottom, std::move(spans)});
}

}  // namespace

region_shape region_from_rects(const RECT* rects, size_t count) {
  std::vector<RECT> live;
  std::vector<int32_t> edges;
  for (size_t i = 0; i < count; ++i) {
    const RECT& r = rects[i];
    // Empty or inverted rectangles add no edges and cover nothing.
    if (r.RIGHT <= r.LEFT || r.BOTTOM <= r.TOP) continue;
    live.push_back(r);
    edges.push_back(r.TOP);
    edges.push_back(r.BOTTOM);
  }
  std::sort(edges.begin(), edges.end());
  // Removing duplicate edges means every band has a height of at least 1.
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  // Sorting by TOP lets `next` move only forward as the edges rise.
  std::sort(live.begin(), live.end(), [](const RECT& a, const RECT& b) { return a.TOP < b.TOP; });

  // Between two neighbouring edges the set of covering rectangles does not change.
  region_shape shape;
  std::vector<const RECT*> active;
  size_t next = 0;
  // For example, (0,0,10,10) and (5,5,15,15) give the edges 0, 5, 10 and 15 and the bands [0,5)
  // with span [0,10), [5,10) with [0,15), and [10,15) with [5,15).
  for (size_t e = 0; e + 1 < edges.size(); ++e) {
    const int32_t top = edges[e], bottom = edges[e + 1];
    while (next < live.size() && live[next].TOP <= top) active.push_back(&live[next++]);
    // Each rectangle covers [TOP, BOTTOM), so one whose BOTTOM is at or above `top` is finished.
    std::erase_if(active, [top](const RECT* r) { return r->BOTTOM <= top; });
    std::vector<region_span> spans;
    spans.reserve(active.size());
    for (const RECT* r : active) spans.push_back({r->LEFT, r->RIGHT});
    append_band(shape, top, bottom, merge_spans(std::move(spans)));
  }
  return shape;
}

region_shape region_union(const region_shape& a, const region_shape& b) {
  // Rebuilding from both rectangle lists gives the same banded form that region_from_rects
  // produces.
  std::vector<RECT> rects = region_rects(a);
  const std::vector<RECT> more = region_rects(b);
  rects.insert(rects.end(), more.begin(), more.end());
  return region_from_rects(rects.data(), rects.size());
}

bool region_contains(const region_shape& shape, int32_t x, int32_t y) {
  // This finds the first band whose BOTTOM is above y; it relies on the bands being sorted and not
  // overlapping, and a y above that band's TOP lies in a gap.
  auto band = std::upper_bound(shape.BANDS.begin(), shape.BANDS.end(), y,
                               [](int32_t v, const region_band& b) { return v < b.BOTTOM; });
  if (band == shape.BANDS.end() || y < band->TOP) return false;
  // The spans are half-open, so x equal to RIGHT lies outside the span.
  auto span = std::upper_bound(band->SPANS.begin(), band->SPANS.end(), x,
                               [](int32_t v, const region_span& s) { return v < s.RIGHT; });
  return span != band->SPANS.end() && x >= span->LEFT;
}

std::vector<RECT> region_rects(const region_shape& shape) {
  std::vector<RECT> rects;
  for (const region_band& b : shape.BANDS)
    for (const region_span& s : b.SPANS) rects.push_back({s.LEFT, b.TOP, s.RIGHT, b.BOTTOM});
  return rects;
}

RECT region_bounds(const region_shape& shape) {
  if (shape.BANDS.empty()) return {0, 0, 0, 0};
  // This relies on every band holding at least one span.
  RECT r{shape.BANDS.front().SPANS.front().LEFT, shape.BANDS.front().TOP, shape.BANDS.front().SPANS.back().RIGHT,
         shape.BANDS.back().BOTTOM};
  for (const region_band& b : shape.BANDS) {
    r.LEFT = std::min(r.LEFT, b.SPANS.front().LEFT);
    r.RIGHT = std::max(r.RIGHT, b.SPANS.back().RIGHT);
  }
  return r;
}

bool parse_region_data(const uint8_t* data, size_t size, std::vector<RECT>& rects) {
  if (!data || size < RGNDATA_HEADER_SIZE) return false;
  if (read_u32(data) != RGNDATA_HEADER_SIZE || read_u32(data + 4) != RDH_RECTANGLES) return false;
  const uint64_t count = read_u32(data + 8);
  // The count is held in 64 bits, so the size check is done in 64-bit arithmetic.
  if (RGNDATA_HEADER_SIZE + count * RGNDATA_RECT_SIZE > size) return false;
  // `rects` is cleared only once every check has passed, so on false it is left unchanged.
  rects.clear();
  rects.reserve(count);
  for (uint64_t k = 0; k < count; ++k) {
    const uint8_t* p = data + RGNDATA_HEADER_SIZE + k * RGNDATA_RECT_SIZE;
    // Each record holds LEFT, TOP, RIGHT and BOTTOM in that order, each read as a signed 32-bit
    // value.
    rects.push_back({static_cast<int32_t>(read_u32(p)), static_cast<int32_t>(read_u32(p + 4)),
                     static_cast<int32_t>(read_u32(p + 8)), static_cast<int32_t>(read_u32(p + 12))});
  }
  return true;
}

}  // namespace Palvento::platform
