// The capture of the builder and emitters into triangle meshes: the same triangles the recorded
// OpenGL calls assemble, the element transforms and texture matrices applied, back sides turned,
// looks from the switches, and the slot's lists left alone.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include <palvento/VORM_Model.h>
#include <palvento/capture/capture.h>
#include <palvento/render/gl_seam.h>
#include "fixtures/model_slots.h"
#include "support/unit/gl_recorder.h"

using namespace Palvento;
using namespace VORM_Model;
using namespace testsupport;

namespace {

constexpr LONGINT SLOT = 40;

using fixtures::plain_element;

TGLPRIMITIVEMODEL& fresh_slot() { return fixtures::cleared_slot(SLOT); }

std::vector<capture::vertex> all_vertices(const capture::model_mesh& m) {
  std::vector<capture::vertex> out;
  for (const auto& kind : m.kinds)
    for (const auto& b : kind) out.insert(out.end(), b.vertices.begin(), b.vertices.end());
  return out;
}

std::array<double, 3> cross_of(const capture::vertex* v) {
  double e1[3], e2[3];
  for (int k = 0; k < 3; ++k) {
    e1[k] = v[1].position[k] - v[0].position[k];
    e2[k] = v[2].position[k] - v[0].position[k];
  }
  return {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
}

double dot(const std::array<double, 3>& a, const float* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Every triangle is counter-clockwise seen from the side its vertex normals point to.
void expect_windings_follow_normals(const capture::model_mesh& m) {
  const auto v = all_vertices(m);
  ASSERT_EQ(v.size() % 3, 0u);
  for (size_t i = 0; i < v.size(); i += 3) {
    const auto face = cross_of(&v[i]);
    for (int k = 0; k < 3; ++k) EXPECT_GT(dot(face, v[i + k].normal), 0) << "triangle " << i / 3;
  }
}

struct box3 {
  double lo[3] = {1e30, 1e30, 1e30}, hi[3] = {-1e30, -1e30, -1e30};
};

box3 bounds_of(const capture::model_mesh& m) {
  box3 b;
  for (const auto& v : all_vertices(m))
    for (int k = 0; k < 3; ++k) {
      b.lo[k] = std::min<double>(b.lo[k], v.position[k]);
      b.hi[k] = std::max<double>(b.hi[k], v.position[k]);
    }
  return b;
}

TEST(capture_model, BoxElementIsTwelveOutwardTrianglesUnderItsTransform) {
  TGLPRIMITIVEMODEL& m = fresh_slot();
  plain_element(m.CUBE);
  m.CUBE.X[1] = 5;
  m.CUBE.Y[1] = -1;
  m.CUBE.Z[1] = 2;
  m.CUBE.SX[1] = 2;
  m.CUBE.SY[1] = 1;
  m.CUBE.SZ[1] = 0.5f;
  const capture::model_mesh mesh = capture::capture_model(SLOT);
  EXPECT_EQ(capture::triangle_count(mesh), 12u);
  EXPECT_EQ(mesh.kinds[2].size(), 1u);
  const box3 b = bounds_of(mesh);
  const double lo[3] = {3, -2, 1.5}, hi[3] = {7, 0, 2.5};
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(b.lo[k], lo[k], 1e-5);
    EXPECT_NEAR(b.hi[k], hi[k], 1e-5);
  }
  expect_windings_follow_normals(mesh);
  // Outward: each face's normal points away from the box's centre.
  for (const auto& v : all_vertices(mesh)) {
    const double c[3] = {5, -1, 2};
    double d = 0;
    for (int k = 0; k < 3; ++k) d += (v.position[k] - c[k]) * v.normal[k];
    EXPECT_GT(d, 0);
  }
}

// A box as wide as single precision goes: its edges (2e38) and their cross product overflow a
// float, yet every face has an area and is captured, with unit outward normals.
TEST(capture_model, ABoxAtTheEdgeOfSinglePrecisionKeepsItsTwelveTriangles) {
  TGLPRIMITIVEMODEL& m = fresh_slot();
  plain_element(m.CUBE);
  m.CUBE.SX[1] = m.CUBE.SY[1] = m.CUBE.SZ[1] = 1e38f;
  const capture::model_mesh mesh = capture::capture_model(SLOT);
  EXPECT_EQ(capture::triangle_count(mesh), 12u);
  const box3 b = bounds_of(mesh);
  for (int k = 0; k < 3; ++k) {
    EXPECT_FLOAT_EQ(static_cast<float>(b.lo[k]), -1e38f);
    EXPECT_FLOAT_EQ(static_cast<float>(b.hi[k]), 1e38f);
  }
  for (const auto& v : all_vertices(mesh)) {
    const double length = std::sqrt(double(v.normal[0]) * v.normal[0] + double(v.normal[1]) * v.normal[1] +
                                    double(v.normal[2]) * v.normal[2]);
    EXPECT_NEAR(length, 1, 1e-5);
    double outward = 0;
    for (int k = 0; k < 3; ++k) outward += double(v.position[k]) * v.normal[k];
    EXPECT_GT(outward, 0);
  }
}

// What OpenGL would draw from the recorded calls of one element with no transform: the
// recorder's faces, split the way OpenGL rasterises them.
std::vector<std::vector<GlVertex>> recorded_faces(std::function<void()> emit) {
  std::vector<std::vector<GlVertex>> out;
  for (const GlPrimitive& p : record_primitives(emit))
    for (const auto& f : gl_faces(p)) out.push_back(f);
  return out;
}

TEST(capture_model, SameTrianglesAsTheRecordedCalls) {
  TGLPRIMITIVEMODEL& m = fresh_slot();
  plain_element(m.SPHERE);
  m.SPHERE.R[1] = 2;
  m.SPHERE.N[1] = 8;
  plain_element(m.TORUS);
  m.TORUS.TUBER[1] = 1;
  m.TORUS.R[1] = 3;
  m.TORUS.SIDES[1] = 5;
  m.TORUS.RINGS[1] = 6;
  const auto faces = recorded_faces([] { emit_model_immediate(SLOT); });
  const capture::model_mesh mesh = capture::capture_model(SLOT);
  const auto v = all_vertices(mesh);
  // Each recorded face with area is one or two captured triangles with the same corners.
  size_t next = 0;
  for (const auto& f : faces) {
    std::vector<std::array<GlVertex, 3>> tris;
    for (size_t i = 1; i + 1 < f.size(); ++i) tris.push_back({f[0], f[i], f[i + 1]});
    for (const auto& t : tris) {
      const double ex = (t[1].y - t[0].y) * (t[2].z - t[0].z) - (t[1].z - t[0].z) * (t[2].y - t[0].y);
      const double ey = (t[1].z - t[0].z) * (t[2].x - t[0].x) - (t[1].x - t[0].x) * (t[2].z - t[0].z);
      const double ez = (t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[1].y - t[0].y) * (t[2].x - t[0].x);
      if (std::sqrt(ex * ex + ey * ey + ez * ez) == 0) continue;  // no area: nothing drawn
      ASSERT_LT(next + 2, v.size());
      for (int k = 0; k < 3; ++k) {
        const capture::vertex& c = v[next + k];
        EXPECT_FLOAT_EQ(c.position[0], t[k].x);
        EXPECT_FLOAT_EQ(c.position[1], t[k].y);
        EXPECT_FLOAT_EQ(c.position[2], t[k].z);
        EXPECT_FLOAT_EQ(c.texcoord[0], t[k].s);
        EXPECT_FLOAT_EQ(c.texcoord[1], t[k].t);
        const double len = std::sqrt(t[k].nx * t[k].nx + t[k].ny * t[k].ny + t[k].nz * t[k].nz);
        EXPECT_NEAR(c.normal[0], t[k].nx / len, 1e-6);
        EXPECT_NEAR(c.normal[1], t[k].ny / len, 1e-6);
        EXPECT_NEAR(c.normal[2], t[k].nz / len, 1e-6);
      }
      next += 3;
    }
  }
  EXPECT_EQ(next, v.size());
  EXPECT_GT(next, 0u);
}

TEST(capture_model, BackSidePassComesOutAsReversedTriangles) {
  TGLPRIMITIVEMODEL& m = fresh_slot();
  plain_element(m.QUAD);
  m.QUAD.SETBACKFACE[1] = 1;
  // Top-left, top-right, bottom-left, bottom-right seen from +z.
  m.QUAD.X1[1] = -1, m.QUAD.Y1[1] = 1;
  m.QUAD.X2[1] = 1, m.QUAD.Y2[1] = 1;
  m.QUAD.X3[1] = -1, m.QUAD.Y3[1] = -1;
  m.QUAD.X4[1] = 1, m.QUAD.Y4[1] = -1;
  const capture::model_mesh mesh = capture::capture_model(SLOT);
  const auto v = all_vertices(mesh);
  ASSERT_EQ(v.size(), 12u);
  for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(v[i].normal[2], 1) << i;
  for (int i = 6; i < 12; ++i) EXPECT_FLOAT_EQ(v[i].normal[2], -1) << i;
  expect_windings_follow_normals(mesh);
  for (const auto& b : mesh.kinds[1]) EXPECT_FALSE(b.state.double_sided);
}

TEST(capture_model, LooksFollowTheSwitches) {
  TGLPRIMITIVEMODEL& m = fresh_slot();
  // Three boxes: plain, blended, sprite; then a two-sided cap.
  m.CUBE.COUNT = 3;
  for (int i = 1; i <= 3; ++i) {
    m.CUBE.SX[i] = m.CUBE.SY[i] = m.CUBE.SZ[i] = 1;
    m.CUBE.TSX[i] = m.CUBE.TSY[i] = 1;
  }
  m.CUBE.SETBLEND[2] = 1;
  m.CUBE.SETSPRITE[3] = 1;
  plain_element(m.SEMISPHERE);
  m.SEMISPHERE.R[1] = 1;
  m.SEMISPHERE.N[1] = 8;
  m.SEMISPHERE.ND1[1] = 1;
  m.SEMISPHERE.ND2[1] = 4;
  m.SEMISPHERE.SETBACKFACE[1] = 1;
  const capture::model_mesh mesh = capture::capture_model(SLOT);
  const auto& boxes = mesh.kinds[2];
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].state, capture::look{});
  EXPECT_TRUE(boxes[1].state.blend);
  EXPECT_EQ(boxes[1].state.blend_src, GLenum(GL_SRC_ALPHA));
  EXPECT_EQ(boxes[1].state.blend_dst, GLenum(GL_ONE));
  EXPECT_FALSE(boxes[1].state.alpha_test);
  EXPECT_TRUE(boxes[2].state.alpha_test);
  EXPECT_EQ(boxes[2].state.alpha_func, GLenum(GL_GREATER));
  EXPECT_FLOAT_EQ(boxes[2].state.alpha_ref, 0.4f);
  EXPECT_FALSE(boxes[2].state.blend);
  ASSERT_EQ(mesh.kinds[5].size(), 1u);
  EXPECT_TRUE(mesh.kinds[5][0].state.double_sided);
  // Merged by look: plain (box 1 only), blend, sprite, two-sided.
  EXPECT_EQ(capture::merged(mesh).size(), 4u);
}

