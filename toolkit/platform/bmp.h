// The 24-bit BMP reader: width, height and the pixel rows as the file stores them (bottom row
// first, B, G, R, each row padded to a multiple of 4 bytes).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Palvento::platform {

struct bitmap_rows {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> bits;  // height rows of bmp_row_bytes(width), bottom row first
};

// Bytes of one stored row: 3 per pixel, padded to a multiple of 4.
inline size_t bmp_row_bytes(int32_t width) { return (static_cast<size_t>(width) * 3 + 3) & ~size_t{3}; }

// Reads a 24-bit uncompressed BMP held in memory. False for anything else (another depth,
// compression, a header or pixel array the bytes do not hold); `image` is then unchanged.
// Rows stored top row first are turned round, so `bits` is always bottom row first.
bool read_bmp(const uint8_t* data, size_t size, bitmap_rows& image);

// read_bmp on the file's bytes; false also when it cannot be opened or read.
bool load_bmp_file(const std::string& name, bitmap_rows& image);

}  // namespace Palvento::platform
