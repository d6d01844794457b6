// A lit sphere and a lit box rendered in a real context with back-face culling on: the faces
// toward the viewer survive culling and the side facing the light is the bright one.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include <palvento/Palvento.h>
#include "support/gl/gl_window.h"

using namespace Palvento;

namespace {

constexpr int W = 320, H = 240;

struct WindowPoint {
  int x, y;
  double depth;
};

// Where an object-space point lands under the current modelview and projection.
WindowPoint project(double x, double y, double z) {
  std::array<double, 16> model{}, proj{};
  std::array<GLint, 4> view{};
  glGetDoublev(GL_MODELVIEW_MATRIX, model.data());
  glGetDoublev(GL_PROJECTION_MATRIX, proj.data());
  glGetIntegerv(GL_VIEWPORT, view.data());
  double wx = 0, wy = 0, wz = 0;
  gluProject(x, y, z, model.data(), proj.data(), view.data(), &wx, &wy, &wz);
  return {static_cast<int>(std::lround(wx)), static_cast<int>(std::lround(wy)), wz};
}

int brightness(const WindowPoint& p) {
  const auto px = testsupport::read_pixels(p.x, p.y, 1, 1);
  return (px[0] + px[1] + px[2]) / 3;
}

double depth_at(const WindowPoint& p) {
  GLfloat d = -1;
  glReadPixels(p.x, p.y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &d);
  return d;
}

// The system's start-up state: perspective view, culling, one directional light from +X
// (given under an identity modelview, so in eye space).
void set_up_lit_view() {
  OPENGL_INIT(100, 0, 0, 0, 0);
  SETGLREFRACTIVE();
  SETGLLIGHT(GL_LIGHT0, 1, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

}  // namespace

TEST(SFERA, FrontSurvivesCullingAndFacesTheLight) {
  testsupport::GlWindow window(W, H);
  set_up_lit_view();
  const float r = 1.2f;
  glPushMatrix();
  glTranslatef(-0.5f, 0, -6);
  SFERA(0, 0, 0, r, 32);
  // Points on the half facing the viewer, toward and away from the light.
  const double k = r * std::sqrt(0.5);
  const WindowPoint lit = project(k, 0, k), unlit = project(-k, 0, k);
  const WindowPoint near_pole = project(0, 0, r), far_pole = project(0, 0, -r);
  glPopMatrix();
  glFinish();

  EXPECT_GT(brightness(lit), 150);
  EXPECT_LT(brightness(unlit), 60);
  // What covers the centre is the near surface, not the inside of the far one.
  const double d = depth_at(near_pole);
  EXPECT_LT(std::fabs(d - near_pole.depth), std::fabs(d - far_pole.depth));
  EXPECT_LT(d, (near_pole.depth + far_pole.depth) / 2);
  EXPECT_EQ(brightness({2, 2, 0}), 0);  // background
}

TEST(CUBO, FrontSurvivesCullingAndFacesTheLight) {
  testsupport::GlWindow window(W, H);
  set_up_lit_view();
  glPushMatrix();
  glTranslatef(0.5f, 0, -6);
  // Turned so that both the +Z face (now facing away from the light) and the +X face
  // (now turned toward the viewer and the light) are seen.
  glRotatef(-30, 0, 1, 0);
  CUBO(-0.7f, -0.7f, -0.7f, 0.7f, 0.7f, 0.7f, 1);
  const WindowPoint x_face = project(0.7, 0, 0), z_face = project(0, 0, 0.7);
  const WindowPoint back_face = project(0, 0, -0.7);
  glPopMatrix();
  glFinish();

  EXPECT_GT(brightness(x_face), 150);
  EXPECT_LT(brightness(z_face), 60);
  const double d = depth_at(z_face);
  EXPECT_NEAR(d, z_face.depth, 1e-4);
  EXPECT_LT(d, back_face.depth);
}
