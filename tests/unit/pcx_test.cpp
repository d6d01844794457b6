// The PCX decoder on files written here: sizes, run pairs, palette bytes, short data; POWER2
// and SWAPRGB.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include <palvento/Palvento.h>
#include "fixtures/image_files.h"

using namespace Palvento;
using fixtures::Bytes;

namespace {

// Palette entry i is (i, 255 - i, i ^ 0x5A).
Bytes pcx(int xmin, int ymin, int xmax, int ymax, const Bytes& data) {
  return fixtures::pcx_edges(xmin, ymin, xmax, ymax, data, [](int i) {
    return std::array<uint8_t, 3>{uint8_t(i), uint8_t(255 - i), uint8_t(i ^ 0x5A)};
  });
}

Bytes entry(int i) { return {uint8_t(i), uint8_t(255 - i), uint8_t(i ^ 0x5A), 48}; }

// Pixel i as its palette index, -1 for a pixel left zero, -2 for a colour of no entry.
int index_at(const pcx_image& image, size_t i) {
  Bytes px(image.pixels.get() + 4 * i, image.pixels.get() + 4 * i + 4);
  if (px == Bytes{0, 0, 0, 0}) return -1;
  for (int e = 0; e < 256; ++e)
    if (px == entry(e)) return e;
  return -2;
}

// The decoded pixels as palette indices.
std::vector<int> indices(const pcx_image& image) {
  std::vector<int> out;
  for (LONGINT i = 0; i < image.width * image.height; ++i) out.push_back(index_at(image, static_cast<size_t>(i)));
  return out;
}

// The palette indices of a few pixels.
std::vector<int> indices_at(const pcx_image& image, std::initializer_list<size_t> at) {
  std::vector<int> out;
  for (size_t i : at) out.push_back(index_at(image, i));
  return out;
}

}  // namespace

TEST(LOADPCX, AcceptsOnlyPowerOfTwoSides) {
  struct Case {
    int xmin, ymin, xmax, ymax;
    bool accepted;
  } cases[] = {
      {0, 0, 3, 1, true},     // 4 x 2
      {0, 0, 2, 1, false},    // 3 x 2
      {0, 0, 3, 5, false},    // 4 x 6
      {1, 0, 0, 3, false},    // 0 x 4
      {0, 0, 0, 0, true},     // 1 x 1
      {10, 20, 17, 23, true}, // 8 x 4 away from the origin
      {5, 0, 0, 3, false},    // negative width
  };
  for (const Case& c : cases) {
    Bytes file = pcx(c.xmin, c.ymin, c.xmax, c.ymax, Bytes(64, 1));
    pcx_image image;
    const image_result r = decode_pcx(file.data(), file.size(), image);
    EXPECT_EQ(r.ok, c.accepted) << c.xmax << "x" << c.ymax;
    EXPECT_EQ(r.reason, c.accepted ? image_fault::none : image_fault::not_power_of_two) << c.xmax << "x" << c.ymax;
    EXPECT_EQ(image.pixels != nullptr, c.accepted);
    if (c.accepted) {
      EXPECT_EQ(image.width, c.xmax + 1 - c.xmin);
      EXPECT_EQ(image.height, c.ymax + 1 - c.ymin);
    }
  }
}

// The 16-bit edges can declare 65536 x 65536 pixels in a file of under a kilobyte (a fuzzing
// find): images above 8192 x 8192 pixels are refused before any buffer is obtained.
TEST(LOADPCX, RefusesImagesAboveTheSizeLimit) {
  struct Case {
    int xmax, ymax;
    bool accepted;
  } cases[] = {
      {0xFFFF, 0xFFFF, false},  // 65536 x 65536, the fuzzing input's header
      {8191, 16383, false},     // one doubling past the limit
      {65535, 1023, true},      // exactly 8192 x 8192 pixels, in another shape
  };
  for (const Case& c : cases) {
    Bytes file = pcx(0, 0, c.xmax, c.ymax, {0xC2, 0x07});
    pcx_image image;
    const image_result r = decode_pcx(file.data(), file.size(), image);
    EXPECT_EQ(r.ok, c.accepted) << c.xmax << "x" << c.ymax;
    EXPECT_EQ(r.reason, c.accepted ? image_fault::none : image_fault::too_large) << c.xmax << "x" << c.ymax;
    // The refusal names the size the header declared.
    EXPECT_EQ(r.width, uint64_t(c.xmax) + 1);
    EXPECT_EQ(r.height, uint64_t(c.ymax) + 1);
    EXPECT_EQ(image.pixels != nullptr, c.accepted);
    if (c.accepted) {
      EXPECT_EQ(indices_at(image, {0, 1, 2, 65535}), (std::vector<int>{7, 7, -1, -1}));
    }
  }
}