TEST(capture_model, TextureCoordinatesGoThroughTheElementTextureMatrix) {
  TGLPRIMITIVEMODEL& m = fresh_slot();
  plain_element(m.QUAD);
  m.QUAD.X1[1] = -1, m.QUAD.Y1[1] = 1;
  m.QUAD.X2[1] = 1, m.QUAD.Y2[1] = 1;
  m.QUAD.X3[1] = -1, m.QUAD.Y3[1] = -1;
  m.QUAD.X4[1] = 1, m.QUAD.Y4[1] = -1;
  m.QUAD.TSX[1] = 2, m.QUAD.TSY[1] = 3;
  m.QUAD.TR[1] = 90;
  m.QUAD.TX[1] = 0.5f, m.QUAD.TY[1] = 0.25f;
  const auto v = all_vertices(capture::capture_model(SLOT));
  ASSERT_EQ(v.size(), 6u);
  for (const auto& c : v) {
    // Given (s, t) at the corner: P1 (0, 1), P2 (1, 1), P3 (0, 0), P4 (1, 0).
    const double s = c.position[0] > 0 ? 1 : 0, t = c.position[1] > 0 ? 1 : 0;
    // Scaled, turned by 90 degrees, shifted.
    EXPECT_NEAR(c.texcoord[0], 0.5 - 3 * t, 1e-6);
    EXPECT_NEAR(c.texcoord[1], 0.25 + 2 * s, 1e-6);
  }
}

