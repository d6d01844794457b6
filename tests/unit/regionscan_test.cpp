// The region scan over in-memory 32-bit bitmaps: runs, the transparent colour box, the
// region-data buffer and its batches, united into one region by the flush callback.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include <palvento/winsys/region.h>
#include <palvento/image/regionscan.h>
#include <palvento/core/fatal.h>

using namespace Palvento;
using namespace Palvento::platform;

namespace {

constexpr LONGWORD MAGENTA = 16711935;

struct bgrx {
  uint8_t b, g, r, x;
};

// A 32-bit pixel array stored bottom-up, filled from a top-first description.
struct image32 {
  int width, height;
  std::vector<uint8_t> bits;
  image32(int w, int h) : width(w), height(h), bits(static_cast<size_t>(w) * h * 4) {}
  void set(int x, int y, bgrx p) { std::memcpy(&bits[(static_cast<size_t>(height - 1 - y) * width + x) * 4], &p, 4); }
};

uint32_t u32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

// Every flush as the header's count and bound, the buffer size and the filled rectangles.
struct flushed {
  uint32_t size, count;
  RECT bound;
  std::vector<RECT> rects;
};

std::vector<flushed> scan(const image32& img, LONGWORD colour, BYTE tolerance) {
  std::vector<flushed> out;
  scan_region(img.bits.data(), img.width, img.height, img.width * 4, colour, tolerance,
              [&out](const uint8_t* data, uint32_t size) {
                EXPECT_EQ(u32(data), 32u);
                EXPECT_EQ(u32(data + 4), 1u);
                EXPECT_EQ(u32(data + 12), 0u);
                flushed f{size, u32(data + 8), {}, {}};
                f.bound = {static_cast<int32_t>(u32(data + 16)), static_cast<int32_t>(u32(data + 20)),
                           static_cast<int32_t>(u32(data + 24)), static_cast<int32_t>(u32(data + 28))};
                std::vector<RECT> rects;
                EXPECT_TRUE(parse_region_data(data, size, rects));
                f.rects = rects;
                out.push_back(f);
              });
  return out;
}

bool same(const RECT& a, const RECT& b) {
  return a.LEFT == b.LEFT && a.TOP == b.TOP && a.RIGHT == b.RIGHT && a.BOTTOM == b.BOTTOM;
}

}  // namespace

TEST(BITMAPTOREGION, ThreeByTwoGivesTheTwoRuns) {
  image32 img(3, 2);
  const bgrx magenta{255, 0, 255, 0}, black{0, 0, 0, 0};
  img.set(0, 0, magenta);
  img.set(1, 0, black);
  img.set(2, 0, magenta);
  for (int x = 0; x < 3; ++x) img.set(x, 1, black);
  const std::vector<flushed> f = scan(img, MAGENTA, 1);
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].count, 2u);
  EXPECT_EQ(f[0].size, 32u + 100 * 16);  // room for ALLOC_UNIT rectangles
  EXPECT_TRUE(same(f[0].bound, RECT{0, 0, 3, 2}));
  ASSERT_EQ(f[0].rects.size(), 2u);
  EXPECT_TRUE(same(f[0].rects[0], RECT{1, 0, 2, 1}));
  EXPECT_TRUE(same(f[0].rects[1], RECT{0, 1, 3, 2}));
}

TEST(BITMAPTOREGION, ColourBoxReachesUpByToleranceClampedAt255) {
  struct Case {
    LONGWORD colour;
    BYTE tolerance;
    bgrx pixel;
    bool transparent;
  };
  const Case cases[] = {
      {MAGENTA, 1, {255, 1, 255, 0}, true},     // green 1 is inside 0..1
      {MAGENTA, 1, {255, 0, 255, 0}, true},
      {MAGENTA, 1, {255, 0, 254, 0}, false},    // red below the colour itself
      {MAGENTA, 1, {255, 2, 255, 0}, false},    // green above the tolerance
      {MAGENTA, 1, {255, 1, 255, 0x7F}, true},  // the fourth byte plays no part
      {MAGENTA, 1, {255, 0, 255, 0xFF}, true},
      {MAGENTA, 1, {0, 0, 0, 0xFF}, false},
      {MAGENTA, 0, {255, 1, 255, 0}, false},    // no tolerance: the colour alone
      {0xFAFAFA, 10, {255, 255, 255, 0}, true}, // 250 + 10 clamps at 255 rather than wrapping
      {0xFAFAFA, 10, {249, 255, 255, 0}, false},
      {0x0000FF, 0, {0, 0, 255, 0}, true},      // red is the low byte of the colour
      {0x0000FF, 0, {255, 0, 0, 0}, false},
  };
  for (const Case& c : cases) {
    image32 img(1, 1);
    img.set(0, 0, c.pixel);
    const std::vector<flushed> f = scan(img, c.colour, c.tolerance);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].count, c.transparent ? 0u : 1u)
        << "colour " << c.colour << " tolerance " << int(c.tolerance) << " pixel r" << int(c.pixel.r) << " g"
        << int(c.pixel.g) << " b" << int(c.pixel.b) << " x" << int(c.pixel.x);
  }
}

