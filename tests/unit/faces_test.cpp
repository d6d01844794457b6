// Textured triangles and quads of the model elements and their back-side twins.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <palvento/VORM_Model.h>
#include "support/unit/gl_recorder.h"

#include <GL/gl.h>

using namespace VORM_Model;
using namespace testsupport;

namespace {

struct Expected {
  double x, y, z, s, t;
};

void expect_vertices(const GlPrimitive& p, const std::vector<Expected>& want,
                     const double normal[3]) {
  ASSERT_EQ(p.vertices.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    const GlVertex& v = p.vertices[i];
    EXPECT_EQ(v.x, want[i].x);
    EXPECT_EQ(v.y, want[i].y);
    EXPECT_EQ(v.z, want[i].z);
    EXPECT_EQ(v.s, want[i].s);
    EXPECT_EQ(v.t, want[i].t);
    EXPECT_EQ(v.nx, normal[0]);
    EXPECT_EQ(v.ny, normal[1]);
    EXPECT_EQ(v.nz, normal[2]);
  }
}

// The winding normal of every face points the way its given normal does (or against it).
double winding_agreement(const GlPrimitive& p) {
  const auto faces = gl_faces(p);
  EXPECT_EQ(faces.size(), 1u);
  const auto w = winding_normal(faces.at(0));
  const GlVertex& v = faces.at(0).at(0);
  return w[0] * v.nx + w[1] * v.ny + w[2] * v.nz;
}

}  // namespace

TEST(TTRIANGOLO_, EmitsP1P3P2WithApexOverTheMiddleAndTwinNormal) {
  struct Case {
    const char* what;
    std::function<void()> emit;
    double normal[3];
  };
  const Case cases[] = {
      {"front", [] { TTRIANGOLO_(2, 0, 0, 0, 1, 0, 0, 0, 1, 0); }, {0, 0, -1}},
      {"twin", [] { TTRIANGOLO2_(2, 0, 0, 0, 1, 0, 0, 0, 1, 0); }, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto prims = record_primitives(c.emit);
    ASSERT_EQ(prims.size(), 1u);
    EXPECT_EQ(prims[0].mode, unsigned(GL_TRIANGLES));
    expect_vertices(prims[0], {{0, 0, 0, 0, 0}, {0, 1, 0, 1, 0}, {1, 0, 0, 0.5, 1}}, c.normal);
    EXPECT_EQ(gl_call_names().front(), "glBegin");
    EXPECT_EQ(gl_call_names().back(), "glEnd");
  }
  // The front emitter's normal agrees with its winding; the twin's opposes it.
  EXPECT_GT(winding_agreement(record_primitives(cases[0].emit)[0]), 0);
  EXPECT_LT(winding_agreement(record_primitives(cases[1].emit)[0]), 0);
}

TEST(TTRIANGOLO_, ApexTextureFollowsTX2AndStaysFiniteAtZero) {
  struct Case {
    float tx2;
    double apex_s;
  };
  const Case cases[] = {{1, 1}, {4, 0.25}, {-2, -0.5}, {0, 0}, {-0.0f, 0}, {1e-39f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tx2);
    for (auto emit : {TTRIANGOLO_, TTRIANGOLO2_}) {
      const auto prims = record_primitives([&] { emit(c.tx2, 0, 0, 0, 1, 0, 0, 0, 1, 0); });
      ASSERT_EQ(prims.at(0).vertices.size(), 3u);
      EXPECT_EQ(prims[0].vertices[2].s, c.apex_s);
      EXPECT_EQ(prims[0].vertices[2].t, 1);
      EXPECT_TRUE(gl_all_finite());
    }
  }
}

TEST(QUAD_, ZOrderCornersGiveAnUprightFrontFacingQuad) {
  // P1 top-left, P2 top-right, P3 bottom-left, P4 bottom-right, seen from +z.
  auto front = [] { QUAD_(-1, 1, 0, 1, 1, 0, -1, -1, 0, 1, -1, 0); };
  auto twin = [] { QUAD2_(-1, 1, 0, 1, 1, 0, -1, -1, 0, 1, -1, 0); };
  const std::vector<Expected> order = {
      {1, 1, 0, 1, 1}, {-1, 1, 0, 0, 1}, {-1, -1, 0, 0, 0}, {1, -1, 0, 1, 0}};
  const double up[3] = {0, 0, 1}, down[3] = {0, 0, -1};

  auto prims = record_primitives(front);
  ASSERT_EQ(prims.size(), 1u);
  EXPECT_EQ(prims[0].mode, unsigned(GL_QUADS));
  expect_vertices(prims[0], order, up);
  EXPECT_GT(winding_agreement(prims[0]), 0);
  for (const GlVertex& v : prims[0].vertices) {
    // Upright: s grows to the right, t upwards, once over the quad.
    EXPECT_EQ(v.s, (v.x + 1) / 2);
    EXPECT_EQ(v.t, (v.y + 1) / 2);
  }

  prims = record_primitives(twin);
  ASSERT_EQ(prims.size(), 1u);
  expect_vertices(prims[0], order, down);
  EXPECT_LT(winding_agreement(prims[0]), 0);
}

TEST(QUAD_, NormalComesFromTheFirstThreeCornersOnly) {
  // P4 off the plane of P1..P3 does not tilt the normal.
  const auto prims = record_primitives([] { QUAD_(0, 1, 0, 1, 1, 0, 0, 0, 0, 1, 0, 5); });
  const GlVertex& v = prims.at(0).vertices.at(0);
  EXPECT_EQ(v.nx, 0);
  EXPECT_EQ(v.ny, 0);
  EXPECT_EQ(v.nz, 1);
  EXPECT_EQ(gl_count("glNormal3f"), 1u);
}
