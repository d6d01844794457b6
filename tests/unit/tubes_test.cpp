// Cone frustums, ring bands and joint tubes, and their back-side twins.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include <palvento/VORM_Model.h>
#include "support/unit/gl_recorder.h"

#include <GL/gl.h>

using namespace VORM_Model;
using namespace testsupport;

namespace {

// Tolerance for most comparisons; checks after a full turn loosen it to 1e-5 because rounding
// builds up along the sweep.
constexpr double EPS = 1e-6;
constexpr double PI = std::numbers::pi;
// Degrees to radians: 11.25 * DEG is pi / 16.
constexpr double DEG = PI / 180;

// Checks position and texture coordinates s and t only; normals go through expect_normal.
void expect_vertex(const GlVertex& v, double x, double y, double z, double s, double t,
                   double eps = EPS) {
  EXPECT_NEAR(v.x, x, eps);
  EXPECT_NEAR(v.y, y, eps);
  EXPECT_NEAR(v.z, z, eps);
  EXPECT_NEAR(v.s, s, eps);
  EXPECT_NEAR(v.t, t, eps);
}

void expect_normal(const GlVertex& v, double x, double y, double z) {
  EXPECT_NEAR(v.nx, x, EPS);
  EXPECT_NEAR(v.ny, y, EPS);
  EXPECT_NEAR(v.nz, z, EPS);
}

// The single strip an emitter produced.
GlPrimitive strip(const std::function<void()>& emit) {
  const auto prims = record_primitives(emit);
  EXPECT_EQ(prims.size(), 1u);
  if (prims.empty()) return {};
  EXPECT_EQ(prims[0].mode, unsigned(GL_QUAD_STRIP));
  return prims[0];
}

// atan2 gives an angle in (-pi, pi]; callers compare angles through std::remainder over 2 pi, so a
// wrapped angle still matches.
double angle_of(const GlVertex& v) { return std::atan2(v.y, v.x); }

}  // namespace

// NUMPOINTS 4 with START 0 and FINE 0 gives steps 0 through 4, two vertices each, so 10 vertices;
// step 4 at 360 degrees repeats step 0.
TEST(DISCO_, FlatWasherFromTheInnerToTheOuterRim) {
  const GlPrimitive p = strip([] { DISCO_(0, 0, 0, 4, 0, 0, 1, 1, 2, 2, 0); });
  ASSERT_EQ(p.vertices.size(), 10u);
  expect_vertex(p.vertices[0], 1, 0, 0, 1, 0);
  expect_normal(p.vertices[0], 1, 0, 0);
  expect_vertex(p.vertices[1], 2, 0, 0, 9, 0);
  expect_normal(p.vertices[1], 2, 0, 0);
  expect_vertex(p.vertices[3], 0, 2, 0, 0, 9);
  expect_vertex(p.vertices[9], 2, 0, 0, 9, 0, 1e-5);  // closes the ring, up to rounding
  // Each normal is the vertex's own position; a flat washer with the upper rim inside faces +Z.
  for (const GlVertex& v : p.vertices) expect_normal(v, v.x, v.y, v.z);
  // A positive z winding normal means each quad runs counter-clockwise seen from +Z.
  for (const auto& face : gl_faces(p)) EXPECT_GT(winding_normal(face)[2], 0);
}

// START 1 and FINE 3 leave only step 1 (4 - 3 = 1); radius 2 at z 30 + 5 and radius 4 at z 30
// shift by the offset to (10, 22, 35) and (10, 24, 30).
TEST(DISCO_, OffsetEntersPositionsTextureAndHeight) {
  const GlPrimitive p = strip([] { DISCO_(10, 20, 30, 4, 1, 3, 1, 2, 3, 4, 5); });
  ASSERT_EQ(p.vertices.size(), 2u);  // step 1 only, at 90 degrees
  expect_vertex(p.vertices[0], 10, 22, 35, 10, 21);
  expect_vertex(p.vertices[1], 10, 24, 30, 10, 29);
}

