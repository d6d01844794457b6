// The BMP decoder of the toolkit, for model textures and image-button bitmaps: uncompressed
// images of 1, 4, 8, 16, 24 and 32 bits, every size the header declares checked against the
// bytes at hand before anything is allocated.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <palvento/image/image_result.h>

namespace Palvento::platform {

// The 24-bit image as a texture takes it: the pixel rows as the file stores them.
struct bitmap_rows {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> bits;  // height rows of bmp_row_bytes(width), bottom row first
};

// Bytes of one stored 24-bit row: 3 per pixel, padded to a multiple of 4.
inline size_t bmp_row_bytes(int32_t width) { return (static_cast<size_t>(width) * 3 + 3) & ~size_t{3}; }

// Reads a 24-bit uncompressed BMP held in memory. Refused with its reason for anything else
// (another depth, compression, a header or pixel array the bytes do not hold); `image` is then
// unchanged. Rows stored top row first are turned round, so `bits` is always bottom row first.
image_result read_bmp(const uint8_t* data, size_t size, bitmap_rows& image);

// read_bmp on the file's bytes; refused (cannot_open) also when it cannot be opened or read.
image_result load_bmp_file(const std::string& name, bitmap_rows& image);

// An image of any depth the decoder takes, widened to 32 bits per pixel.
struct bmp_colour {
  uint8_t blue, green, red;
};
struct bitmap32 {
  int32_t width = 0;
  int32_t height = 0;
  uint16_t planes = 1;
  uint16_t bits_per_pixel = 0;      // the file's depth
  std::vector<bmp_colour> colours;  // the colour table of an image of 8 bits or fewer
  // height rows of width pixels, bottom row first: blue, green, red and a fourth byte that is
  // the file's own in a 32-bit image and 0 otherwise. An index past the colour table is black.
  std::vector<uint8_t> pixels;
};

// The largest image decode_bmp32 makes (the 32-bit pixels: 8192 x 8192), whatever the file
// declares. A 1-bit file widens 32 times, so the bytes at hand alone do not bound it; a button
// image or cursor is far smaller, and the shape scan copies the image twice more.
constexpr size_t MAX_BMP32_BYTES = MAX_IMAGE_BYTES;

// Decodes an uncompressed BMP of 1, 4, 8, 16 (5-5-5), 24 or 32 bits held in memory. Refused with
// its reason, `image` unchanged, for compressed images (run-length, bit fields), one plane count
// other than 1, a colour table of more entries than the depth can index, and any header, colour
// table or pixel array that the bytes do not hold or that would exceed MAX_BMP32_BYTES.
image_result decode_bmp32(const uint8_t* data, size_t size, bitmap32& image);

// decode_bmp32 on the file's bytes; refused (cannot_open) also when it cannot be opened or read.
image_result load_bmp32_file(const std::string& name, bitmap32& image);

}  // namespace Palvento::platform
