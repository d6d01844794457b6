// The TGA reader on fixtures written here: decoded bytes, reader state, every refusal's reason
// from the bytes, and its message with caption from the file, one box per failed image.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <palvento/Palvento.h>
#include <palvento/image/bmp.h>
#include "fixtures/image_files.h"
#include "support/message_boxes.h"
#include "support/temp_files.h"

using namespace Palvento;
using fixtures::Bytes;

namespace {

constexpr LONGWORD RGB = 0x1907, RGBA = 0x1908;

using fixtures::cut;
using fixtures::tga;

// Four B, G, R pixels and the R, G, B bytes they decode to.
const Bytes BGR4 = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
const Bytes RGB4 = {3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10};

Bytes image_of(const TGATEXTURE& t) { return Bytes(t.IMAGEDATA, t.IMAGEDATA + t.WIDTH * t.HEIGHT * t.BPP / 8); }

// Decodes and expects success without any box; returns the pixel bytes.
Bytes decode_ok(const Bytes& file, TGATEXTURE& t) {
  testsupport::MessageBoxRecorder boxes;
  EXPECT_TRUE(decode_tga(t, file.data(), file.size()).ok);
  EXPECT_TRUE(boxes.boxes.empty());
  Bytes pixels = image_of(t);
  free_image_data(t);
  return pixels;
}

}  // namespace

TEST(LOADTGA, Type2TwentyFourBitBecomesRgbInFileRowOrder) {
  TGATEXTURE t{};
  t.TEXID = 9;
  EXPECT_EQ(decode_ok(tga(2, 2, 2, 24, BGR4), t), RGB4);
  EXPECT_EQ(t.BPP, 24u);
  EXPECT_EQ(t.WIDTH, 2u);
  EXPECT_EQ(t.HEIGHT, 2u);
  EXPECT_EQ(t.TYP, RGB);
  EXPECT_EQ(t.TEXID, 9u);  // the texture name is the uploader's, never the reader's
  EXPECT_EQ(TGA.BYTESPERPIXEL, 3u);
  EXPECT_EQ(TGA.IMAGESIZE, 12u);
  EXPECT_EQ(FTGA.data, nullptr);  // closed after success
}

TEST(LOADTGA, Type2ThirtyTwoBitKeepsAlpha) {
  TGATEXTURE t{};
  Bytes pixels = decode_ok(tga(2, 2, 1, 32, {10, 20, 30, 40, 50, 60, 70, 80}), t);
  EXPECT_EQ(pixels, (Bytes{30, 20, 10, 40, 70, 60, 50, 80}));
  EXPECT_EQ(t.TYP, RGBA);
  EXPECT_EQ(t.BPP, 32u);
}

TEST(LOADTGA, DescriptorByteDoesNotChangeRowOrder) {
  TGATEXTURE t{};
  for (uint8_t descriptor : {0x00, 0x20, 0x10, 0x28})
    EXPECT_EQ(decode_ok(tga(2, 2, 2, 24, BGR4, descriptor), t), RGB4) << int(descriptor);
}

TEST(LOADTGA, RunPacketFillsWholeImage) {
  TGATEXTURE t{};
  Bytes pixels = decode_ok(tga(10, 16, 8, 24, {0xFF, 0x11, 0x22, 0x33}), t);
  ASSERT_EQ(pixels.size(), 128u * 3);
  for (size_t i = 0; i < pixels.size(); i += 3) ASSERT_EQ(Bytes(&pixels[i], &pixels[i] + 3), (Bytes{0x33, 0x22, 0x11}));
}

TEST(LOADTGA, RawPacketDecodesLikeType2) {
  TGATEXTURE t{};
  Bytes raw = {0x03};
  raw.insert(raw.end(), BGR4.begin(), BGR4.end());
  EXPECT_EQ(decode_ok(tga(10, 2, 2, 24, raw), t), decode_ok(tga(2, 2, 2, 24, BGR4), t));
  Bytes bgra = {1, 2, 3, 4, 5, 6, 7, 8};
  Bytes raw32 = {0x01};
  raw32.insert(raw32.end(), bgra.begin(), bgra.end());
  EXPECT_EQ(decode_ok(tga(10, 1, 2, 32, raw32), t), decode_ok(tga(2, 1, 2, 32, bgra), t));
}