TEST(DISCO2_, NormalsAreTakenAtTheMirroredAngle) {
  const GlPrimitive p = strip([] { DISCO2_(0, 0, 0, 4, 0, 0, 1, 1, 2, 2, 0); });
  ASSERT_EQ(p.vertices.size(), 10u);
  expect_normal(p.vertices[0], 1, 0, 0);
  expect_normal(p.vertices[1], 2, 0, 0);
  expect_normal(p.vertices[2], 0, -1, 0);
  expect_normal(p.vertices[3], 0, -2, 0);
  // With a height and a z offset the upper normal's z is H - Z and the lower one's -Z.
  const GlPrimitive q = strip([] { DISCO2_(0, 0, 1, 4, 1, 3, 1, 1, 2, 2, 0.5f); });
  ASSERT_EQ(q.vertices.size(), 2u);
  expect_normal(q.vertices[0], 0, -1, -0.5);
  expect_normal(q.vertices[1], 0, -2, -1);
}

// Here the fifth argument is DIVISION, then START and FINE. At 0 degrees top z is 2 and bottom 0;
// at 90 degrees the planes lift the top to 2.5 and drop the bottom to -0.5, s grows from 2 by the
// angle, and t equals z.
TEST(GIUTOTUBO_, FullTurnCutBySlantedPlanes) {
  const GlPrimitive p = strip([] { GIUTOTUBO_(0, 0, 0, 4, 1, 0, 0, 1, 0.5f, -0.5f, 2); });
  ASSERT_EQ(p.vertices.size(), 10u);
  expect_vertex(p.vertices[0], 1, 0, 2, 2, 2);
  expect_vertex(p.vertices[1], 1, 0, 0, 2, 0);
  expect_vertex(p.vertices[2], 0, 1, 2.5, 2 + PI / 2, 2.5);
  expect_vertex(p.vertices[3], 0, 1, -0.5, 2 + PI / 2, -0.5);
  for (const GlVertex& v : p.vertices) expect_normal(v, v.x, v.y, v.z);
  // DIVISION 1 closes the ring: the last pair lies over the first.
  EXPECT_NEAR(p.vertices[8].x, 1, EPS);
  EXPECT_NEAR(p.vertices[8].y, 0, EPS);
  // Outward facing around the whole turn.
  for (const auto& face : gl_faces(p)) {
    const auto w = winding_normal(face);
    EXPECT_GT(w[0] * face[0].x + w[1] * face[0].y, 0);
  }
}

// DIVISION 2 halves the step to pi / 4, so five steps sweep 0 to pi, ending at (-1, 0, 1) with s 1
// + pi.
TEST(GIUTOTUBO_, DivisionTwoSweepsHalfATurn) {
  const GlPrimitive p = strip([] { GIUTOTUBO_(0, 0, 0, 4, 2, 0, 0, 1, 0, 0, 1); });
  ASSERT_EQ(p.vertices.size(), 10u);  // 5 steps
  for (size_t i = 0; i < 5; ++i)
    EXPECT_NEAR(std::remainder(angle_of(p.vertices[2 * i]) - i * PI / 4, 2 * PI), 0, EPS) << i;
  expect_vertex(p.vertices[8], -1, 0, 1, 1 + PI, 1);
}

// At the mirrored angle, -90 degrees, the top z is 2 + 0.5 * (-1) = 1.5, the bottom -0.5 * (-1) =
// 0.5, and y is -1.
TEST(GIUTOTUBO2_, NormalsAreTakenAtTheMirroredAngle) {
  const GlPrimitive p = strip([] { GIUTOTUBO2_(0, 0, 0, 4, 1, 0, 0, 1, 0.5f, -0.5f, 2); });
  ASSERT_EQ(p.vertices.size(), 10u);
  expect_normal(p.vertices[0], 1, 0, 2);
  expect_normal(p.vertices[1], 1, 0, 0);
  expect_normal(p.vertices[2], 0, -1, 1.5);
  expect_normal(p.vertices[3], 0, -1, 0.5);
}

