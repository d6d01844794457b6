// Fuzz target: the region scan of a 32-bit bitmap, with every flushed region-data buffer
// parsed and united into one shape, as the image buttons build their window regions.
// Input: width and height (one byte each, 0..255), tolerance, transparent colour (3 bytes),
// then the pixels, bottom row first; missing pixel bytes are zero.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include <palvento/winsys/region.h>
#include <palvento/image/regionscan.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 6) return 0;
  const int32_t width = data[0], height = data[1];
  const uint8_t tolerance = data[2];
  const uint32_t colour = data[3] | data[4] << 8 | data[5] << 16;
  const size_t row_bytes = size_t(width) * 4;
  std::vector<uint8_t> bits(row_bytes * size_t(height));
  for (size_t i = 0; i < bits.size() && 6 + i < size; ++i) bits[i] = data[6 + i];

  using namespace Palvento::platform;
  region_shape shape;
  size_t pixels = 0;
  fuzzsupport::handled([&] {
    Palvento::scan_region(bits.data(), width, height, int32_t(row_bytes), colour, tolerance,
                          [&](const uint8_t* buffer, uint32_t bytes) {
                            std::vector<RECT> rects;
                            if (!parse_region_data(buffer, bytes, rects)) __builtin_trap();
                            for (const RECT& r : rects) pixels += size_t(r.RIGHT - r.LEFT);
                            shape = region_union(shape, region_from_rects(rects.data(), rects.size()));
                          });
  });
  // Runs never overlap, so the shape covers exactly as many pixels as the rectangles did.
  size_t covered = 0;
  for (const RECT& r : region_rects(shape))
    covered += size_t(r.RIGHT - r.LEFT) * size_t(r.BOTTOM - r.TOP);
  if (covered != pixels) __builtin_trap();
  return 0;
}
