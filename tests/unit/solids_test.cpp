// Box, sphere, cap and torus emitters against the recorded call stream.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <vector>

#include <palvento/Palvento.h>
#include "support/unit/gl_recorder.h"

#include <GL/gl.h>

using namespace Palvento;
using namespace testsupport;

namespace {

// Tolerance for positions and normals built in single precision.
constexpr double EPS = 1e-6;
constexpr double PI = std::numbers::pi;

double dot(const std::array<double, 3>& a, double x, double y, double z) {
  return a[0] * x + a[1] * y + a[2] * z;
}

// Every face of every primitive winds counter-clockwise seen from where its normals point.
void expect_winding_follows_normals(const std::vector<GlPrimitive>& prims) {
  // Faces whose winding normal is near zero are skipped; every other face's winding must point
  // within 90 degrees of the sum of its vertex normals.
  for (const GlPrimitive& p : prims)
    for (const auto& face : gl_faces(p)) {
      const auto w = winding_normal(face);
      double nx = 0, ny = 0, nz = 0;
      for (const GlVertex& v : face) nx += v.nx, ny += v.ny, nz += v.nz;
      if (std::hypot(w[0], w[1], w[2]) < 1e-9) continue;  // a sliver at a pole
      EXPECT_GT(dot(w, nx, ny, nz), 0)
          << "face at " << face[0].x << "," << face[0].y << "," << face[0].z;
    }
}

// Position and normal checks to within EPS on each axis.
void expect_near3(const GlVertex& v, double x, double y, double z) {
  EXPECT_NEAR(v.x, x, EPS);
  EXPECT_NEAR(v.y, y, EPS);
  EXPECT_NEAR(v.z, z, EPS);
}

void expect_normal3(const GlVertex& v, double x, double y, double z) {
  EXPECT_NEAR(v.nx, x, EPS);
  EXPECT_NEAR(v.ny, y, EPS);
  EXPECT_NEAR(v.nz, z, EPS);
}

}  // namespace

TEST(CUBO, SixFacesInOrderWithOutwardNormals) {
  // One GL_QUADS primitive of 6 faces by 4 corners, with one glNormal3f per face.
  const auto prims = record_primitives([] { CUBO(-1, -1, -1, 1, 1, 1, 1); });
  ASSERT_EQ(prims.size(), 1u);
  EXPECT_EQ(prims[0].mode, unsigned(GL_QUADS));
  ASSERT_EQ(prims[0].vertices.size(), 24u);
  EXPECT_EQ(gl_count("glNormal3f"), 6u);
  // Face order is +Z, -Z, +Y, -Y, +X, -X.
  const double normals[6][3] = {{0, 0, 1},  {0, 0, -1}, {0, 1, 0},
                                {0, -1, 0}, {1, 0, 0},  {-1, 0, 0}};
  for (int f = 0; f < 6; ++f) {
    SCOPED_TRACE(f);
    for (int k = 0; k < 4; ++k) {
      const GlVertex& v = prims[0].vertices[4 * f + k];
      EXPECT_EQ(v.nx, normals[f][0]);
      EXPECT_EQ(v.ny, normals[f][1]);
      EXPECT_EQ(v.nz, normals[f][2]);
      // The corner lies on the face its normal names.
      EXPECT_EQ(v.x * v.nx + v.y * v.ny + v.z * v.nz, 1);
      EXPECT_TRUE(v.s == 0 || v.s == 1);
      EXPECT_TRUE(v.t == 0 || v.t == 1);
    }
  }
  // The first face in full: (X1,Y1,Z2) (0,0); (X2,Y1,Z2) (T,0); (X2,Y2,Z2) (T,T); (X1,Y2,Z2) (0,T).
  const double first[4][5] = {
      {-1, -1, 1, 0, 0}, {1, -1, 1, 1, 0}, {1, 1, 1, 1, 1}, {-1, 1, 1, 0, 1}};
  for (int k = 0; k < 4; ++k) {
    const GlVertex& v = prims[0].vertices[k];
    EXPECT_EQ((std::vector<double>{v.x, v.y, v.z, v.s, v.t}),
              (std::vector<double>(first[k], first[k] + 5)));
  }
  expect_winding_follows_normals(prims);
}