TEST(LOADTGA, MixedPacketsAcrossRowsAndTrailingBytesUnread) {
  TGATEXTURE t{};
  // 3 x 2, 32 bits: raw of 2, run of 3, raw of 1; then a packet that would be one too many.
  Bytes body = {0x01, 1, 2, 3, 4, 5, 6, 7, 8, 0x82, 9, 10, 11, 12, 0x00, 13, 14, 15, 16, 0xFF, 0, 0, 0, 0};
  Bytes expected = {3, 2, 1, 4, 7, 6, 5, 8, 11, 10, 9, 12, 11, 10, 9, 12, 11, 10, 9, 12, 15, 14, 13, 16};
  EXPECT_EQ(decode_ok(tga(10, 3, 2, 32, body), t), expected);
}

TEST(LOADTGA, EveryImageLengthSwapsEveryPixel) {
  // Lengths around the 4-pixel steps of the fast copy, in both packet kinds and depths.
  TGATEXTURE t{};
  for (uint8_t bpp : {24, 32}) {
    const size_t n = bpp / 8;
    for (uint16_t width = 1; width <= 70; ++width) {
      Bytes stored, expected;
      for (size_t i = 0; i < width * n; ++i) stored.push_back(uint8_t(i * 37 + width));
      for (size_t p = 0; p < width; ++p) {
        expected.insert(expected.end(), {stored[n * p + 2], stored[n * p + 1], stored[n * p]});
        if (n == 4) expected.push_back(stored[n * p + 3]);
      }
      EXPECT_EQ(decode_ok(tga(2, width, 1, bpp, stored), t), expected) << width;
      Bytes raw = {uint8_t(width - 1)};
      raw.insert(raw.end(), stored.begin(), stored.end());
      EXPECT_EQ(decode_ok(tga(10, width, 1, bpp, raw), t), expected) << width;
    }
  }
}

struct FailureCase {
  const char* name;
  Bytes file;
  image_fault reason;
  const char* text;
  const char* caption;
};

