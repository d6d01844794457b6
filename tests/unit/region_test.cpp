// Region shapes: union of rectangles, point tests, bounds and region-data buffers.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include <palvento/winsys/region.h>

using namespace Palvento::platform;

namespace {
region_shape shape(std::initializer_list<RECT> rects) { return region_from_rects(rects.begin(), rects.size()); }
}  // namespace

TEST(REGION, OverlappingAndTouchingRectanglesBecomeOneShape) {
  // Two overlapping squares and a strip touching the first on its right.
  const region_shape s = shape({{0, 0, 10, 10}, {5, 5, 15, 15}, {10, 0, 12, 5}, {3, 3, 3, 9} /* empty */});
  struct Probe {
    int x, y;
    bool inside;
  };
  for (Probe p : {Probe{0, 0, true}, Probe{9, 9, true}, Probe{14, 14, true}, Probe{11, 4, true}, Probe{12, 4, false},
                  Probe{10, 10, true}, Probe{15, 15, false}, Probe{4, 12, false}, Probe{-1, 0, false},
                  Probe{11, 5, true}, Probe{0, 10, false}})
    EXPECT_EQ(region_contains(s, p.x, p.y), p.inside) << p.x << "," << p.y;
  const RECT b = region_bounds(s);
  EXPECT_EQ(b.LEFT, 0);
  EXPECT_EQ(b.TOP, 0);
  EXPECT_EQ(b.RIGHT, 15);
  EXPECT_EQ(b.BOTTOM, 15);
  // The same pixels given differently give the same shape.
  EXPECT_EQ(s, shape({{0, 0, 12, 5}, {0, 5, 15, 10}, {5, 10, 15, 15}}));
  EXPECT_EQ(region_union(shape({{0, 0, 12, 5}}), shape({{0, 5, 15, 10}, {5, 10, 15, 15}})), s);
  EXPECT_NE(s, shape({{0, 0, 12, 5}, {0, 5, 15, 10}}));
}

TEST(REGION, RowsWithEqualSpansJoinIntoOneBand) {
  const region_shape s = shape({{2, 0, 4, 1}, {2, 1, 4, 2}, {2, 2, 4, 3}});
  ASSERT_EQ(s.BANDS.size(), 1u);
  EXPECT_EQ(s.BANDS[0].TOP, 0);
  EXPECT_EQ(s.BANDS[0].BOTTOM, 3);
  EXPECT_EQ(region_rects(s).size(), 1u);
  EXPECT_TRUE(shape({}).BANDS.empty());
  EXPECT_EQ(region_bounds(shape({})).RIGHT, 0);
}

TEST(REGION, RegionDataNeedsARectangleHeaderAndEnoughBytes) {
  std::vector<uint8_t> data(32 + 16, 0);
  auto put = [&data](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) data[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  put(0, 32);
  put(4, 1);
  put(8, 1);
  put(32, static_cast<uint32_t>(-2));
  put(36, 3);
  put(40, 4);
  put(44, 5);
  std::vector<RECT> rects;
  ASSERT_TRUE(parse_region_data(data.data(), data.size(), rects));
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0].LEFT, -2);
  EXPECT_EQ(rects[0].BOTTOM, 5);
  put(8, 2);  // a count running past the buffer
  EXPECT_FALSE(parse_region_data(data.data(), data.size(), rects));
  put(8, 1);
  put(4, 2);  // not rectangles
  EXPECT_FALSE(parse_region_data(data.data(), data.size(), rects));
  put(4, 1);
  put(0, 40);
  EXPECT_FALSE(parse_region_data(data.data(), data.size(), rects));
  EXPECT_FALSE(parse_region_data(data.data(), 31, rects));
}

// The union built band by band covers exactly the pixels of both shapes and comes out in the one
// shape those pixels have, wherever the second shape lies against the first: above, below,
// interleaved, overlapping, touching, or within one row of it.
TEST(REGION, UnionMatchesTheShapeOfAllRectangles) {
  std::mt19937 random(7);
  auto some_rects = [&random](int top, int rows, int count) {
    std::vector<RECT> rects;
    for (int k = 0; k < count; ++k) {
      const int x = static_cast<int>(random() % 40), y = top + static_cast<int>(random() % rows);
      rects.push_back({x, y, x + 1 + static_cast<int>(random() % 8), y + 1 + static_cast<int>(random() % 3)});
    }
    return rects;
  };
  struct Placement {
    int a_top, a_rows, b_top, b_rows;
  };
  const Placement placements[] = {{0, 10, 10, 10}, {10, 10, 0, 10}, {0, 20, 5, 5},  {0, 10, 9, 10},
                                  {5, 5, 0, 20},   {0, 30, 0, 30},  {0, 1, 0, 1},   {0, 10, 40, 5}};
  for (const Placement& p : placements)
    for (int round = 0; round < 20; ++round) {
      std::vector<RECT> a = some_rects(p.a_top, p.a_rows, 1 + round), b = some_rects(p.b_top, p.b_rows, 1 + round % 7);
      std::vector<RECT> all = a;
      all.insert(all.end(), b.begin(), b.end());
      const region_shape expected = region_from_rects(all.data(), all.size());
      const region_shape sa = region_from_rects(a.data(), a.size()), sb = region_from_rects(b.data(), b.size());
      EXPECT_EQ(region_union(sa, sb), expected) << p.a_top << " " << p.b_top << " round " << round;
      EXPECT_EQ(region_union(sb, sa), expected) << p.a_top << " " << p.b_top << " round " << round;
      region_shape in_place = sa;
      region_union_into(in_place, in_place);
      EXPECT_EQ(in_place, sa);
    }
  EXPECT_EQ(region_union(shape({}), shape({{1, 1, 2, 2}})), shape({{1, 1, 2, 2}}));
  EXPECT_EQ(region_union(shape({{1, 1, 2, 2}}), shape({})), shape({{1, 1, 2, 2}}));
}
