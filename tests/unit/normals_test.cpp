// FINDNORMAL, REDUCETOUNIT and LINEFREE.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <palvento/Palvento.h>
#include "support/unit/gl_recorder.h"

using namespace Palvento;
using namespace testsupport;

namespace {

struct NormalCase {
  const char* what;
  double v[9];
  double expected[3];
};

}  // namespace

TEST(FINDNORMAL, UnitNormalOfCounterClockwisePoints) {
  const NormalCase cases[] = {
      {"counter-clockwise seen from +z", {0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 0, 1}},
      {"last two swapped", {0, 0, 0, 0, 1, 0, 1, 0, 0}, {0, 0, -1}},
      {"collinear", {0, 0, 0, 1, 1, 1, 2, 2, 2}, {0, 0, 0}},
      {"coincident", {3, 3, 3, 3, 3, 3, 3, 3, 3}, {0, 0, 0}},
      {"raw product of length 6", {0, 0, 0, 2, 0, 0, 0, 3, 0}, {0, 0, 1}},
      {"in the yz plane", {0, 0, 0, 0, 5, 0, 0, 0, 7}, {1, 0, 0}},
  };
  for (const NormalCase& c : cases) {
    SCOPED_TRACE(c.what);
    // FINDNORMAL returns nothing; it writes the normal into the global FNORMAL, read here at
    // indices 1 to 3. In the "raw product of length 6" case, the differences (-2,0,0) and (2,-3,0)
    // give a cross product of (0,0,6), which must come back as (0,0,1).
    FINDNORMAL(c.v[0], c.v[1], c.v[2], c.v[3], c.v[4], c.v[5], c.v[6], c.v[7], c.v[8]);
    // Exact: the length of the raw product must not leak into the result.
    EXPECT_EQ(FNORMAL[1], c.expected[0]);
    EXPECT_EQ(FNORMAL[2], c.expected[1]);
    EXPECT_EQ(FNORMAL[3], c.expected[2]);
  }
}

TEST(FINDNORMAL, SecondNormalisationUsesTheSingleLength) {
  // A slanted face whose once-normalised vector is one unit in the last place short of
  // length 1 in double. Rounded to single precision that length is exactly 1, so the
  // second step must leave the vector as it is; dividing by the double length would not.
  const double v[9] = {0, 0, 0, 1, 0.1, 0, 0.1, 1, 1.3};
  // The exact comparisons below only hold if these differences and this product follow
  // FINDNORMAL's own arithmetic step by step.
  const double a[3] = {v[0] - v[3], v[1] - v[4], v[2] - v[5]};
  const double b[3] = {v[3] - v[6], v[4] - v[7], v[5] - v[8]};
  double n[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
  const double first = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  for (double& c : n) c /= first;
  const double again = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  // Both assertions check that the chosen points really produce the rounding case described above
  // before FINDNORMAL is judged.
  ASSERT_NE(again, 1.0) << "the case must exercise the second step";
  ASSERT_EQ(static_cast<float>(again), 1.0f);

  FINDNORMAL(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
  bool any_differs = false;
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(FNORMAL[k + 1], n[k]) << "component " << k;
    // This records whether dividing by the double length would change at least one component, so
    // an unchanged result shows the single-precision length was used.
    any_differs |= n[k] / again != n[k];
  }
  EXPECT_TRUE(any_differs) << "the double length would have changed the result";
}

TEST(FINDNORMAL, IssuesNoOpenGlCall) {
  // Calls recorded by earlier tests must be cleared, or the emptiness check would fail for
  // unrelated reasons.
  gl_reset();
  FINDNORMAL(0, 0, 0, 1, 0, 0, 0, 1, 0);
  EXPECT_TRUE(gl_calls().empty());
}

TEST(REDUCETOUNIT, ScalesInPlaceAndStopsOnShortArrays) {
  // Only the first three entries are scaled: (3,0,4) has length 5, giving 0.6 and 0.8, while 99
  // stays. A zero vector stays zero.
  std::vector<REAL> v = {3, 0, 4, 99};
  REDUCETOUNIT(v);
  EXPECT_EQ(v, (std::vector<REAL>{0.6, 0, 0.8, 99}));
  std::vector<REAL> zero = {0, 0, 0};
  REDUCETOUNIT(zero);
  EXPECT_EQ(zero, (std::vector<REAL>{0, 0, 0}));
  std::vector<REAL> short_one = {1, 2};
  try {
    REDUCETOUNIT(short_one);
    FAIL() << "no stop";
  } catch (const RangeCheckError& e) {
    EXPECT_STREQ(e.what(), "Range check error");
  }
}

TEST(LINEFREE, EmitsTexturedOrBareVertexPairs) {
  gl_reset();
  // The first four numbers are the two texture coordinate pairs, the next six are the two
  // vertices, and the flag selects texturing.
  LINEFREE(0.5f, 1, 2, 3, 1, 2, 3, 4, 5, 6, true);
  EXPECT_EQ(gl_call_names(),
            (std::vector<std::string>{"glTexCoord2f", "glVertex3f", "glTexCoord2f", "glVertex3f"}));
  EXPECT_EQ(gl_calls()[0].args, (std::vector<double>{0.5, 1}));
  EXPECT_EQ(gl_calls()[1].args, (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(gl_calls()[2].args, (std::vector<double>{2, 3}));
  EXPECT_EQ(gl_calls()[3].args, (std::vector<double>{4, 5, 6}));

  gl_reset();
  // With the flag false, the texture coordinates are dropped and only the vertices are emitted.
  LINEFREE(0.5f, 1, 2, 3, 1, 2, 3, 4, 5, 6, false);
  EXPECT_EQ(gl_call_names(), (std::vector<std::string>{"glVertex3f", "glVertex3f"}));
}
