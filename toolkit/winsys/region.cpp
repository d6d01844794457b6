// Region shapes built from rectangles by a top-to-bottom sweep over the rectangles' edges.
#include <palvento/winsys/region.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <iterator>

namespace Palvento::platform {

namespace {

uint32_t read_u32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

// Sorts the spans and joins those that overlap or touch.
std::vector<region_span> merge_spans(std::vector<region_span> spans) {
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
  if (spans.empty()) return;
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
    if (r.RIGHT <= r.LEFT || r.BOTTOM <= r.TOP) continue;
    live.push_back(r);
    edges.push_back(r.TOP);
    edges.push_back(r.BOTTOM);
  }
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  std::sort(live.begin(), live.end(), [](const RECT& a, const RECT& b) { return a.TOP < b.TOP; });

  // Between two neighbouring edges the set of covering rectangles does not change.
  region_shape shape;
  std::vector<const RECT*> active;
  size_t next = 0;
  for (size_t e = 0; e + 1 < edges.size(); ++e) {
    const int32_t top = edges[e], bottom = edges[e + 1];
    while (next < live.size() && live[next].TOP <= top) active.push_back(&live[next++]);
    std::erase_if(active, [top](const RECT* r) { return r->BOTTOM <= top; });
    std::vector<region_span> spans;
    spans.reserve(active.size());
    for (const RECT* r : active) spans.push_back({r->LEFT, r->RIGHT});
    append_band(shape, top, bottom, merge_spans(std::move(spans)));
  }
  return shape;
}

namespace {

// Joins two sorted lists of disjoint spans into one, merging spans that overlap or touch.
std::vector<region_span> union_spans(const std::vector<region_span>& a, const std::vector<region_span>& b) {
  std::vector<region_span> out;
  out.reserve(a.size() + b.size());
  size_t i = 0, j = 0;
  while (i < a.size() || j < b.size()) {
    const region_span& s = (j == b.size() || (i < a.size() && a[i].LEFT <= b[j].LEFT)) ? a[i++] : b[j++];
    if (!out.empty() && s.LEFT <= out.back().RIGHT) out.back().RIGHT = std::max(out.back().RIGHT, s.RIGHT);
    else out.push_back(s);
  }
  return out;
}

// Appends to `into` the union of two band lists, each sorted and not overlapping itself, by a
// sweep over their band edges: every output band is built once from at most two input bands.
void union_bands(region_shape& into, const std::vector<region_band>& a, const std::vector<region_band>& b) {
  static const std::vector<region_span> none;
  size_t i = 0, j = 0;
  int32_t y = std::min(a.empty() ? INT32_MAX : a[0].TOP, b.empty() ? INT32_MAX : b[0].TOP);
  while (i < a.size() || j < b.size()) {
    // Bands that end at or above y are done with.
    if (i < a.size() && a[i].BOTTOM <= y) { ++i; continue; }
    if (j < b.size() && b[j].BOTTOM <= y) { ++j; continue; }
    const bool in_a = i < a.size() && a[i].TOP <= y;
    const bool in_b = j < b.size() && b[j].TOP <= y;
    if (!in_a && !in_b) {  // a gap: jump to the next band's top
      y = std::min(i < a.size() ? a[i].TOP : INT32_MAX, j < b.size() ? b[j].TOP : INT32_MAX);
      continue;
    }
    // The band ends where either current band ends or the other one begins.
    int32_t bottom = INT32_MAX;
    if (i < a.size()) bottom = std::min(bottom, in_a ? a[i].BOTTOM : a[i].TOP);
    if (j < b.size()) bottom = std::min(bottom, in_b ? b[j].BOTTOM : b[j].TOP);
    append_band(into, y, bottom, union_spans(in_a ? a[i].SPANS : none, in_b ? b[j].SPANS : none));
    y = bottom;
  }
}

}  // namespace

void region_union_into(region_shape& into, const region_shape& b) {
  if (&into == &b || b.BANDS.empty()) return;
  std::vector<region_band>& bands = into.BANDS;
  const int32_t top = b.BANDS.front().TOP, bottom = b.BANDS.back().BOTTOM;
  // Only the bands of `into` that share rows with b change; those above stay where they are, and
  // those below are moved back after the merged part (a shape built top to bottom, as a scan of
  // rows does, has none below, so each union costs what it adds).
  const auto first = std::partition_point(bands.begin(), bands.end(), [top](const region_band& x) { return x.BOTTOM <= top; });
  const auto last = std::partition_point(first, bands.end(), [bottom](const region_band& x) { return x.TOP < bottom; });
  std::vector<region_band> middle(std::make_move_iterator(first), std::make_move_iterator(last));
  std::vector<region_band> below(std::make_move_iterator(last), std::make_move_iterator(bands.end()));
  bands.erase(first, bands.end());
  union_bands(into, middle, b.BANDS);
  for (region_band& band : below) append_band(into, band.TOP, band.BOTTOM, std::move(band.SPANS));
}

region_shape region_union(const region_shape& a, const region_shape& b) {
  region_shape out = a;
  region_union_into(out, b);
  return out;
}

bool region_contains(const region_shape& shape, int32_t x, int32_t y) {
  auto band = std::upper_bound(shape.BANDS.begin(), shape.BANDS.end(), y,
                               [](int32_t v, const region_band& b) { return v < b.BOTTOM; });
  if (band == shape.BANDS.end() || y < band->TOP) return false;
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
  if (RGNDATA_HEADER_SIZE + count * RGNDATA_RECT_SIZE > size) return false;
  rects.clear();
  rects.reserve(count);
  for (uint64_t k = 0; k < count; ++k) {
    const uint8_t* p = data + RGNDATA_HEADER_SIZE + k * RGNDATA_RECT_SIZE;
    rects.push_back({static_cast<int32_t>(read_u32(p)), static_cast<int32_t>(read_u32(p + 4)),
                     static_cast<int32_t>(read_u32(p + 8)), static_cast<int32_t>(read_u32(p + 12))});
  }
  return true;
}

}  // namespace Palvento::platform