TEST(LOADPCX, DecodesRunPairsThroughThePalette) {
  struct Case {
    Bytes data;
    std::vector<int> expected;  // 4 x 2 image, top row first
  } cases[] = {
      {{0xC3, 0x05}, {5, 5, 5, -1, -1, -1, -1, -1}},
      {{0x05}, {5, -1, -1, -1, -1, -1, -1, -1}},
      {{0xC0, 0x05, 0x07}, {7, -1, -1, -1, -1, -1, -1, -1}},
      {{0xC1, 0xC5, 0xC1, 0xFF, 0x00}, {0xC5, 0xFF, 0, -1, -1, -1, -1, -1}},
      {{0x01, 0xC5, 0x02, 0x03, 0xC2, 0x04}, {1, 2, 2, 2, 2, 2, 3, 4}},
      // Pixels beyond width x height are not stored, and the data after them is not read.
      {{0xFF, 0x09, 0xC7}, {9, 9, 9, 9, 9, 9, 9, 9}},
      // A run pair cut off by the end of the data ends the decoding; the palette marker that
      // follows is not taken as its index.
      {{0x01, 0xC4}, {1, -1, -1, -1, -1, -1, -1, -1}},
  };
  for (const Case& c : cases) {
    Bytes file = pcx(0, 0, 3, 1, c.data);
    pcx_image image;
    ASSERT_TRUE(decode_pcx(file.data(), file.size(), image).ok);
    EXPECT_EQ(indices(image), c.expected);
  }
}

TEST(LOADPCX, StoresPaletteColourAndFourthByte48) {
  Bytes file = pcx(0, 0, 0, 0, {0xC1, 0xD0});
  pcx_image image;
  ASSERT_TRUE(decode_pcx(file.data(), file.size(), image).ok);
  EXPECT_EQ(Bytes(image.pixels.get(), image.pixels.get() + 4), (Bytes{0xD0, 0x2F, 0xD0 ^ 0x5A, 48}));
}

TEST(LOADPCX, FileWithoutRoomForHeaderAndPaletteIsRefused) {
  Bytes file = pcx(0, 0, 0, 0, {});
  ASSERT_EQ(file.size(), 897u);
  pcx_image image;
  EXPECT_TRUE(decode_pcx(file.data(), file.size(), image).ok);  // no data: the pixel stays zero
  EXPECT_EQ(indices(image), (std::vector<int>{-1}));
  for (size_t size : {size_t{896}, size_t{0}}) {
    pcx_image refused;
    const image_result r = decode_pcx(file.data(), size, refused);
    EXPECT_FALSE(r.ok) << size;
    EXPECT_EQ(r.reason, image_fault::frame_short) << size;
    EXPECT_EQ(refused.pixels, nullptr) << size;
  }
}

TEST(POWER2, OneAndDoublingsOnly) {
  for (LONGINT n : {1, 2, 4, 8, 1024, 32768, 65536, 1 << 30}) EXPECT_TRUE(POWER2(n)) << n;
  for (LONGINT n : {0, -1, -2, -4, 3, 5, 6, 12, 65535, 65537}) EXPECT_FALSE(POWER2(n)) << n;
}

TEST(SWAPRGB, SwapsFirstAndThirdByteOfEachPixel) {
  Bytes b = {1, 2, 3, 4, 5, 6, 7};
  SWAPRGB(b.data(), 2);
  EXPECT_EQ(b, (Bytes{3, 2, 1, 6, 5, 4, 7}));
  SWAPRGB(b.data(), 0);
  EXPECT_EQ(b, (Bytes{3, 2, 1, 6, 5, 4, 7}));
  // Every count around the 4-pixel steps of the fast swap; the byte after the last pixel stays.
  for (LONGINT size = 1; size <= 40; ++size) {
    Bytes data, expected;
    for (LONGINT i = 0; i < 3 * size + 1; ++i) data.push_back(uint8_t(5 * i + size));
    expected = data;
    for (LONGINT p = 0; p < size; ++p) std::swap(expected[3 * p], expected[3 * p + 2]);
    SWAPRGB(data.data(), size);
    EXPECT_EQ(data, expected) << size;
  }
}