// Four vertices per step over five steps; each step spans 2 pi / 4.1, so step 4 starts at 8 pi /
// 4.1, about 1.95 pi.
TEST(CONOTRONCO_, FirstStepAndTheShortenedSegments) {
  const GlPrimitive p = strip([] { CONOTRONCO_(0, 0, 0, 4, 0, 0, 1, 1, 2, 2, 3); });
  ASSERT_EQ(p.vertices.size(), 20u);
  // top(11.25°), bottom(0°), top(56.25°), bottom(67.5°); s is twice the angle.
  expect_vertex(p.vertices[0], std::cos(11.25 * DEG), std::sin(11.25 * DEG), 3, PI / 8, 4);
  expect_vertex(p.vertices[1], 2, 0, 0, 0, 0);
  expect_vertex(p.vertices[2], std::cos(56.25 * DEG), std::sin(56.25 * DEG), 3, 5 * PI / 8, 4);
  expect_vertex(p.vertices[3], 2 * std::cos(67.5 * DEG), 2 * std::sin(67.5 * DEG), 0, 3 * PI / 4,
                0);
  // Step I starts at 2 pi I / 4.1: the last one just short of a full turn.
  for (int i = 0; i < 5; ++i) {
    const double a = 2 * PI * i / 4.1;
    EXPECT_NEAR(p.vertices[4 * i + 1].s, 2 * a, 1e-5) << i;
    EXPECT_NEAR(p.vertices[4 * i + 1].x, 2 * std::cos(a), EPS) << i;
    EXPECT_NEAR(p.vertices[4 * i + 1].y, 2 * std::sin(a), EPS) << i;
  }
  // One flat normal per step, unit length, perpendicular to the step's first edges, outward.
  EXPECT_EQ(gl_count("glNormal3f"), 5u);
  // Perpendicular to both the top-bottom edge and the top-next edge, the normal is that of the
  // step's face plane; top radius 1 against bottom radius 2 tilts it upward.
  for (int i = 0; i < 5; ++i) {
    const GlVertex &top = p.vertices[4 * i], &bottom = p.vertices[4 * i + 1],
                   &next = p.vertices[4 * i + 2];
    EXPECT_NEAR(std::hypot(top.nx, top.ny, top.nz), 1, EPS);
    EXPECT_NEAR(
        top.nx * (top.x - bottom.x) + top.ny * (top.y - bottom.y) + top.nz * (top.z - bottom.z), 0,
        1e-6);
    EXPECT_NEAR(top.nx * (next.x - top.x) + top.ny * (next.y - top.y) + top.nz * (next.z - top.z),
                0, 1e-6);
    EXPECT_GT(top.nx * bottom.x + top.ny * bottom.y, 0);
    EXPECT_GT(top.nz, 0);  // the frustum narrows upwards
  }
  for (const auto& face : gl_faces(p)) {
    const auto w = winding_normal(face);
    EXPECT_GT(w[0] * face[1].x + w[1] * face[1].y, 0);
  }
}

// START 0 and FINE 4 leave step 0 only; X 1 shifts s by 1 and Z 3 shifts t by 3 along with the
// positions.
TEST(CONOTRONCO_, OffsetEntersPositionsAndTexture) {
  const GlPrimitive p = strip([] { CONOTRONCO_(1, 2, 3, 4, 0, 4, 1, 1, 2, 2, 3); });
  ASSERT_EQ(p.vertices.size(), 4u);
  expect_vertex(p.vertices[0], 1 + std::cos(11.25 * DEG), 2 + std::sin(11.25 * DEG), 6, PI / 8 + 1,
                7);
  expect_vertex(p.vertices[1], 3, 2, 3, 1, 3);
}

