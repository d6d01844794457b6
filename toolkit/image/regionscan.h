// The scan that turns a 32-bit pixel array into rectangles of non-transparent pixel runs,
// collected in a region-data buffer and handed out in batches to be built into regions.
#pragma once
#include <cstdint>
#include <functional>

#include <palvento/core/types.h>

namespace Palvento {

// Rectangles the buffer starts with and grows by.
constexpr LONGINT ALLOC_UNIT = 100;
// Rectangles per region-building call at most.
constexpr LONGINT REGIONBATCH = 2000;

// Receives the whole region-data buffer (header, then room for its capacity of rectangles;
// the header's count says how many are filled). Called at every full batch and once at the end.
using region_flush = std::function<void(const uint8_t* data, uint32_t size)>;

// Scans `height` rows of `width` pixels stored bottom row first, `row_bytes` apart (raised to
// a multiple of 4), each pixel blue, green, red and an ignored fourth byte. Rows are taken from
// the top of the image; every run of pixels outside the transparent colour box becomes the
// rectangle (x0, y, x1, y + 1), y counted from the top. TRANSCOLOR holds red in its low byte,
// then green and blue; TOLERANCE widens the box upward, clamped at 255. A TRANSCOLOR above
// 2147483647 stops with a range-check error.
void scan_region(const uint8_t* bits, LONGINT width, LONGINT height, LONGINT row_bytes, LONGWORD TRANSCOLOR,
                 BYTE TOLERANCE, const region_flush& flush);

}  // namespace Palvento
