// The BMP decoder on files written here: the 24-bit rows of textures (padded rows, both row
// orders), every depth widened to 32 bits, and hostile headers refused before any allocation.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include <palvento/image/bmp.h>
#include "fixtures/image_files.h"

using namespace Palvento::platform;
using Palvento::image_fault;
using Palvento::image_result;
using fixtures::Bytes;

namespace {

using fixtures::bmp;
using fixtures::cut;
using fixtures::set32;

// Two rows of 5 pixels: 15 bytes each plus 1 byte of padding.
Bytes rows5x2() {
  // Each byte is 16 * r + i + 1, so row 0 holds 1..15 and row 1 holds 17..31. Every value is
  // distinct and nonzero, so a swapped, shifted or dropped row shows in the comparison.
  Bytes rows;
  for (int r = 0; r < 2; ++r) {
    for (int i = 0; i < 15; ++i) rows.push_back(uint8_t(16 * r + i + 1));
    // The padding byte, which takes the 15 pixel bytes up to the 4-byte multiple 16.
    rows.push_back(0);
  }
  return rows;
}

}  // namespace

TEST(read_bmp, KeepsPaddedRowsBottomRowFirst) {
  Bytes rows = rows5x2();
  bitmap_rows image;
  // 54 is the 14-byte file header plus the 40-byte info header. Passing exactly that plus the rows
  // means every padded row must be found inside the buffer.
  ASSERT_TRUE(read_bmp(bmp(5, 2, 24, rows).data(), 54 + rows.size(), image).ok);
  EXPECT_EQ(image.width, 5);
  EXPECT_EQ(image.height, 2);
  // 5 pixels times 3 bytes is 15, rounded up to the next multiple of 4, which is 16.
  EXPECT_EQ(bmp_row_bytes(5), 16u);
  // A positive height means bottom-up storage, and the rows come back byte for byte in stored
  // order, padding included.
  EXPECT_EQ(image.bits, rows);
}

TEST(read_bmp, TurnsTopDownRowsRound) {
  Bytes rows = rows5x2();
  bitmap_rows image;
  // A negative height marks the rows as stored top-down.
  Bytes file = bmp(5, -2, 24, rows);
  ASSERT_TRUE(read_bmp(file.data(), file.size(), image).ok);
  // The reported height is the magnitude, 2, not -2.
  EXPECT_EQ(image.height, 2);
  // The first 16 output bytes are the second stored row (17..31 plus its padding), so the output
  // is bottom row first whichever order the file uses.
  EXPECT_EQ(Bytes(image.bits.begin(), image.bits.begin() + 16), Bytes(rows.begin() + 16, rows.end()));
  EXPECT_EQ(Bytes(image.bits.begin() + 16, image.bits.end()), Bytes(rows.begin(), rows.begin() + 16));
}

TEST(read_bmp, ReadsTheOldTwelveByteHeader) {
  // Bytes 10..13 give the pixel offset 26, which is 14 plus 12. Bytes 14..17 give the header size
  // 12. Then come 16-bit width 1, height 1, planes 1 and depth 24, followed by one pixel 7, 8, 9
  // and one padding byte.
  Bytes file = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 26, 0, 0, 0, 12, 0, 0, 0, 1, 0, 1, 0, 1, 0, 24, 0, 7, 8, 9, 0};
  bitmap_rows image;
  ASSERT_TRUE(read_bmp(file.data(), file.size(), image).ok);
  EXPECT_EQ(image.width, 1);
  // A 3-byte row is padded to 4, and the padding 0 is kept in bits.
  EXPECT_EQ(image.bits, (Bytes{7, 8, 9, 0}));
}