TEST(LOADTGA, EachFailureHasItsReasonAndShowsOneBoxAndLeavesTheRecord) {
  using enum image_fault;
  Bytes short2 = cut(tga(2, 2, 2, 24, BGR4), 29);
  Bytes header12 = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  const FailureCase cases[] = {
      {"ten bytes", Bytes(10, 0), header_short, "Could not read file header", "ERROR"},
      {"empty", {}, header_short, "Could not read file header", "ERROR"},
      {"identification field", [] { Bytes b = tga(2, 2, 2, 24, BGR4); b[0] = 1; return b; }(),
       unsupported_kind, "TGA file be type 2 or type 10", "Invalid Image"},
      {"colour map", [] { Bytes b = tga(2, 2, 2, 24, BGR4); b[1] = 1; return b; }(),
       unsupported_kind, "TGA file be type 2 or type 10", "Invalid Image"},
      {"grey-scale type 3", tga(3, 2, 2, 8, {1, 2, 3, 4}), unsupported_kind, "TGA file be type 2 or type 10", "Invalid Image"},
      {"colour-mapped type 1", tga(1, 2, 2, 8, {1, 2, 3, 4}), unsupported_kind, "TGA file be type 2 or type 10", "Invalid Image"},
      {"x origin", [] { Bytes b = tga(2, 2, 2, 24, BGR4); b[8] = 1; return b; }(),
       unsupported_kind, "TGA file be type 2 or type 10", "Invalid Image"},
      {"twelve header bytes", header12, info_short, "Could not read info header", "ERROR"},
      {"five info bytes", cut(tga(10, 2, 2, 24, {}), 17), info_short, "Could not read info header", "ERROR"},
      {"16-bit", tga(2, 2, 2, 16, Bytes(8, 0)), invalid_size, "Invalid texture information", "ERROR"},
      {"width 0", tga(2, 0, 2, 24, BGR4), invalid_size, "Invalid texture information", "ERROR"},
      {"height 0", tga(10, 2, 0, 32, BGR4), invalid_size, "Invalid texture information", "ERROR"},
      {"type 2 one byte short", short2, pixels_short, "Could not read image data", "ERROR"},
      {"type 2 beyond the cap", tga(2, 65535, 65535, 32, BGR4), too_large,
       "image too large: 65535 x 65535 pixels (at most 8192 x 8192, 67108864 pixels and 268435456 bytes)", "ERROR"},
      {"type 10 beyond the cap", tga(10, 16384, 16384, 24, {0xFF, 1, 2, 3}), too_large,
       "image too large: 16384 x 16384 pixels (at most 8192 x 8192, 67108864 pixels and 268435456 bytes)", "ERROR"},
      {"one pixel over the cap", tga(2, 8193, 8192, 24, BGR4), too_large,
       "image too large: 8193 x 8192 pixels (at most 8192 x 8192, 67108864 pixels and 268435456 bytes)", "ERROR"},
      {"type 2 at the cap, short", tga(2, 8192, 8192, 32, BGR4), pixels_short, "Could not read image data", "ERROR"},
      {"type 10 at the cap, short", tga(10, 8192, 8192, 32, {0xFF, 1, 2, 3, 4}), rle_header_short, "Could not read RLE header", "ERROR"},
      {"no packet", tga(10, 2, 2, 24, {}), rle_header_short, "Could not read RLE header", "ERROR"},
      {"packets end early", tga(10, 2, 2, 24, {0x82, 1, 2, 3}), rle_header_short, "Could not read RLE header", "ERROR"},
      {"raw pixel short", tga(10, 2, 2, 24, {0x03, 1, 2, 3, 4, 5}), pixels_short, "Could not read image data", "ERROR"},
      {"run colour short", tga(10, 2, 2, 32, {0x83, 1, 2, 3}), rle_colour_short, "Could not read from file", "ERROR"},
      {"run of 5 over 4", tga(10, 2, 2, 24, {0x84, 1, 2, 3}), too_many_pixels, "Too many pixels read", "ERROR"},
      {"raw of 5 over 4", tga(10, 2, 2, 24, {0x04, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}),
       too_many_pixels, "Too many pixels read", "ERROR"},
      // The fifth pixel is read before it would be stored: the short read is the fault.
      {"raw over 4 and short", tga(10, 2, 2, 24, {0x04, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}),
       pixels_short, "Could not read image data", "ERROR"},
  };
  testsupport::TempDir dir;
  for (const FailureCase& c : cases) {
    const Bytes& file = c.file;
    TGATEXTURE t{};
    BYTE sentinel = 0;
    t.IMAGEDATA = &sentinel;
    t.TEXID = 5;
    t.WIDTH = 7;
    testsupport::MessageBoxRecorder boxes;
    // The decoder on bytes gives the reason and shows nothing.
    const image_result r = decode_tga(t, file.data(), file.size());
    EXPECT_FALSE(r.ok) << c.name;
    EXPECT_EQ(r.reason, c.reason) << c.name;
    EXPECT_TRUE(boxes.boxes.empty()) << c.name;
    EXPECT_EQ(FTGA.data, nullptr) << c.name;
    // LOADTGA shows it as its message box.
    const std::string name = dir.write("failure.tga", std::string(file.begin(), file.end()));
    EXPECT_FALSE(LOADTGA(t, name)) << c.name;
    ASSERT_EQ(boxes.boxes.size(), 1u) << c.name;
    EXPECT_EQ(boxes.boxes[0].text, c.text) << c.name;
    EXPECT_EQ(boxes.boxes[0].caption, c.caption) << c.name;
    EXPECT_EQ(boxes.boxes[0].style, platform::MB_OK) << c.name;
    EXPECT_EQ(t.IMAGEDATA, &sentinel) << c.name;
    EXPECT_EQ(t.TEXID, 5u) << c.name;
    EXPECT_EQ(t.WIDTH, 7u) << c.name;
    EXPECT_EQ(FTGA.data, nullptr) << c.name;
  }
}

TEST(LOADTGA, EveryTruncationFailsWithExactlyOneBox) {
  // A type-10 file of raw and run packets, and the type-2 file of the same image.
  Bytes body = {0x01, 1, 2, 3, 4, 5, 6, 0x81, 7, 8, 9, 0x80, 10, 11, 12};
  Bytes files[] = {tga(10, 5, 1, 24, body), tga(2, 5, 1, 24, Bytes(15, 7))};
  testsupport::TempDir dir;
  for (const Bytes& full : files) {
    for (size_t n = 0; n <= full.size(); ++n) {
      Bytes part = cut(full, n);
      TGATEXTURE t{};
      testsupport::MessageBoxRecorder boxes;
      const image_result r = decode_tga(t, part.data(), part.size());
      EXPECT_EQ(r.ok, n == full.size()) << n;
      EXPECT_EQ(r.ok, r.reason == image_fault::none) << n;
      if (r.ok) free_image_data(t);
      const bool ok = LOADTGA(t, dir.write("cut.tga", std::string(part.begin(), part.end())));
      EXPECT_EQ(ok, n == full.size()) << n;
      EXPECT_EQ(boxes.boxes.size(), ok ? 0u : 1u) << n;
      if (ok) free_image_data(t);
    }
  }
}

