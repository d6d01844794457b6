// The region scan of shaped bitmaps: runs of opaque pixels, row by row from the top, into a
// growing region-data buffer flushed every REGIONBATCH rectangles.
#include <palvento/image/regionscan.h>

#include <vector>

#include <palvento/core/checked.h>

namespace Palvento {

namespace {

constexpr uint32_t HEADER_SIZE = 32;
constexpr uint32_t RECT_SIZE = 16;
constexpr int32_t BOUND_START_LOW = 2147483647;

void put_u32(std::vector<uint8_t>& buffer, size_t at, uint32_t v) {
  buffer[at] = static_cast<uint8_t>(v);
  buffer[at + 1] = static_cast<uint8_t>(v >> 8);
  buffer[at + 2] = static_cast<uint8_t>(v >> 16);
  buffer[at + 3] = static_cast<uint8_t>(v >> 24);
}

void put_i32(std::vector<uint8_t>& buffer, size_t at, int32_t v) { put_u32(buffer, at, static_cast<uint32_t>(v)); }

// The region-data buffer with its header fields kept in plain variables until a flush.
struct rect_buffer {
  std::vector<uint8_t> bytes;
  uint32_t capacity = 0;  // MAXRECTS
  uint32_t count = 0;
  int32_t left = BOUND_START_LOW, top = BOUND_START_LOW, right = 0, bottom = 0;

  void reset_bound() {
    left = top = BOUND_START_LOW;
    right = bottom = 0;
  }

  void grow() {
    capacity += ALLOC_UNIT;
    bytes.resize(HEADER_SIZE + static_cast<size_t>(capacity) * RECT_SIZE);
  }

  void write_header() {
    put_u32(bytes, 0, HEADER_SIZE);
    put_u32(bytes, 4, 1);  // rectangles
    put_u32(bytes, 8, count);
    put_u32(bytes, 12, 0);
    put_i32(bytes, 16, left);
    put_i32(bytes, 20, top);
    put_i32(bytes, 24, right);
    put_i32(bytes, 28, bottom);
  }

  void flush(const region_flush& to) {
    write_header();
    to(bytes.data(), static_cast<uint32_t>(bytes.size()));
    count = 0;
    reset_bound();
  }

  void add(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const region_flush& to) {
    if (count >= capacity) grow();
    const size_t at = HEADER_SIZE + static_cast<size_t>(count) * RECT_SIZE;
    put_i32(bytes, at, x0);
    put_i32(bytes, at + 4, y0);
    put_i32(bytes, at + 8, x1);
    put_i32(bytes, at + 12, y1);
    if (x0 < left) left = x0;
    if (y0 < top) top = y0;
    if (x1 > right) right = x1;
    if (y1 > bottom) bottom = y1;
    ++count;
    if (count == static_cast<uint32_t>(REGIONBATCH)) flush(to);
  }
};

// Upper end of one channel's box: low + tolerance, clamped at 255.
int upper(int low, BYTE tolerance) { return low + tolerance > 255 ? 255 : low + tolerance; }

}  // namespace

void scan_region(const uint8_t* bits, LONGINT width, LONGINT height, LONGINT row_bytes, LONGWORD TRANSCOLOR,
                 BYTE TOLERANCE, const region_flush& flush) {
  if (row_bytes % 4 != 0) row_bytes += 4 - row_bytes % 4;
  rect_buffer buffer;
  buffer.grow();

  const LONGWORD colour = static_cast<LONGWORD>(range_checked(TRANSCOLOR, 0, 2147483647));
  const int LR = colour & 0xFF, LG = (colour >> 8) & 0xFF, LB = (colour >> 16) & 0xFF;
  const int HR = upper(LR, TOLERANCE), HG = upper(LG, TOLERANCE), HB = upper(LB, TOLERANCE);
  auto transparent = [&](const uint8_t* p) {
    const int b = p[0], g = p[1], r = p[2];  // p[3] plays no part
    return LR <= r && r <= HR && LG <= g && g <= HG && LB <= b && b <= HB;
  };

  for (LONGINT y = 0; y < height; ++y) {
    // Rows are stored bottom-up: the top row is the last one in memory.
    const uint8_t* row = bits + static_cast<ptrdiff_t>(height - 1 - y) * row_bytes;
    LONGINT x = 0;
    while (x < width) {
      const LONGINT x0 = x;
      while (x < width && !transparent(row + static_cast<ptrdiff_t>(x) * 4)) ++x;
      if (x > x0) buffer.add(x0, y, x, y + 1, flush);
      ++x;  // past the transparent pixel that ended the run
    }
  }
  buffer.flush(flush);
}

}  // namespace Palvento