// With TSIZE 2, s and t take only 0 and 2, and each face has two corners at each end of both.
TEST(CUBO, TextureSpanFollowsTSIZE) {
  const auto prims = record_primitives([] { CUBO(0, 0, 0, 3, 2, 1, 2); });
  ASSERT_EQ(prims.at(0).vertices.size(), 24u);
  for (int f = 0; f < 6; ++f) {
    double s_seen[2] = {0, 0}, t_seen[2] = {0, 0};
    for (int k = 0; k < 4; ++k) {
      const GlVertex& v = prims[0].vertices[4 * f + k];
      ASSERT_TRUE(v.s == 0 || v.s == 2) << v.s;
      ASSERT_TRUE(v.t == 0 || v.t == 2) << v.t;
      // The bool indexes the tally: slot 0 counts corners at 0, slot 1 those at 2.
      s_seen[v.s == 2] += 1;
      t_seen[v.t == 2] += 1;
    }
    // Every face spans the whole 0..2 range in both directions.
    EXPECT_EQ(s_seen[0], 2);
    EXPECT_EQ(t_seen[0], 2);
  }
}

// Flipping an odd number of axes mirrors the box and turns its normals inward; flipping two
// restores them.
TEST(CUBO, CornerOrderDecidesInwardOrOutward) {
  struct Case {
    const char* what;
    float c[6];
    bool outward;
  };
  const Case cases[] = {
      {"increasing", {-1, -1, -1, 1, 1, 1}, true},
      {"x decreasing", {1, -1, -1, -1, 1, 1}, false},
      {"x and y decreasing", {1, 1, -1, -1, -1, 1}, true},
      {"all decreasing", {1, 1, 1, -1, -1, -1}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto prims =
        record_primitives([&] { CUBO(c.c[0], c.c[1], c.c[2], c.c[3], c.c[4], c.c[5], 1); });
    for (const auto& face : gl_faces(prims.at(0))) {
      const GlVertex& v = face[0];
      double cx = 0, cy = 0, cz = 0;
      for (const GlVertex& p : face) cx += p.x / 4, cy += p.y / 4, cz += p.z / 4;
      // The box is centred at the origin, so the face centre points outward.
      EXPECT_EQ(v.nx * cx + v.ny * cy + v.nz * cz > 0, c.outward);
      // Winding and normal always agree.
      EXPECT_GT(dot(winding_normal(face), v.nx, v.ny, v.nz), 0);
    }
  }
}

// N = 4 gives N / 2 = 2 quad strips of 2 * (4 + 1) = 10 vertices, the last pair repeating the
// first.
TEST(SFERA, FirstVerticesOfTheTwoBandSphere) {
  const auto prims = record_primitives([] { SFERA(0, 0, 0, 2, 4); });
  ASSERT_EQ(prims.size(), 2u);
  for (const GlPrimitive& p : prims) {
    EXPECT_EQ(p.mode, unsigned(GL_QUAD_STRIP));
    EXPECT_EQ(p.vertices.size(), 10u);
  }
  // The sweep starts on -X at the equator with s = 1 and t = 0.5, and the paired vertex sits at
  // the pole with t = 0.
  const GlVertex& a = prims[0].vertices[0];
  expect_near3(a, -2, 0, 0);
  expect_normal3(a, -1, 0, 0);
  EXPECT_EQ(a.s, 1);
  EXPECT_EQ(a.t, 0.5);
  const GlVertex& b = prims[0].vertices[1];
  expect_near3(b, 0, 2, 0);
  expect_normal3(b, 0, 1, 0);
  EXPECT_EQ(b.s, 1);
  EXPECT_EQ(b.t, 0);
  // The sweep turns from -X toward -Z; s falls by 1/N per step.
  expect_near3(prims[0].vertices[2], 0, 0, -2);
  EXPECT_EQ(prims[0].vertices[2].s, 0.75);
  // Positions are the radius times the normal; the sweep closes after one turn.
  for (const GlPrimitive& p : prims) {
    for (const GlVertex& v : p.vertices) {
      // Positions equal the radius 2 times the unit normal, compared in float precision.
      EXPECT_FLOAT_EQ(static_cast<float>(v.x), static_cast<float>(2 * v.nx));
      EXPECT_NEAR(std::hypot(v.nx, v.ny, v.nz), 1, EPS);
    }
    expect_near3(p.vertices[8], p.vertices[0].x, p.vertices[0].y, p.vertices[0].z);
  }
  // The shape is drawn inside one push and pop, with the translation to the centre as the second
  // call.
  EXPECT_EQ(gl_call_names().front(), "glPushMatrix");
  EXPECT_EQ(gl_calls()[1].name, "glTranslatef");
  EXPECT_EQ(gl_call_names().back(), "glPopMatrix");
}

// Each of these inputs yields a single GL_POINTS vertex at the local origin, after the translation
// to (1, 2, 3).
TEST(SFERA, DegenerateSpheresAreOnePointAtTheCentre) {
  struct Case {
    const char* what;
    float r;
    int n;
  };
  const Case cases[] = {{"N = 3", 2, 3},
                        {"R = 0", 0, 8},
                        {"N = -3", 2, -3},
                        {"N = 0", 2, 0},
                        {"R not a number", std::numeric_limits<float>::quiet_NaN(), 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gl_reset();
    SFERA(1, 2, 3, c.r, c.n);
    EXPECT_EQ(gl_call_names(), (std::vector<std::string>{"glPushMatrix", "glTranslatef", "glBegin",
                                                         "glVertex3f", "glEnd", "glPopMatrix"}));
    EXPECT_EQ(gl_calls()[1].args, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(gl_calls()[2].args, (std::vector<double>{GL_POINTS}));
    EXPECT_EQ(gl_calls()[3].args, (std::vector<double>{0, 0, 0}));
  }
}

// The negated radius and resolution give the same calls with the same arguments as 2 and 8.
TEST(SFERA, NegativeRadiusAndResolutionActAsPositive) {
  gl_reset();
  SFERA(0, 0, 0, -2, -8);
  const auto negative = gl_calls();
  gl_reset();
  SFERA(0, 0, 0, 2, 8);
  ASSERT_EQ(negative.size(), gl_calls().size());
  for (size_t i = 0; i < negative.size(); ++i) {
    EXPECT_EQ(negative[i].name, gl_calls()[i].name);
    EXPECT_EQ(negative[i].args, gl_calls()[i].args);
  }
}

TEST(SFERA, IsTheFullCapAndWindsOutward) {
  gl_reset();
  SFERA(0.5f, -1, 2, 1.5f, 12);
  const auto sphere = gl_calls();
  gl_reset();
  // A cap with ND1 = 1, ND2 = 2 and no bands dropped issues the sphere's calls argument for
  // argument.
  CALOTTA(0.5f, -1, 2, 1.5f, 12, 1, 2, 0, 0);
  ASSERT_EQ(sphere.size(), gl_calls().size());
  for (size_t i = 0; i < sphere.size(); ++i) EXPECT_EQ(sphere[i].args, gl_calls()[i].args);
  expect_winding_follows_normals(gl_primitives());
}

// Band ranges of caps: strip count, vertices per strip and the latitude covered.
TEST(CALOTTA, BandsAndSweepFollowTheDivisors) {
  // Top and bottom y are given as fractions of R; strips and vertices per strip are expected
  // counts.
  struct Case {
    const char* what;
    int n, nd1, nd2, nds, ndi;
    size_t strips, per_strip;
    double top_y, bottom_y;  // over R
  };
  const double s45 = std::sin(PI / 4), s54 = std::sin(54 * PI / 180);
  // With N = 8 the bands are 45 degrees, so dropping the top band leaves the top at sin 45 and
  // dropping the bottom leaves the bottom at -sin 45; NDS 3 plus NDI 1 drop all four.
  const Case cases[] = {
      {"sphere N = 4", 4, 1, 2, 0, 0, 2, 10, 1, -1},
      {"N = 5 stops 54 degrees below the equator", 5, 1, 2, 0, 0, 2, 12, 1, -s54},
      {"half the upper hemisphere", 8, 2, 4, 0, 0, 2, 10, 1, 0},
      {"NDS = 1 leaves a hole at the top", 8, 1, 2, 1, 0, 3, 18, s45, -1},
      {"NDI = 1 drops the bottom band", 8, 1, 2, 0, 1, 3, 18, 1, -s45},
      {"no band left", 8, 1, 2, 3, 1, 0, 0, 0, 0},
      {"ND1 = 0", 8, 0, 2, 0, 0, 0, 0, 0, 0},
      {"ND2 = 0", 8, 1, 0, 0, 0, 0, 0, 0, 0},
      {"negative ND1 sweeps nothing", 8, -1, 2, 0, 0, 4, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const float r = 2;
    const auto prims =
        record_primitives([&] { CALOTTA(0, 0, 0, r, c.n, c.nd1, c.nd2, c.nds, c.ndi); });
    // A negative ND1 still opens four strips, but each holds no vertices.
    ASSERT_EQ(prims.size(), c.strips);
    double top = -10, bottom = 10;
    for (const GlPrimitive& p : prims) {
      EXPECT_EQ(p.vertices.size(), c.per_strip);
      for (const GlVertex& v : p.vertices) top = std::max(top, v.y), bottom = std::min(bottom, v.y);
    }
    // Empty strips leave top and bottom at their starting values, so the latitude is checked only
    // when vertices exist.
    if (c.per_strip > 0) {
      EXPECT_NEAR(top, r * c.top_y, EPS);
      EXPECT_NEAR(bottom, r * c.bottom_y, EPS);
    }
    // Each case pushes and pops exactly once, and every recorded argument is finite.
    EXPECT_EQ(gl_count("glPushMatrix"), 1u);
    EXPECT_EQ(gl_count("glPopMatrix"), 1u);
    EXPECT_TRUE(gl_all_finite());
  }
}

// ND1 = 2, ND2 = 4 keeps the upper hemisphere and half the turn: y at least 0 and z at most 0.
TEST(CALOTTA, HalfHemisphereCoversZNotPositiveWithItsShareOfTheTexture) {
  const auto prims = record_primitives([] { CALOTTA(0, 0, 0, 2, 8, 2, 4, 0, 0); });
  ASSERT_EQ(prims.size(), 2u);
  for (size_t j = 0; j < prims.size(); ++j) {
    const auto& v = prims[j].vertices;
    ASSERT_EQ(v.size(), 10u);
    for (const GlVertex& p : v) {
      EXPECT_LE(p.z, EPS);
      EXPECT_GE(p.y, -EPS);
    }
    // s runs from 1 at phi = 0 down to 1 - 4/8 at phi = pi; t from 2j/N to 2(j+1)/N.
    EXPECT_EQ(v.front().s, 1);
    EXPECT_EQ(v.back().s, 0.5);
    // For strip 0 the first vertex has t = 0.25 and the second 0; strip 1 runs from 0.5 down to
    // 0.25.
    EXPECT_EQ(v[0].t, 2.0 * (j + 1) / 8);
    EXPECT_EQ(v[1].t, 2.0 * j / 8);
  }
  // The sweep ends on +X after half a turn from -X.
  EXPECT_NEAR(prims[1].vertices[8].x, 2, EPS);
  expect_winding_follows_normals(prims);
}

TEST(CALOTTA, TextureSIsARealDivision) {
  const auto prims = record_primitives([] { CALOTTA(0, 0, 0, 1, 6, 1, 2, 0, 0); });
  ASSERT_EQ(prims.at(0).vertices.size(), 14u);
  // With N = 6, s after one step is 1 - 1/6 in float, not the 1 that an integer 1/6 would leave.
  EXPECT_EQ(prims[0].vertices[2].s, static_cast<float>(1 - 1.0 / 6));
  EXPECT_EQ(prims[0].vertices[0].t, static_cast<float>(2.0 / 6));
}

TEST(TOROIDE, ThreeRingsOfFourSides) {
  // Tube radius 1, ring radius 3, 4 sides and 3 rings: three strips of 2 * (4 + 1) = 10 vertices.
  const auto prims = record_primitives([] { TOROIDE(0, 0, 0, 1, 3, 4, 3); });
  ASSERT_EQ(prims.size(), 3u);
  for (const GlPrimitive& p : prims) {
    EXPECT_EQ(p.mode, unsigned(GL_QUAD_STRIP));
    ASSERT_EQ(p.vertices.size(), 10u);
    for (const GlVertex& v : p.vertices) {
      // The texture is the vertex's x and y, projected along Z.
      EXPECT_EQ(v.s, v.x);
      EXPECT_EQ(v.t, v.y);
    }
    // The last pair closes the tube on the first.
    expect_near3(p.vertices[8], p.vertices[0].x, p.vertices[0].y, p.vertices[0].z);
    expect_near3(p.vertices[9], p.vertices[1].x, p.vertices[1].y, p.vertices[1].z);
  }
  const GlVertex& first = prims[0].vertices[0];
  // The first vertex is at ring angle 120 degrees: 3 cos 120 = -1.5 and |y| = 3 sin 120 =
  // 2.598076, lifted 1 along Z with normal +Z.
  EXPECT_NEAR(first.x, -1.5, EPS);
  EXPECT_NEAR(first.y, -2.598076, EPS);
  EXPECT_NEAR(first.z, 1, EPS);
  expect_normal3(first, 0, 0, 1);
  // The second vertex of each pair is on the previous ring angle, carried over exactly.
  expect_near3(prims[0].vertices[1], 3, 0, 1);
  // Every odd vertex repeats the x and y of the even vertex at the same position in the previous
  // strip, bit for bit.
  for (size_t k = 1; k < prims.size(); ++k)
    for (size_t i = 0; i < 10; i += 2) {
      EXPECT_EQ(prims[k].vertices[i + 1].x, prims[k - 1].vertices[i].x);
      EXPECT_EQ(prims[k].vertices[i + 1].y, prims[k - 1].vertices[i].y);
    }
  EXPECT_EQ(gl_call_names().front(), "glPushMatrix");
  EXPECT_EQ(gl_call_names().back(), "glPopMatrix");
}

TEST(TOROIDE, RingAnglesAdvanceByRepeatedSingleAdditions) {
  // With 9 rings the summed 32-bit delta drifts from the directly computed angle.
  const auto prims = record_primitives([] { TOROIDE(0, 0, 0, 1, 3, 4, 9); });
  ASSERT_EQ(prims.size(), 9u);
  const long double pi = 3.141592653589793238462643383279502884L;
  // The per-ring step, rounded once to float.
  const float delta = static_cast<float>(2 * pi / 9);
  // phi = pi/2 at each strip's first pair, so DIST rounds to R = 3.
  auto x_at = [](float theta) {
    // The cosine is taken in long double of the float angle, rounded to float, then scaled by 3 in
    // float.
    return static_cast<float>(static_cast<float>(std::cos(static_cast<long double>(theta))) * 3.0f);
  };
  float theta = 0;
  int drifted = 0;
  for (int k = 1; k <= 9; ++k) {
    // Summed in float one step at a time, as the emitter is expected to do.
    theta = theta + delta;
    const float direct = static_cast<float>(2 * pi * k / 9);
    EXPECT_EQ(prims[k - 1].vertices[0].x, x_at(theta)) << "ring " << k;
    drifted += x_at(direct) != x_at(theta);
  }
  // At least one ring must differ, or summed and direct angles could not be told apart.
  ASSERT_GT(drifted, 0) << "the case must tell summed from direct angles";
}

TEST(TOROIDE, NonPositiveCountsDrawNothing) {
  struct Case {
    const char* what;
    int sides, rings;
    size_t strips;
  };
  // SIDES at or below zero still gives RINGS empty strips; RINGS at or below zero gives none.
  const Case cases[] = {{"SIDES = 0", 0, 3, 3},
                        {"SIDES < 0", -2, 3, 3},
                        {"RINGS = 0", 4, 0, 0},
                        {"RINGS < 0", 4, -1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto prims = record_primitives([&] { TOROIDE(1, 2, 3, 1, 3, c.sides, c.rings); });
    EXPECT_EQ(prims.size(), c.strips);
    for (const GlPrimitive& p : prims) EXPECT_TRUE(p.vertices.empty());
    EXPECT_EQ(gl_count("glPushMatrix"), 1u);
    EXPECT_EQ(gl_count("glPopMatrix"), 1u);
    EXPECT_TRUE(gl_all_finite());
  }
}