TEST(capture_model, TubesStandAlongYThenTurnWithTheElement) {
  TGLPRIMITIVEMODEL& m = fresh_slot();
  plain_element(m.JOINTTUBE);
  m.JOINTTUBE.N[1] = 12;
  m.JOINTTUBE.DIVISION[1] = 1;
  m.JOINTTUBE.R[1] = 1;
  m.JOINTTUBE.H[1] = 4;
  m.JOINTTUBE.Y[1] = 10;
  const box3 b = bounds_of(capture::capture_model(SLOT));
  EXPECT_NEAR(b.lo[1], 10, 1e-5);
  EXPECT_NEAR(b.hi[1], 14, 1e-5);
  EXPECT_NEAR(b.hi[0] - b.lo[0], 2, 1e-5);
  // RX = 90 before the tube turn: the tube then runs along +z from the element's origin.
  m.JOINTTUBE.RX[1] = 90;
  const box3 t = bounds_of(capture::capture_model(SLOT));
  EXPECT_NEAR(t.lo[2], 0, 1e-5);
  EXPECT_NEAR(t.hi[2], 4, 1e-5);
  EXPECT_NEAR(t.lo[1], 9, 1e-5);
  EXPECT_NEAR(t.hi[1], 11, 1e-5);
}

TEST(capture_model, NormalsStayPerpendicularUnderUnevenScale) {
  TGLPRIMITIVEMODEL& m = fresh_slot();
  plain_element(m.CUBE);
  m.CUBE.SX[1] = 3;
  m.CUBE.SY[1] = 1;
  m.CUBE.SZ[1] = 0.25f;
  m.CUBE.RZ[1] = 30;
  m.CUBE.RX[1] = 20;
  const auto v = all_vertices(capture::capture_model(SLOT));
  ASSERT_EQ(v.size(), 36u);
  for (size_t i = 0; i < v.size(); i += 3) {
    auto face = cross_of(&v[i]);
    const double len = std::sqrt(face[0] * face[0] + face[1] * face[1] + face[2] * face[2]);
    for (int k = 0; k < 3; ++k)
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(v[i + k].normal[c], face[c] / len, 1e-5);
  }
}