TEST(BITMAPTOREGION, MoreThan2000RunsComeInBatchesWhoseUnionIsEveryRun) {
  // 9 columns, 800 rows; a pixel is opaque unless (x + y) % 3 == 0: 3 or 4 runs per row.
  const int width = 9, height = 800;
  image32 img(width, height);
  std::vector<RECT> runs;
  for (int y = 0; y < height; ++y) {
    int start = -1;
    for (int x = 0; x <= width; ++x) {
      const bool opaque = x < width && (x + y) % 3 != 0;
      if (x < width) img.set(x, y, opaque ? bgrx{10, 20, 30, 0} : bgrx{255, 0, 255, 0});
      if (opaque && start < 0) start = x;
      if (!opaque && start >= 0) {
        runs.push_back({start, y, x, y + 1});
        start = -1;
      }
    }
  }
  ASSERT_GT(runs.size(), 2000u);
  const std::vector<flushed> f = scan(img, MAGENTA, 1);
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].count, 2000u);
  EXPECT_EQ(f[0].size, 32u + 2000 * 16);  // grown in steps of 100 up to the batch
  EXPECT_EQ(f[1].count, runs.size() - 2000);
  EXPECT_EQ(f[1].size, f[0].size);        // the buffer keeps its room after a flush
  // The bound starts afresh after a flush: it encloses the second batch only.
  EXPECT_EQ(f[0].bound.TOP, 0);
  EXPECT_TRUE(same(f[1].rects.front(), runs[2000]));
  EXPECT_EQ(f[1].bound.TOP, runs[2000].TOP);
  EXPECT_EQ(f[1].bound.BOTTOM, height);
  region_shape united;
  for (const flushed& batch : f) {
    const region_shape part = region_from_rects(batch.rects.data(), batch.count);
    united = region_union(united, part);
  }
  EXPECT_EQ(united, region_from_rects(runs.data(), runs.size()));
  EXPECT_TRUE(region_contains(united, 1, 0));
  EXPECT_FALSE(region_contains(united, 0, 0));
}

TEST(BITMAPTOREGION, BufferGrowsByAllocUnit) {
  // One row of 301 pixels alternating opaque and magenta: 151 runs, room for 200.
  image32 img(301, 1);
  for (int x = 0; x < 301; ++x) img.set(x, 0, x % 2 ? bgrx{255, 0, 255, 0} : bgrx{0, 0, 0, 0});
  const std::vector<flushed> f = scan(img, MAGENTA, 1);
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].count, 151u);
  EXPECT_EQ(f[0].size, 32u + 200 * 16);
  EXPECT_TRUE(same(f[0].rects[150], RECT{300, 0, 301, 1}));
}

TEST(BITMAPTOREGION, AllTransparentStillFlushesOnceWithNothing) {
  image32 img(4, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) img.set(x, y, {255, 1, 255, 9});
  const std::vector<flushed> f = scan(img, MAGENTA, 1);
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].count, 0u);
  EXPECT_TRUE(same(f[0].bound, RECT{2147483647, 2147483647, 0, 0}));
  EXPECT_TRUE(region_from_rects(f[0].rects.data(), f[0].rects.size()).BANDS.empty());
}

TEST(BITMAPTOREGION, TransColourAbove2147483647Stops) {
  image32 img(1, 1);
  EXPECT_EQ(scan(img, 2147483647u, 0).size(), 1u);
  try {
    scan(img, 2147483648u, 0);
    FAIL() << "no stop";
  } catch (const RangeCheckError& e) {
    EXPECT_STREQ(e.what(), "Range check error");
  }
}
