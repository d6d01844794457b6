// BMP files for tests: file header, 40-byte info header, colour table, rows bottom-up padded
// to 4 bytes.
#include "support/bmp_writer.h"

#include <fstream>

namespace testsupport {

namespace {

// Appends v little-endian, low byte first; only the low 16 bits of v reach the buffer.
void put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
// Writes the low half, then the high half, so all four bytes come out least significant first.
void put32(std::vector<uint8_t>& b, uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}

// Builds the whole file in memory, then writes it in one go; put_pixel must append exactly the
// bytes of one pixel at (x, y), with y = 0 as the top row.
bool write(const std::string& path, int width, int height, int bits, const std::vector<rgb>& table,
           const std::function<void(std::vector<uint8_t>&, int x, int y)>& put_pixel) {
  // Row stride rounded up to whole 4-byte words: width 5 at 24 bits is 120 bits, (120 + 31) / 32 =
  // 4 words, so 16 bytes with one byte of padding.
  const uint32_t row = ((static_cast<uint32_t>(width) * bits + 31) / 32) * 4;
  // Pixel data starts after the 14-byte file header, the 40-byte info header and 4 bytes per table
  // entry: 256 entries give 1078.
  const uint32_t offset = 14 + 40 + static_cast<uint32_t>(table.size()) * 4;
  std::vector<uint8_t> b;
  b.push_back('B');
  b.push_back('M');
  put32(b, offset + row * height);
  put32(b, 0);
  put32(b, offset);
  put32(b, 40);
  put32(b, static_cast<uint32_t>(width));
  put32(b, static_cast<uint32_t>(height));
  put16(b, 1);
  put16(b, static_cast<uint32_t>(bits));
  put32(b, 0);
  put32(b, row * height);
  // Resolution of 2835 pixels per metre, both ways.
  put32(b, 2835);
  put32(b, 2835);
  // Colours used equal the table size; 0 for 24-bit, where the table is empty.
  put32(b, static_cast<uint32_t>(table.size()));
  put32(b, 0);
  // Each entry is stored blue, green, red, then a zero byte.
  for (const rgb& c : table) {
    b.push_back(c.b);
    b.push_back(c.g);
    b.push_back(c.r);
    b.push_back(0);
  }
  // A positive height marks the rows as bottom-up, so the last row (y = height - 1) goes first.
  for (int y = height - 1; y >= 0; --y) {
    const size_t start = b.size();
    for (int x = 0; x < width; ++x) put_pixel(b, x, y);
    while (b.size() - start < row) b.push_back(0);
  }
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  return static_cast<bool>(out);
}

}  // namespace

// 24-bit pixels go out blue, green, red, with no colour table.
bool write_bmp24(const std::string& path, int width, int height, const std::function<rgb(int x, int y)>& pixel) {
  return write(path, width, height, 24, {}, [&](std::vector<uint8_t>& b, int x, int y) {
    const rgb c = pixel(x, y);
    b.push_back(c.b);
    b.push_back(c.g);
    b.push_back(c.r);
  });
}

// One byte per pixel, an index into the given table.
bool write_bmp8(const std::string& path, int width, int height, const std::vector<rgb>& table,
                const std::function<uint8_t(int x, int y)>& index) {
  return write(path, width, height, 8, table,
               [&](std::vector<uint8_t>& b, int x, int y) { b.push_back(index(x, y)); });
}

}  // namespace testsupport