TEST(LOADTGA, ReadsFilesByNameAndReportsMissingOnes) {
  testsupport::TempDir dir;
  Bytes file = tga(2, 2, 2, 24, BGR4);
  const std::string name = dir.write("a.tga", std::string(file.begin(), file.end()));

  TGATEXTURE t{};
  {
    testsupport::MessageBoxRecorder boxes;
    ASSERT_TRUE(LOADTGA(t, name));
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(image_of(t), RGB4);
    free_image_data(t);
  }
  for (const std::string& missing : {dir.path + "/none.tga", dir.path}) {
    testsupport::MessageBoxRecorder boxes;
    EXPECT_FALSE(LOADTGA(t, missing));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Could not open texture file");
    EXPECT_EQ(boxes.boxes[0].caption, "ERROR");
  }
}

// One cap for every reader: the same declared size is refused by TGA (both types), BMP (as a
// texture and widened) and PCX alike, from the header, with the size it declared.
TEST(ImageSizeCap, TheSameForEveryReader) {
  using enum image_fault;
  struct Case {
    uint32_t width, height;
    image_fault expected;
  };
  // The cap is on pixels and bytes, in any shape: 16384 x 4096 is exactly at it.
  const Case cases[] = {{16384, 16384, too_large}, {16384, 4096, none}, {8192, 8192, none}, {8192, 16384, too_large}};
  for (const Case& c : cases) {
    // What each reader says of a header declaring that size, when the bytes after it are missing.
    TGATEXTURE t{};
    const image_result raw = decode_tga(t, tga(2, uint16_t(c.width), uint16_t(c.height), 32, {}).data(), 18);
    const image_result rle = decode_tga(t, tga(10, uint16_t(c.width), uint16_t(c.height), 24, {}).data(), 18);
    Bytes bmp(54, 0);
    bmp[0] = 'B', bmp[1] = 'M', bmp[10] = 54, bmp[14] = 40, bmp[26] = 1, bmp[28] = 24;
    for (int i = 0; i < 4; ++i) bmp[18 + i] = uint8_t(c.width >> (8 * i)), bmp[22 + i] = uint8_t(c.height >> (8 * i));
    platform::bitmap_rows rows;
    platform::bitmap32 wide;
    const image_result bmp24 = platform::read_bmp(bmp.data(), bmp.size(), rows);
    const image_result bmp32 = platform::decode_bmp32(bmp.data(), bmp.size(), wide);
    Bytes pcx(PCX_FRAME_SIZE, 0);
    pcx[0] = 10, pcx[3] = 8;
    const uint32_t xmax = c.width - 1, ymax = c.height - 1;
    pcx[8] = uint8_t(xmax), pcx[9] = uint8_t(xmax >> 8), pcx[10] = uint8_t(ymax), pcx[11] = uint8_t(ymax >> 8);
    pcx_image p;
    // PCX fills missing data with black, so an image within the cap is asked of its header alone
    // (a decode would make its 256 MiB).
    LONGINT pcx_width = 0, pcx_height = 0;
    const image_result pcx_result = c.width > 65536 || c.height > 65536 ? image_refused(too_large, c.width, c.height)
                                    : c.expected == too_large ? decode_pcx(pcx.data(), pcx.size(), p)
                                                              : pcx_image_size(pcx.data(), pcx_width, pcx_height);
    for (const image_result& r : {raw, rle, bmp24, bmp32, pcx_result}) {
      if (c.expected == too_large) {
        EXPECT_FALSE(r.ok) << c.width << "x" << c.height;
        EXPECT_EQ(r.reason, too_large) << c.width << "x" << c.height;
        EXPECT_EQ(r.width, c.width);
        EXPECT_EQ(r.height, c.height);
      } else {
        EXPECT_NE(r.reason, too_large) << c.width << "x" << c.height;
      }
    }
  }
  EXPECT_EQ(check_image_size(8192, 8192, 4), image_fault::none);
  EXPECT_EQ(check_image_size(8192, 8192, 5), image_fault::too_large);  // pixels within, bytes over
  EXPECT_EQ(check_image_size(uint64_t{1} << 31, uint64_t{1} << 31, 4), image_fault::too_large);
}