TEST(capture_model, LeavesTheSlotListsAlone) {
  TGLPRIMITIVEMODEL& m = fresh_slot();
  plain_element(m.CUBE);
  m.CUBE.SX[1] = 1;
  m.TRIANGLE.TRIANGLE = 71;
  m.CUBE.CUBE = 73;
  m.TORUS.TORUS = 78;
  capture::capture_model(SLOT);
  EXPECT_EQ(m.TRIANGLE.TRIANGLE, 71u);
  EXPECT_EQ(m.CUBE.CUBE, 73u);
  EXPECT_EQ(m.TORUS.TORUS, 78u);
  EXPECT_EQ(m.QUAD.QUAD, 0u);
}

TEST(capture_model, BadSlotStops) {
  EXPECT_THROW(capture::capture_model(151), RangeCheckError);
  EXPECT_THROW(capture::capture_model(-1), RangeCheckError);
}

// The capture takes the GL seam over while it runs and hands it back, also when the build stops:
// no call reaches the system GL (here the recorder, acting as no current context).
TEST(capture_model, TakesTheGlSeamOnlyWhileItRuns) {
  TGLPRIMITIVEMODEL& m = fresh_slot();
  plain_element(m.CUBE);
  gl_reset();
  gl_set_context_current(false);
  const capture::model_mesh mesh = capture::capture_model(SLOT);
  const GlTally tally = gl_tally();
  gl_set_context_current(true);
  EXPECT_EQ(capture::triangle_count(mesh), 12u);
  EXPECT_EQ(tally.calls, 0u);
  EXPECT_EQ(Palvento::gl, &system_gl());
  EXPECT_THROW(capture::capture_model(151), RangeCheckError);
  EXPECT_EQ(Palvento::gl, &system_gl());
  BUILDMODELVORM(SLOT);  // the system GL again
  EXPECT_EQ(gl_count("glNewList"), 8u);
}

}  // namespace
