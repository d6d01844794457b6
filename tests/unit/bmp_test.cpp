// The 24-bit BMP reader on files written here: padded rows, both row orders, refused files.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/bmp.h"

using namespace Palvento::platform;
using Bytes = std::vector<uint8_t>;

namespace {

void put32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

Bytes cut(const Bytes& b, size_t n) { return Bytes(b.begin(), b.begin() + n); }

// A BMP with a 40-byte info header and the given stored rows (already padded).
Bytes bmp(int32_t width, int32_t height, uint16_t bits, const Bytes& rows, uint32_t compression = 0) {
  Bytes b(54, 0);
  b.reserve(54 + rows.size());
  b[0] = 'B', b[1] = 'M';
  put32(b, 2, uint32_t(54 + rows.size()));
  put32(b, 10, 54);
  put32(b, 14, 40);
  put32(b, 18, uint32_t(width));
  put32(b, 22, uint32_t(height));
  b[26] = 1;
  b[28] = uint8_t(bits);
  put32(b, 30, compression);
  b.insert(b.end(), rows.begin(), rows.end());
  return b;
}

// Two rows of 5 pixels: 15 bytes each plus 1 byte of padding.
Bytes rows5x2() {
  Bytes rows;
  for (int r = 0; r < 2; ++r) {
    for (int i = 0; i < 15; ++i) rows.push_back(uint8_t(16 * r + i + 1));
    rows.push_back(0);
  }
  return rows;
}

}  // namespace

TEST(read_bmp, KeepsPaddedRowsBottomRowFirst) {
  Bytes rows = rows5x2();
  bitmap_rows image;
  ASSERT_TRUE(read_bmp(bmp(5, 2, 24, rows).data(), 54 + rows.size(), image));
  EXPECT_EQ(image.width, 5);
  EXPECT_EQ(image.height, 2);
  EXPECT_EQ(bmp_row_bytes(5), 16u);
  EXPECT_EQ(image.bits, rows);
}

TEST(read_bmp, TurnsTopDownRowsRound) {
  Bytes rows = rows5x2();
  bitmap_rows image;
  Bytes file = bmp(5, -2, 24, rows);
  ASSERT_TRUE(read_bmp(file.data(), file.size(), image));
  EXPECT_EQ(image.height, 2);
  EXPECT_EQ(Bytes(image.bits.begin(), image.bits.begin() + 16), Bytes(rows.begin() + 16, rows.end()));
  EXPECT_EQ(Bytes(image.bits.begin() + 16, image.bits.end()), Bytes(rows.begin(), rows.begin() + 16));
}

TEST(read_bmp, ReadsTheOldTwelveByteHeader) {
  Bytes file = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 26, 0, 0, 0, 12, 0, 0, 0, 1, 0, 1, 0, 1, 0, 24, 0, 7, 8, 9, 0};
  bitmap_rows image;
  ASSERT_TRUE(read_bmp(file.data(), file.size(), image));
  EXPECT_EQ(image.width, 1);
  EXPECT_EQ(image.bits, (Bytes{7, 8, 9, 0}));
}

TEST(read_bmp, RefusesWhatIsNotAWhole24BitImage) {
  Bytes rows = rows5x2();
  Bytes bad_signature = bmp(5, 2, 24, rows);
  bad_signature[0] = 'X';
  Bytes offset_beyond = bmp(5, 2, 24, rows);
  put32(offset_beyond, 10, 0xFFFFFFF0u);
  Bytes huge = bmp(0x7FFFFFFF, 0x7FFFFFFF, 24, rows);
  const Bytes cases[] = {
      bmp(5, 2, 32, Bytes(40, 1)),
      bmp(5, 2, 8, rows),
      bmp(5, 2, 24, rows, 1),
      bmp(0, 2, 24, rows),
      bmp(-5, 2, 24, rows),
      bmp(5, 0, 24, rows),
      cut(bmp(5, 2, 24, rows), 54 + 31),
      cut(bmp(5, 2, 24, rows), 30),
      bad_signature,
      offset_beyond,
      huge,
      {},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    bitmap_rows image;
    image.width = 99;
    EXPECT_FALSE(read_bmp(cases[i].data(), cases[i].size(), image)) << i;
    EXPECT_EQ(image.width, 99) << i;
    EXPECT_TRUE(image.bits.empty()) << i;
  }
}

TEST(load_bmp_file, FalseForAMissingFile) {
  bitmap_rows image;
  EXPECT_FALSE(load_bmp_file("no\\such\\file.bmp", image));
}
