// The view routines' effect on OpenGL state in a real context.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>

#include <palvento/Palvento.h>
#include "support/gl/gl_window.h"

using namespace Palvento;

namespace {

// Reads a 4x4 matrix as 16 doubles in OpenGL's column-major order: p[0] and p[5] scale x and y,
// p[10] and p[14] map depth, and p[11] is -1 only for a perspective projection.
std::array<double, 16> matrix(GLenum which) {
  std::array<double, 16> m{};
  glGetDoublev(which, m.data());
  return m;
}

// Within 0..15, i % 5 == 0 picks exactly 0, 5, 10 and 15, the diagonal, which must be 1; every
// other entry must be 0, each within 1e-12.
bool is_identity(const std::array<double, 16>& m) {
  for (int i = 0; i < 16; ++i)
    if (std::fabs(m[i] - ((i % 5 == 0) ? 1.0 : 0.0)) > 1e-12) return false;
  return true;
}

// Holds up to four floats, enough for colour and vector queries; `index` picks one component.
GLfloat float_state(GLenum what, int index = 0) {
  GLfloat v[4] = {};
  glGetFloatv(what, v);
  return v[index];
}

}  // namespace

TEST(OPENGL_INIT, SetsPerspectiveViewAndDefaultState) {
  testsupport::GlWindow window(800, 600);
  glEnable(GL_LIGHTING);  // untouched by the routine
  OPENGL_INIT(400, 0, 0, 0, 0);
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], 800);
  EXPECT_EQ(viewport[3], 600);
  const auto p = matrix(GL_PROJECTION_MATRIX);
  // The first argument, 400, is the far plane, and 0.1 the near one; for the 45° field of view f =
  // 1/tan 22.5° ≈ 2.414, so at 800x600 p[0] ≈ 2.414 × 0.75 ≈ 1.811.
  const double f = 1.0 / std::tan(22.5 * M_PI / 180.0);
  EXPECT_NEAR(p[0], f / (800.0 / 600.0), 1e-6);  // aspect 4/3
  EXPECT_NEAR(p[5], f, 1e-6);
  EXPECT_NEAR(p[10], -(400 + 0.1) / (400 - 0.1), 1e-6);
  EXPECT_NEAR(p[14], -2 * 400 * 0.1 / (400 - 0.1), 1e-6);
  EXPECT_TRUE(is_identity(matrix(GL_MODELVIEW_MATRIX)));
  GLint mode;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  EXPECT_EQ(mode, GL_MODELVIEW);
  EXPECT_EQ(float_state(GL_DEPTH_CLEAR_VALUE), 1.0f);
  EXPECT_EQ(float_state(GL_CURRENT_COLOR, 3), 0.5f);
  EXPECT_EQ(float_state(GL_CURRENT_COLOR, 0), 1.0f);
  EXPECT_EQ(float_state(GL_COLOR_CLEAR_VALUE, 3), 0.0f);
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_TRUE(glIsEnabled(GL_NORMALIZE));
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  GLint v;
  glGetIntegerv(GL_DEPTH_FUNC, &v);
  EXPECT_EQ(v, GL_LEQUAL);
  // The blend function is checked even though blending itself stays off.
  glGetIntegerv(GL_BLEND_DST, &v);
  EXPECT_EQ(v, GL_ONE);
}

// The colour arguments come alpha first; OpenGL takes red, green, blue, alpha.
TEST(OPENGL_INIT, ClearColourTakesAlphaFirstAndViewerIsLocal) {
  testsupport::GlWindow window(800, 600);
  OPENGL_INIT(400, 0.75, 0.25, 0.5, 1.0);
  // For (0.75, 0.25, 0.5, 1.0), 0.75 is the alpha and lands last.
  const GLfloat expected[4] = {0.25f, 0.5f, 1.0f, 0.75f};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(float_state(GL_COLOR_CLEAR_VALUE, i), expected[i]) << i;
  OPENGL_I2D(0.5, 1.0, 0.0, 0.25);
  const GLfloat expected2d[4] = {1.0f, 0.0f, 0.25f, 0.5f};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(float_state(GL_COLOR_CLEAR_VALUE, i), expected2d[i]) << i;
  GLint local = 0;
  glGetIntegerv(GL_LIGHT_MODEL_LOCAL_VIEWER, &local);
  EXPECT_EQ(local, 1);
}