TEST(read_bmp, RefusesWhatIsNotAWhole24BitImage) {
  Bytes rows = rows5x2();
  Bytes bad_signature = bmp(5, 2, 24, rows);
  bad_signature[0] = 'X';
  Bytes offset_beyond = bmp(5, 2, 24, rows);
  // Byte 10 holds the pixel-data offset; this value points far past the end of the file.
  set32(offset_beyond, 10, 0xFFFFFFF0u);
  // Both dimensions are 2^31-1, yet only 32 bytes of rows follow.
  Bytes huge = bmp(0x7FFFFFFF, 0x7FFFFFFF, 24, rows);
  // Here read_bmp takes only 24-bit files. The 8-bit file fails for want of its colour table.
  // Cutting to 54 + 31 leaves the two 16-byte rows one byte short. Cutting to 30 ends inside the
  // info header. An empty buffer lacks even the file header.
  const struct {
    Bytes file;
    image_fault reason;
  } cases[] = {
      {bmp(5, 2, 32, Bytes(40, 1)), image_fault::unsupported_kind},
      {bmp(5, 2, 8, rows), image_fault::pixels_short},  // its colour table is not there
      {bmp(5, 2, 24, rows, 1), image_fault::unsupported_kind},
      {bmp(0, 2, 24, rows), image_fault::invalid_size},
      {bmp(-5, 2, 24, rows), image_fault::invalid_size},
      {bmp(5, 0, 24, rows), image_fault::invalid_size},
      {cut(bmp(5, 2, 24, rows), 54 + 31), image_fault::pixels_short},
      {cut(bmp(5, 2, 24, rows), 30), image_fault::info_short},
      {bad_signature, image_fault::unsupported_kind},
      {offset_beyond, image_fault::pixels_short},
      {huge, image_fault::too_large},  // refused from its header, whatever the file holds
      {{}, image_fault::header_short},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    bitmap_rows image;
    // Seeding width with 99 lets the loop check that a refused file leaves the output as it was.
    image.width = 99;
    const image_result r = read_bmp(cases[i].file.data(), cases[i].file.size(), image);
    EXPECT_FALSE(r.ok) << i;
    EXPECT_EQ(r.reason, cases[i].reason) << i;
    EXPECT_EQ(image.width, 99) << i;
    // bits stays empty, so nothing was decoded into the output before the refusal.
    EXPECT_TRUE(image.bits.empty()) << i;
  }
}

TEST(load_bmp_file, RefusesAMissingFile) {
  bitmap_rows image;
  // Nothing exists at this path, so the failure is in opening, reported as cannot_open.
  EXPECT_EQ(load_bmp_file("no\\such\\file.bmp", image).reason, image_fault::cannot_open);
}

namespace {

// A BMP with a 40-byte info header, a colour table of `table` entries (blue, green, red, 0) and
// the given stored rows.
Bytes indexed_bmp(int32_t width, int32_t height, uint16_t bits, const std::vector<bmp_colour>& table,
                  const Bytes& rows, uint32_t colours_used) {
  // The headers are built with no rows, so the colour table can follow them directly.
  Bytes b = bmp(width, height, bits, {});
  // Each entry is stored as blue, green, red and a zero byte.
  for (const bmp_colour& c : table) b.insert(b.end(), {c.blue, c.green, c.red, 0});
  // Byte 10 is the pixel-data offset; setting it to the current size puts the rows right after the
  // table.
  set32(b, 10, uint32_t(b.size()));
  // Byte 46 is the colours-used count. It may differ from the table's length: the 1-bit case
  // passes 2 with a three-entry table.
  set32(b, 46, colours_used);
  b.insert(b.end(), rows.begin(), rows.end());
  return b;
}

// One decoded pixel in memory order; the defaulted == lets EXPECT_EQ compare whole pixels.
struct Pixel {
  uint8_t b, g, r, fourth;
  bool operator==(const Pixel&) const = default;
};

Pixel pixel_at(const bitmap32& image, int x, int y_from_bottom) {
  // Output rows are packed at width * 4 bytes with no padding, row 0 the bottom one. So pixel (x,
  // y) starts at (y * width + x) * 4.
  const uint8_t* p = image.pixels.data() + (size_t(y_from_bottom) * image.width + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

}  // namespace

// Each depth decodes to the same blue, green, red layout; indexed pixels take their colour from
// the table (an index past it is black), a 32-bit file keeps its fourth byte, others get 0.
TEST(decode_bmp32, WidensEveryDepthToThirtyTwoBits) {
  const std::vector<bmp_colour> table = {{1, 2, 3}, {40, 50, 60}, {200, 100, 7}};
  struct Case {
    const char* name;
    Bytes file;
    uint16_t bits;
    std::vector<Pixel> bottom_row;  // x = 0, 1, 2
  };
  // 0b10100000 gives the bits 1, 0, 1 for x = 0..2, read from the top bit down. 0x21 gives the
  // indices 2 then 1, and 0xF0 gives 15, which is past the three-entry table, so black. The 8-bit
  // row gives the indices 2, 0 and 1.
  const Case cases[] = {
      {"1-bit", indexed_bmp(3, 1, 1, table, {0b10100000, 0, 0, 0}, 2), 1,
       {{40, 50, 60, 0}, {1, 2, 3, 0}, {40, 50, 60, 0}}},
      {"4-bit", indexed_bmp(3, 1, 4, table, {0x21, 0xF0, 0, 0}, 3), 4,
       {{200, 100, 7, 0}, {40, 50, 60, 0}, {0, 0, 0, 0}}},
      {"8-bit", indexed_bmp(3, 1, 8, table, {2, 0, 1, 0}, 3), 8,
       {{200, 100, 7, 0}, {1, 2, 3, 0}, {40, 50, 60, 0}}},
      {"16-bit 5-5-5", bmp(3, 1, 16, {0x1F, 0x00, 0xE0, 0x03, 0x00, 0x7C, 0, 0}), 16,
       {{255, 0, 0, 0}, {0, 255, 0, 0}, {0, 0, 255, 0}}},
      {"24-bit", bmp(3, 1, 24, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0}), 24,
       {{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}}},
      {"32-bit", bmp(3, 1, 32, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}), 32,
       {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}}},
  };
  // In the 16-bit case the little-endian words 0x001F, 0x03E0 and 0x7C00 fill the blue, green and
  // red 5-bit fields in turn. Each full field widens to 255. The 24-bit row is 9 bytes plus 3 of
  // padding.
  for (const Case& c : cases) {
    bitmap32 image;
    ASSERT_TRUE(decode_bmp32(c.file.data(), c.file.size(), image).ok) << c.name;
    EXPECT_EQ(image.width, 3) << c.name;
    EXPECT_EQ(image.height, 1) << c.name;
    EXPECT_EQ(image.bits_per_pixel, c.bits) << c.name;
    // Only indexed depths keep a table, sized by the colours-used count: 2 for the 1-bit file, 3
    // for the 4- and 8-bit ones. Deeper files keep none.
    EXPECT_EQ(image.colours.size(), c.bits <= 8 ? (c.bits == 1 ? 2u : 3u) : 0u) << c.name;
    for (int x = 0; x < 3; ++x) EXPECT_EQ(pixel_at(image, x, 0), c.bottom_row[x]) << c.name << " x " << x;
  }
}

