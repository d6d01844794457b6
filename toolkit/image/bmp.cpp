// The BMP decoder: file header, info header (the 40-byte kinds and the old 12-byte one), colour
// table and pixel rows, each checked against the bytes at hand before it is read.
#include <palvento/image/bmp.h>

#include <algorithm>
#include <cstring>

#include <palvento/io/files.h>

namespace Palvento::platform {

namespace {

constexpr size_t FILE_HEADER_SIZE = 14;
constexpr size_t CORE_HEADER_SIZE = 12;  // 16-bit sizes, no compression field, 3-byte colours
constexpr size_t INFO_HEADER_SIZE = 40;
constexpr uint32_t BI_RGB = 0;

uint16_t u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t u32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

// What the headers declare, with every region they name checked to lie inside the bytes.
struct bmp_layout {
  int64_t width = 0, height = 0;  // height made positive
  bool top_down = false;
  uint16_t planes = 1, bit_count = 0;
  const uint8_t* table = nullptr;  // colour table entries, `table_entry` bytes each
  size_t table_entries = 0, table_entry = 4;
  const uint8_t* rows = nullptr;   // the stored rows, in file order
  uint64_t row_bytes = 0;
};

image_fault parse_layout(const uint8_t* data, size_t size, bmp_layout& out) {
  if (!data || size < FILE_HEADER_SIZE + CORE_HEADER_SIZE) return image_fault::header_short;
  if (data[0] != 'B' || data[1] != 'M') return image_fault::unsupported_kind;
  const uint32_t pixel_offset = u32(data + 10);
  const uint8_t* info = data + FILE_HEADER_SIZE;
  const uint32_t info_size = u32(info);
  bmp_layout l;
  uint32_t compression = BI_RGB, colours_used = 0;
  if (info_size == CORE_HEADER_SIZE) {
    l.width = u16(info + 4);
    l.height = u16(info + 6);
    l.planes = u16(info + 8);
    l.bit_count = u16(info + 10);
    l.table_entry = 3;
  } else {
    if (info_size < INFO_HEADER_SIZE) return image_fault::unsupported_kind;
    if (info_size > size - FILE_HEADER_SIZE) return image_fault::info_short;
    l.width = static_cast<int32_t>(u32(info + 4));
    l.height = static_cast<int32_t>(u32(info + 8));
    l.planes = u16(info + 12);
    l.bit_count = u16(info + 14);
    compression = u32(info + 16);
    colours_used = u32(info + 32);
  }
  const uint16_t b = l.bit_count;
  if (compression != BI_RGB || l.planes != 1) return image_fault::unsupported_kind;
  if (l.width <= 0 || l.height == 0) return image_fault::invalid_size;
  if (b != 1 && b != 4 && b != 8 && b != 16 && b != 24 && b != 32) return image_fault::invalid_size;
  l.top_down = l.height < 0;
  if (l.top_down) l.height = -l.height;
  // The size cap first, whatever the file holds (its bytes are counted where the output's depth
  // is known); the refusal names the declared size.
  if (image_fault f = check_image_size(l.width, l.height, 0); f != image_fault::none) {
    out = l;
    return f;
  }

  // The colour table follows the info header; a depth of 8 bits or fewer indexes into it.
  if (b <= 8) {
    const uint32_t most = 1u << b;
    if (colours_used > most) return image_fault::unsupported_kind;
    l.table_entries = colours_used ? colours_used : most;
    const uint64_t table_at = FILE_HEADER_SIZE + uint64_t{info_size};
    if (table_at + uint64_t{l.table_entries} * l.table_entry > size) return image_fault::pixels_short;
    l.table = data + table_at;
  }

  // Width below 2^31 and at most 32 bits a pixel: a row is below 2^34 bytes and there are at
  // most 2^31 rows, so the product cannot wrap. The file must hold every row.
  l.row_bytes = (static_cast<uint64_t>(l.width) * b + 31) / 32 * 4;
  const uint64_t pixel_bytes = l.row_bytes * static_cast<uint64_t>(l.height);
  if (pixel_offset > size || pixel_bytes > size - pixel_offset) return image_fault::pixels_short;
  l.rows = data + pixel_offset;
  out = l;
  return image_fault::none;
}

// The result of a layout that stopped at `reason`.
image_result refused(image_fault reason, const bmp_layout& l) {
  return image_refused(reason, static_cast<uint64_t>(l.width), static_cast<uint64_t>(l.height));
}

// The stored row that holds image row y counted from the bottom.
const uint8_t* stored_row(const bmp_layout& l, int64_t y) {
  const int64_t at = l.top_down ? l.height - 1 - y : y;
  return l.rows + static_cast<uint64_t>(at) * l.row_bytes;
}

}  // namespace

image_result read_bmp(const uint8_t* data, size_t size, bitmap_rows& image) {
  bmp_layout l;
  if (image_fault f = parse_layout(data, size, l); f != image_fault::none) return refused(f, l);
  if (l.bit_count != 24) return refused(image_fault::unsupported_kind, l);
  if (image_fault f = check_image_size(l.width, l.height, 3); f != image_fault::none) return refused(f, l);
  const size_t row_bytes = static_cast<size_t>(l.row_bytes);
  image.width = static_cast<int32_t>(l.width);
  image.height = static_cast<int32_t>(l.height);
  image.bits.resize(row_bytes * static_cast<size_t>(l.height));
  for (int64_t y = 0; y < l.height; ++y) std::memcpy(image.bits.data() + y * row_bytes, stored_row(l, y), row_bytes);
  return image_ok(image.width, image.height);
}

image_result load_bmp_file(const std::string& name, bitmap_rows& image) {
  std::vector<uint8_t> bytes;
  if (!read_file_bytes(name, bytes)) return image_refused(image_fault::cannot_open);
  return read_bmp(bytes.data(), bytes.size(), image);
}

image_result decode_bmp32(const uint8_t* data, size_t size, bitmap32& image) {
  bmp_layout l;
  if (image_fault f = parse_layout(data, size, l); f != image_fault::none) return refused(f, l);
  // Images of few bits per pixel widen a lot: the result has a bound of its own.
  if (image_fault f = check_image_size(l.width, l.height, 4); f != image_fault::none) return refused(f, l);
  const uint64_t out_bytes = static_cast<uint64_t>(l.width) * static_cast<uint64_t>(l.height) * 4;

  std::vector<bmp_colour> colours(l.table_entries);
  for (size_t i = 0; i < l.table_entries; ++i) {
    const uint8_t* c = l.table + i * l.table_entry;
    colours[i] = {c[0], c[1], c[2]};
  }
  const int32_t width = static_cast<int32_t>(l.width), height = static_cast<int32_t>(l.height);
  const uint16_t bits = l.bit_count;
  std::vector<uint8_t> pixels(static_cast<size_t>(out_bytes));
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* src = stored_row(l, y);
    uint8_t* dst = pixels.data() + static_cast<size_t>(y) * width * 4;
    for (int32_t x = 0; x < width; ++x, dst += 4) {
      if (bits <= 8) {
        // Pixels fill each byte from its high bits down.
        const uint32_t bit = static_cast<uint32_t>(x) * bits;
        const uint32_t index = (src[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
        if (index < colours.size()) {
          dst[0] = colours[index].blue;
          dst[1] = colours[index].green;
          dst[2] = colours[index].red;
        }
      } else if (bits == 16) {
        // Five bits each of red, green and blue; each widened by repeating its high bits.
        const uint16_t v = u16(src + x * 2);
        const auto widen = [](uint32_t five) { return static_cast<uint8_t>(five << 3 | five >> 2); };
        dst[0] = widen(v & 31);
        dst[1] = widen(v >> 5 & 31);
        dst[2] = widen(v >> 10 & 31);
      } else {
        const uint8_t* p = src + static_cast<size_t>(x) * (bits / 8);
        dst[0] = p[0];
        dst[1] = p[1];
        dst[2] = p[2];
        if (bits == 32) dst[3] = p[3];
      }
    }
  }
  image.width = width;
  image.height = height;
  image.planes = l.planes;
  image.bits_per_pixel = bits;
  image.colours = std::move(colours);
  image.pixels = std::move(pixels);
  return image_ok(width, height);
}

image_result load_bmp32_file(const std::string& name, bitmap32& image) {
  std::vector<uint8_t> bytes;
  if (!read_file_bytes(name, bytes)) return image_refused(image_fault::cannot_open);
  return decode_bmp32(bytes.data(), bytes.size(), image);
}

}  // namespace Palvento::platform
