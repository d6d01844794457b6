// Every emitter whose angles or texture divide by a count or a parameter, called with that
// divisor 0: the stream stays balanced and nothing infinite or NaN reaches OpenGL.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include <palvento/VORM_Model.h>
#include "support/unit/gl_recorder.h"

using namespace Palvento;
using namespace VORM_Model;
using namespace testsupport;

TEST(Emitters, ZeroDivisorsLetNoInfiniteValueThrough) {
  struct Case {
    const char* what;
    std::function<void()> emit;
    size_t primitives;
    size_t vertices;  // in all primitives together
  };
  // An empty count gives one empty primitive and a zero ring count gives none. TOROIDE with 0
  // sides and 4 rings gives 4 empty ones, and a TX2 of 0 still draws its 3 vertices.
  const Case cases[] = {
      {"CONOTRONCO_ NUMPOINTS 0", [] { CONOTRONCO_(0, 0, 0, 0, 0, 0, 1, 1, 2, 2, 3); }, 1, 0},
      {"CONOTRONCO2_ NUMPOINTS 0", [] { CONOTRONCO2_(0, 0, 0, 0, -3, -3, 1, 1, 2, 2, 3); }, 1, 0},
      {"DISCO_ NUMPOINTS 0", [] { DISCO_(0, 0, 0, 0, 0, 0, 1, 1, 2, 2, 0); }, 1, 0},
      {"DISCO2_ NUMPOINTS 0", [] { DISCO2_(0, 0, 0, 0, -2, -2, 1, 1, 2, 2, 0); }, 1, 0},
      {"GIUTOTUBO_ NUMPOINTS 0", [] { GIUTOTUBO_(0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1); }, 1, 0},
      {"GIUTOTUBO_ DIVISION 0", [] { GIUTOTUBO_(0, 0, 0, 4, 0, 0, 0, 1, 0, 0, 1); }, 1, 0},
      {"GIUTOTUBO2_ DIVISION 0", [] { GIUTOTUBO2_(0, 0, 0, 4, 0, 0, 0, 1, 0, 0, 1); }, 1, 0},
      {"CALOTTA ND1 0", [] { CALOTTA(0, 0, 0, 2, 8, 0, 2, 0, 0); }, 0, 0},
      {"CALOTTA ND2 0", [] { CALOTTA(0, 0, 0, 2, 8, 1, 0, 0, 0); }, 0, 0},
      {"TOROIDE SIDES 0", [] { TOROIDE(0, 0, 0, 1, 3, 0, 4); }, 4, 0},
      {"TOROIDE RINGS 0", [] { TOROIDE(0, 0, 0, 1, 3, 4, 0); }, 0, 0},
      {"TOROIDE both 0", [] { TOROIDE(0, 0, 0, 1, 3, 0, 0); }, 0, 0},
      {"TTRIANGOLO_ TX2 0", [] { TTRIANGOLO_(0, 0, 0, 0, 1, 0, 0, 0, 1, 0); }, 1, 3},
      {"TTRIANGOLO2_ TX2 0", [] { TTRIANGOLO2_(0, 0, 0, 0, 1, 0, 0, 0, 1, 0); }, 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Runs emit and keeps each primitive between glBegin and glEnd with its vertices.
    const auto prims = record_primitives(c.emit);
    EXPECT_EQ(prims.size(), c.primitives);
    size_t vertices = 0;
    for (const GlPrimitive& p : prims) vertices += p.vertices.size();
    EXPECT_EQ(vertices, c.vertices);
    // Every value passed to the recorder is checked, not only vertex positions.
    EXPECT_TRUE(gl_all_finite());
    // Equal counts show that no glBegin or glPushMatrix is left open when a case draws nothing.
    EXPECT_EQ(gl_count("glBegin"), gl_count("glEnd"));
    EXPECT_EQ(gl_count("glPushMatrix"), gl_count("glPopMatrix"));
  }
}

TEST(Emitters, CountsThatOverflowStop) {
  // NUMPOINTS - FINE and -N are 32-bit operations; overflowing them is a fatal stop.
  EXPECT_THROW(DISCO_(0, 0, 0, INT_MIN, 0, 1, 1, 1, 2, 2, 0), OverflowError);
  EXPECT_THROW(CONOTRONCO_(0, 0, 0, INT_MAX, 0, -1, 1, 1, 2, 2, 3), OverflowError);
  EXPECT_THROW(GIUTOTUBO_(0, 0, 0, INT_MIN, 1, 0, 1, 1, 0, 0, 1), OverflowError);
  EXPECT_THROW(SFERA(0, 0, 0, 1, INT_MIN), OverflowError);
}