TEST(decode_bmp32, KeepsBottomRowFirstForBothRowOrders) {
  // Each 3-byte pixel is padded to 4; the bytes run blue, green, red.
  const Bytes rows = {0, 0, 1, 0, 0, 0, 2, 0};  // two rows of one 24-bit pixel: red 1, then red 2
  for (int32_t height : {2, -2}) {
    bitmap32 image;
    const Bytes file = bmp(1, height, 24, rows);
    ASSERT_TRUE(decode_bmp32(file.data(), file.size(), image).ok) << height;
    // Stored bottom-up, the first stored row is the bottom one; stored top-down, the last.
    EXPECT_EQ(pixel_at(image, 0, 0).r, height > 0 ? 1 : 2) << height;
    EXPECT_EQ(pixel_at(image, 0, 1).r, height > 0 ? 2 : 1) << height;
  }
}

// Hostile and unsupported headers: each is refused, leaves the image as it was, and is refused
// from what the header says, before the pixels it declares are allocated.
TEST(decode_bmp32, RefusesHostileAndUnsupportedHeaders) {
  // Takes the file by value, so each case edits its own copy, writing a little-endian 32-bit
  // field.
  auto with = [](Bytes b, size_t at, uint32_t v) {
    set32(b, at, v);
    return b;
  };
  // Writes a little-endian 16-bit field, such as the plane count at 26 or the signature at 0.
  auto with16 = [](Bytes b, size_t at, uint16_t v) {
    b[at] = uint8_t(v), b[at + 1] = uint8_t(v >> 8);
    return b;
  };
  // 2 x 2 at 24 bits: 6-byte rows padded to 8, 16 bytes in all.
  const Bytes ok = bmp(2, 2, 24, Bytes(16, 7));
  // 2 x 2 at 8 bits with a two-entry table: 2-byte rows padded to 4, every index 1.
  const Bytes ok8 = indexed_bmp(2, 2, 8, {{1, 2, 3}, {4, 5, 6}}, Bytes(8, 1), 2);
  // A 12-byte header whose 16-bit width and height are both 0xFFFF, with no pixel bytes after it.
  const Bytes old_header = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 26, 0, 0, 0, 12, 0, 0, 0,
                            0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 24, 0};
  struct Case {
    const char* name;
    Bytes file;
    image_fault reason;
  };
  using enum image_fault;
  // 16384 squared times 4 bytes is 1 GiB and is refused. 4096 squared times 4 is 64 MiB; it passes
  // the size check and fails only for want of rows. 8193 at 1 bit holds every 1028-byte row, 1025
  // rounded up to 4, yet widening needs 8193 squared times 4 bytes. A height of -2^31 has a
  // magnitude that no int32 holds. 257 colours exceed what 8 bits index.
  const Case cases[] = {
      // A declared size beyond the cap is refused from the header, whatever the file holds.
      {"54 bytes declaring 16384 x 16384 x 32", bmp(16384, 16384, 32, {}), too_large},
      {"54 bytes declaring 4096 x 4096 x 32", bmp(4096, 4096, 32, {}), pixels_short},
      {"1 bit, every row held, 8193 square widening past the bound", bmp(8193, 8193, 1, Bytes(1028 * 8193, 0)),
       too_large},
      {"declaring 2^31-1 square at 1 bit", bmp(0x7FFFFFFF, 0x7FFFFFFF, 1, Bytes(8, 0)), too_large},
      {"height -2^31", with(ok, 22, 0x80000000u), too_large},
      {"8-bit run-length", bmp(2, 2, 8, Bytes(1000, 0), 1), unsupported_kind},
      {"4-bit run-length", bmp(2, 2, 4, Bytes(1000, 0), 2), unsupported_kind},
      {"bit fields", bmp(2, 2, 32, Bytes(1000, 0), 3), unsupported_kind},
      {"embedded JPEG", bmp(2, 2, 24, Bytes(1000, 0), 4), unsupported_kind},
      {"2 bits a pixel", bmp(2, 2, 2, Bytes(1000, 0)), invalid_size},
      {"0 bits a pixel", bmp(2, 2, 0, Bytes(1000, 0)), invalid_size},
      {"two planes", with16(ok, 26, 2), unsupported_kind},
      {"zero width", bmp(0, 2, 24, Bytes(16, 0)), invalid_size},
      {"negative width", bmp(-2, 2, 24, Bytes(16, 0)), invalid_size},
      {"zero height", bmp(2, 0, 24, Bytes(16, 0)), invalid_size},
      {"rows cut short", cut(ok, ok.size() - 1), pixels_short},
      {"pixel offset past the end", with(ok, 10, 0xFFFFFFF0u), pixels_short},
      {"info header past the end", with(ok, 14, 0xFFFFFFF0u), info_short},
      {"info header of 39 bytes", with(ok, 14, 39), unsupported_kind},
      {"more colours than 8 bits index", with(ok8, 46, 257), unsupported_kind},
      {"colour table past the end", with(bmp(2, 2, 8, Bytes(8, 0)), 46, 256), pixels_short},
      {"old header declaring 65535 square", old_header, too_large},
      {"no signature", with16(ok, 0, 0x4D42 + 1), unsupported_kind},
      {"file header only", cut(ok, 14), header_short},
      {"empty", {}, header_short},
  };
  for (const Case& c : cases) {
    bitmap32 image;
    image.width = 99;
    const image_result r = decode_bmp32(c.file.data(), c.file.size(), image);
    EXPECT_FALSE(r.ok) << c.name;
    EXPECT_EQ(r.reason, c.reason) << c.name;
    EXPECT_EQ(image.width, 99) << c.name;
    EXPECT_TRUE(image.pixels.empty()) << c.name;
  }
  // The unedited base files decode, so each refusal above comes from the one field that case
  // changed.
  bitmap32 image;
  EXPECT_TRUE(decode_bmp32(ok.data(), ok.size(), image).ok);
  EXPECT_TRUE(decode_bmp32(ok8.data(), ok8.size(), image).ok);
  // A null pointer with length 0 is refused like an empty file.
  EXPECT_EQ(decode_bmp32(nullptr, 0, image).reason, image_fault::header_short);
}

TEST(load_bmp32_file, RefusesAMissingFile) {
  bitmap32 image;
  // A missing path gives cannot_open here too.
  EXPECT_EQ(load_bmp32_file("no\\such\\file.bmp", image).reason, image_fault::cannot_open);
}
