// The 24-bit BMP reader: file header, info header (the 40-byte kinds and the old 12-byte one),
// pixel rows.
#include "platform/bmp.h"

#include <cstring>

#include "platform/files.h"

namespace Palvento::platform {

namespace {

constexpr size_t FILE_HEADER_SIZE = 14;
constexpr size_t CORE_HEADER_SIZE = 12;  // 16-bit sizes, no compression field
constexpr size_t INFO_HEADER_SIZE = 40;
constexpr uint32_t BI_RGB = 0;

uint16_t u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t u32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace

bool read_bmp(const uint8_t* data, size_t size, bitmap_rows& image) {
  if (size < FILE_HEADER_SIZE + CORE_HEADER_SIZE || data[0] != 'B' || data[1] != 'M') return false;
  uint32_t pixel_offset = u32(data + 10);
  const uint8_t* info = data + FILE_HEADER_SIZE;
  uint32_t info_size = u32(info);
  int64_t width, height;
  uint16_t bit_count;
  uint32_t compression = BI_RGB;
  if (info_size == CORE_HEADER_SIZE) {
    width = u16(info + 4);
    height = u16(info + 6);
    bit_count = u16(info + 10);
  } else {
    if (info_size < INFO_HEADER_SIZE || size < FILE_HEADER_SIZE + INFO_HEADER_SIZE) return false;
    width = static_cast<int32_t>(u32(info + 4));
    height = static_cast<int32_t>(u32(info + 8));
    bit_count = u16(info + 14);
    compression = u32(info + 16);
  }
  if (bit_count != 24 || compression != BI_RGB || width <= 0 || height == 0) return false;

  bool top_down = height < 0;
  if (top_down) height = -height;
  size_t row_bytes = bmp_row_bytes(static_cast<int32_t>(width));
  // A row is below 2^33 bytes and there are at most 2^31 rows: the product cannot wrap.
  // The file must hold every row.
  uint64_t pixel_bytes = uint64_t{row_bytes} * static_cast<uint64_t>(height);
  if (pixel_offset > size || pixel_bytes > size - pixel_offset) return false;

  const uint8_t* rows = data + pixel_offset;
  image.width = static_cast<int32_t>(width);
  image.height = static_cast<int32_t>(height);
  if (!top_down) {
    image.bits.assign(rows, rows + pixel_bytes);
  } else {
    image.bits.resize(pixel_bytes);
    for (int64_t y = 0; y < height; ++y)
      std::memcpy(image.bits.data() + y * row_bytes, rows + (height - 1 - y) * row_bytes, row_bytes);
  }
  return true;
}

bool load_bmp_file(const std::string& name, bitmap_rows& image) {
  std::vector<uint8_t> bytes;
  return read_file_bytes(name, bytes) && read_bmp(bytes.data(), bytes.size(), image);
}

}  // namespace Palvento::platform