TEST(OPENGL_I2D, OrthographicBoxFollowsTheAspect) {
  struct Case {
    int width, height;
    double half_height;
  };
  // p[0] = 0.5 means x spans -2..2; y spans 2 × height / width each way, so 800x600 gives 1.5 and
  // 600x800 gives 8/3.
  for (Case c : {Case{800, 600, 1.5}, Case{600, 800, 8.0 / 3.0}}) {
    testsupport::GlWindow window(c.width, c.height);
    OPENGL_I2D(0, 0, 0, 0);
    const auto p = matrix(GL_PROJECTION_MATRIX);
    EXPECT_NEAR(p[0], 2.0 / 4.0, 1e-9);
    EXPECT_NEAR(p[5], 1.0 / c.half_height, 1e-6);
    EXPECT_NEAR(p[10], -2.0 / 4.0, 1e-9);
    EXPECT_TRUE(is_identity(matrix(GL_MODELVIEW_MATRIX)));
    // Back to the perspective view, whatever happened in between.
    OPENGL_INIT(400, 0, 0, 0, 0);
    // An orthographic matrix has 0 in p[11], so -1 shows the perspective projection is back.
    EXPECT_NEAR(matrix(GL_PROJECTION_MATRIX)[11], -1.0, 1e-12);
  }
}

TEST(SETGLSPRITEOFF, LeavesBlendingOffAndDepthWritesOn) {
  testsupport::GlWindow window;
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  SETGLSPRITE();
  EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST));
  EXPECT_FLOAT_EQ(float_state(GL_ALPHA_TEST_REF), 0.4f);
  SETGLSPRITEOFF();
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
  GLboolean mask;
  glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
  EXPECT_TRUE(mask);
}

TEST(SETGLLIGHT, PlacesLightAtTheEyeAndPointLightMovesIt) {
  testsupport::GlWindow window;
  OPENGL_INIT(400, 0, 0, 0, 0);
  SETGLREFRACTIVE();
  EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
  SETGLLIGHT(GL_LIGHT0, 0, 0, 0, 0.1f);
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
  EXPECT_EQ(LIGHTPOSITION[3], 0.1f);
  GLfloat pos[4], ambient[4];
  glGetLightfv(GL_LIGHT0, GL_POSITION, pos);
  EXPECT_EQ(pos[0], 0.0f);
  EXPECT_EQ(pos[3], 0.1f);
  // A point with w = 0.1 translated by z = -5 gets z = -5 × 0.1 = -0.5, the value checked below.
  glTranslatef(0, 0, -5);  // positions are taken in the modelview frame current at the call
  PUTGLPOINTLIGHT(GL_LIGHT0, 1, 0, 20, 0, 0.1f);
  glGetLightfv(GL_LIGHT0, GL_POSITION, pos);
  EXPECT_FLOAT_EQ(pos[1], 20.0f);
  EXPECT_FLOAT_EQ(pos[2], -0.5f);  // -5 x w
  glGetLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
  EXPECT_EQ(ambient[0], 0.5f);
  // Both values equal OpenGL's initial point size and normal z.
  EXPECT_EQ(float_state(GL_POINT_SIZE), 1.0f);
  EXPECT_EQ(float_state(GL_CURRENT_NORMAL, 2), 1.0f);
}

TEST(TEXTUREOFF, OnlyTheSwitchChanges) {
  testsupport::GlWindow window;
  GLuint name;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  // Only the GL_TEXTURE_2D switch is toggled; the binding made above must survive both calls.
  TEXTUREOFF();
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  TEXTUREON();
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  GLint bound;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(static_cast<GLuint>(bound), name);
}