// The frustum's vertex at the step angle is the second of its four, hence lower_index 1; steps 2
// and 7 are checked at indices lower_index and 5 * per_step + lower_index.
TEST(CONOTRONCO_, StartAndFineCutTheSweep) {
  // NUMPOINTS 8, START 2, FINE 1: steps 2 to 7 only.
  struct Case {
    const char* what;
    std::function<void()> emit;
    size_t per_step;
    size_t lower_index;  // index within a step of the vertex at the step's angle
    double step_angle;   // radians per step
  };
  const Case cases[] = {
      {"CONOTRONCO_", [] { CONOTRONCO_(0, 0, 0, 8, 2, 1, 1, 1, 2, 2, 3); }, 4, 1, 2 * PI / 8.1},
      {"DISCO_", [] { DISCO_(0, 0, 0, 8, 2, 1, 1, 1, 2, 2, 0); }, 2, 0, 2 * PI / 8},
      {"GIUTOTUBO_", [] { GIUTOTUBO_(0, 0, 0, 8, 1, 2, 1, 1, 0, 0, 1); }, 2, 0, 2 * PI / 8},
      {"GIUTOTUBO_ half turn", [] { GIUTOTUBO_(0, 0, 0, 8, 2, 2, 1, 1, 0, 0, 1); }, 2, 0, PI / 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const GlPrimitive p = strip(c.emit);
    ASSERT_EQ(p.vertices.size(), 6 * c.per_step);
    const GlVertex& first = p.vertices[c.lower_index];
    const GlVertex& last = p.vertices[5 * c.per_step + c.lower_index];
    EXPECT_NEAR(std::remainder(angle_of(first) - 2 * c.step_angle, 2 * PI), 0, EPS);
    EXPECT_NEAR(std::remainder(angle_of(last) - 7 * c.step_angle, 2 * PI), 0, EPS);
  }
}

// START 3 is past NUMPOINTS - FINE = 2, so no vertex is emitted, yet each emitter still pairs
// glBegin with glEnd.
TEST(CONOTRONCO_, EmptyRangeStillOpensAndClosesTheStrip) {
  gl_reset();
  CONOTRONCO_(0, 0, 0, 4, 3, 2, 1, 1, 2, 2, 3);
  DISCO_(0, 0, 0, 4, 3, 2, 1, 1, 2, 2, 0);
  GIUTOTUBO_(0, 0, 0, 4, 1, 3, 2, 1, 0, 0, 1);
  EXPECT_EQ(gl_call_names(),
            (std::vector<std::string>{"glBegin", "glEnd", "glBegin", "glEnd", "glBegin", "glEnd"}));
}

// Every twin emits the same vertices and texture coordinates in the same order.
TEST(CONOTRONCO2_, TwinsKeepVerticesAndTexture) {
  // Only the frustum twin negates normals; band and joint twins take them at the mirrored angle,
  // so for those only positions and texture are compared.
  struct Case {
    const char* what;
    std::function<void()> front, twin;
    bool negated;  // the twin's normals are exactly the front's negated
  };
  const Case cases[] = {
      {"frustum", [] { CONOTRONCO_(0.5f, 0, 1, 4, 0, 0, 1, 1, 2, 2, 3); },
       [] { CONOTRONCO2_(0.5f, 0, 1, 4, 0, 0, 1, 1, 2, 2, 3); }, true},
      {"band", [] { DISCO_(0.5f, 0, 1, 6, 0, 0, 1, 1.5f, 2, 2, 0.5f); },
       [] { DISCO2_(0.5f, 0, 1, 6, 0, 0, 1, 1.5f, 2, 2, 0.5f); }, false},
      {"joint", [] { GIUTOTUBO_(0.5f, 0, 1, 6, 1, 0, 0, 1, 0.3f, -0.2f, 2); },
       [] { GIUTOTUBO2_(0.5f, 0, 1, 6, 1, 0, 0, 1, 0.3f, -0.2f, 2); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const GlPrimitive front = strip(c.front);
    const GlPrimitive twin = strip(c.twin);
    ASSERT_EQ(front.vertices.size(), twin.vertices.size());
    ASSERT_FALSE(front.vertices.empty());
    for (size_t i = 0; i < front.vertices.size(); ++i) {
      const GlVertex &f = front.vertices[i], &t = twin.vertices[i];
      // Exact equality: the twin must compute positions and texture coordinates identically, not
      // just nearly.
      EXPECT_EQ((std::vector<double>{f.x, f.y, f.z, f.s, f.t}),
                (std::vector<double>{t.x, t.y, t.z, t.s, t.t}));
      if (c.negated) {
        EXPECT_EQ((std::vector<double>{-f.nx, -f.ny, -f.nz}),
                  (std::vector<double>{t.nx, t.ny, t.nz}));
      }
    }
  }
}
