// OpenGL 1.1 behaviour the toolkit relies on, checked in whichever GL the build draws with (the
// system's driver, or the portable layer over OpenGL ES): display lists (nesting, list base,
// compile-only, current values after a call), every primitive type's coverage, selection hit
// records, the attribute stack and errors.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "support/gl/gl_window.h"

namespace {

constexpr int W = 64, H = 64;

// A pixel-exact view: one unit per pixel, origin at the bottom-left corner.
void pixel_view() {
  glViewport(0, 0, W, H);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, W, 0, H, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

std::vector<uint8_t> rgba_at(int x, int y) { return testsupport::read_pixels(x, y, 1, 1); }

TEST(GL11Lists, NestedCallsListBaseAndCompileOnly) {
  testsupport::GlWindow window(W, H);
  pixel_view();
  const GLuint base = glGenLists(3);
  ASSERT_NE(base, 0u);
  // base: a red square at the origin; base+1: moves right by 20 and calls base; base+2 is
  // compiled only and must not draw while compiling.
  glNewList(base, GL_COMPILE);
  glColor3f(1, 0, 0);
  glRectf(0, 0, 10, 10);
  glEndList();
  glNewList(base + 1, GL_COMPILE);
  glTranslatef(20, 0, 0);
  glCallList(base);
  glEndList();
  glNewList(base + 2, GL_COMPILE);
  glColor3f(0, 1, 0);
  glRectf(40, 40, 50, 50);
  glEndList();
  EXPECT_EQ(rgba_at(45, 45)[1], 0) << "a GL_COMPILE list drew while compiling";

  // glCallLists offsets from the list base: draws base+1 (square at x 20..30) then base+2.
  glColor3f(0, 0, 1);
  glListBase(base);
  const GLubyte offsets[] = {1, 2};
  glCallLists(2, GL_UNSIGNED_BYTE, offsets);
  glFinish();
  EXPECT_EQ(rgba_at(25, 5)[0], 255);
  EXPECT_EQ(rgba_at(5, 5)[0], 0) << "the nested call ran without the caller's translation";
  // base+2 ran after base+1's translation: its square is at x 60..70, partly in the window.
  EXPECT_EQ(rgba_at(62, 45)[1], 255);
  // The current colour is the last one a list set.
  GLfloat color[4];
  glGetFloatv(GL_CURRENT_COLOR, color);
  EXPECT_FLOAT_EQ(color[0], 0);
  EXPECT_FLOAT_EQ(color[1], 1);
  // A list whose vertices set no colour draws with the colour current when it runs.
  const GLuint plain = glGenLists(1);
  glNewList(plain, GL_COMPILE);
  glBegin(GL_TRIANGLES);
  glVertex2f(0, 20);
  glVertex2f(10, 20);
  glVertex2f(0, 30);
  glEnd();
  glEndList();
  glLoadIdentity();
  glColor3f(1, 1, 0);
  glCallList(plain);
  glFinish();
  const auto yellow = rgba_at(2, 22);
  EXPECT_EQ(yellow[0], 255);
  EXPECT_EQ(yellow[1], 255);
  EXPECT_EQ(yellow[2], 0);
  glDeleteLists(base, 3);
  glDeleteLists(plain, 1);
  EXPECT_FALSE(glIsList(base));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Each primitive type over the same 8 x 8 cell: which pixels it covers.
TEST(GL11Primitives, EveryTypeCoversItsArea) {
  testsupport::GlWindow window(W, H);
  struct Case {
    GLenum mode;
    std::vector<std::array<float, 2>> v;
    bool fills_centre;
  };
  const std::vector<Case> cases = {
      {GL_QUADS, {{8, 8}, {24, 8}, {24, 24}, {8, 24}}, true},
      {GL_QUAD_STRIP, {{8, 8}, {8, 24}, {16, 8}, {16, 24}, {24, 8}, {24, 24}}, true},
      {GL_POLYGON, {{8, 8}, {24, 8}, {28, 16}, {24, 24}, {8, 24}}, true},
      {GL_TRIANGLE_STRIP, {{8, 8}, {8, 24}, {24, 8}, {24, 24}}, true},
      {GL_TRIANGLE_FAN, {{16, 16}, {8, 8}, {24, 8}, {24, 24}, {8, 24}, {8, 8}}, true},
      {GL_TRIANGLES, {{8, 8}, {24, 8}, {8, 24}}, false},
  };
  for (const Case& c : cases) {
    pixel_view();
    glColor3f(1, 1, 1);
    glBegin(c.mode);
    for (const auto& p : c.v) glVertex2f(p[0], p[1]);
    glEnd();
    glFinish();
    EXPECT_EQ(rgba_at(10, 10)[0], 255) << "mode " << c.mode;
    EXPECT_EQ(rgba_at(22, 22)[0], c.fills_centre ? 255 : 0) << "mode " << c.mode;
    EXPECT_EQ(rgba_at(4, 4)[0], 0) << "mode " << c.mode;
    EXPECT_EQ(rgba_at(30, 30)[0], 0) << "mode " << c.mode;
  }
}

// Selection: hit records in name-stack order with each primitive's depth range; overflow -1.
TEST(GL11Selection, HitRecordsCarryNamesAndDepthRange) {
  testsupport::GlWindow window(W, H);
  pixel_view();
  GLuint buffer[64] = {0};
  glSelectBuffer(64, buffer);
  glRenderMode(GL_SELECT);
  glInitNames();
  glPushName(10);
  glBegin(GL_QUADS);  // a slanted quad: depths from z = 0.5 to z = -0.5 (window 0.25 .. 0.75)
  glVertex3f(0, 0, 0.5f);
  glVertex3f(10, 0, 0.5f);
  glVertex3f(10, 10, -0.5f);
  glVertex3f(0, 10, -0.5f);
  glEnd();
  glPushName(20);
  glBegin(GL_TRIANGLES);  // entirely outside the view: no hit
  glVertex2f(-50, -50);
  glVertex2f(-40, -50);
  glVertex2f(-50, -40);
  glEnd();
  glLoadName(30);
  glRectf(20, 20, 30, 30);  // at z = 0: window depth 0.5
  const GLint hits = glRenderMode(GL_RENDER);
  ASSERT_EQ(hits, 2);
  EXPECT_EQ(buffer[0], 1u);
  EXPECT_NEAR(buffer[1] / 4294967295.0, 0.25, 1e-6);
  EXPECT_NEAR(buffer[2] / 4294967295.0, 0.75, 1e-6);
  EXPECT_EQ(buffer[3], 10u);
  EXPECT_EQ(buffer[4], 2u);
  EXPECT_NEAR(buffer[5] / 4294967295.0, 0.5, 1e-6);
  EXPECT_EQ(buffer[5], buffer[6]);
  EXPECT_EQ(buffer[7], 10u);
  EXPECT_EQ(buffer[8], 30u);

  // A buffer too small for the records: -1.
  GLuint small[2];
  glSelectBuffer(2, small);
  glRenderMode(GL_SELECT);
  glInitNames();
  glPushName(1);
  glRectf(0, 0, 10, 10);
  EXPECT_EQ(glRenderMode(GL_RENDER), -1);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(GL11State, AttribStackRestoresGroupsAndErrorsAreReported) {
  testsupport::GlWindow window(W, H);
  pixel_view();
  glListBase(7);
  glEnable(GL_BLEND);
  glAlphaFunc(GL_GREATER, 0.25f);
  glPushAttrib(GL_LIST_BIT | GL_COLOR_BUFFER_BIT);
  glListBase(99);
  glDisable(GL_BLEND);
  glAlphaFunc(GL_LESS, 0.75f);
  glEnable(GL_DEPTH_TEST);  // outside the saved groups: stays
  glPopAttrib();
  GLint base = 0, func = 0;
  GLfloat ref = 0;
  glGetIntegerv(GL_LIST_BASE, &base);
  glGetIntegerv(GL_ALPHA_TEST_FUNC, &func);
  glGetFloatv(GL_ALPHA_TEST_REF, &ref);
  EXPECT_EQ(base, 7);
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  EXPECT_EQ(func, GL_GREATER);
  EXPECT_FLOAT_EQ(ref, 0.25f);
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  glEnable(0x1234);  // no such capability
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_ENUM));
  glBegin(GL_TRIANGLES);
  glBegin(GL_TRIANGLES);  // nested
  glEnd();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_OPERATION));
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();  // the projection stack holds only its base
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_STACK_UNDERFLOW));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
