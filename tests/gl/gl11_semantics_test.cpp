// OpenGL 1.1 behaviour the toolkit relies on, checked in whichever GL the build draws with (the
// system's driver, or the portable layer over OpenGL ES): display lists (nesting, list base,
// compile-only, current values after a call, values set inside a primitive), every primitive
// type's coverage, flat shading's provoking vertex (lit and unlit, immediate and from lists),
// selection hit records, the attribute stack and errors. In the layer's build they run again
// as on an ES 2.0 / WebGL 1 device (PALVENTO_GL_ES_VERSION=2).
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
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

// The lowest and highest value of each channel (R, G, B) over a rectangle.
struct channel_range {
  std::array<int, 3> low{255, 255, 255}, high{0, 0, 0};
  int spread() const { return std::max({high[0] - low[0], high[1] - low[1], high[2] - low[2]}); }
};
channel_range range_over(int x, int y, int w, int h) {
  const auto px = testsupport::read_pixels(x, y, w, h);
  channel_range r;
  for (size_t i = 0; i < px.size(); i += 4)
    for (int c = 0; c < 3; ++c) {
      r.low[c] = std::min<int>(r.low[c], px[i + c]);
      r.high[c] = std::max<int>(r.high[c], px[i + c]);
    }
  return r;
}

// Runs `draw` once as it is and once compiled into a list that is then called.
void immediate_and_listed(const std::function<void(bool listed)>& check, const std::function<void()>& draw) {
  for (bool listed : {false, true}) {
    pixel_view();
    if (listed) {
      const GLuint list = glGenLists(1);
      glNewList(list, GL_COMPILE);
      draw();
      glEndList();
      glCallList(list);
      glDeleteLists(list, 1);
    } else {
      draw();
    }
    glFinish();
    check(listed);
  }
}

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

// Image calls compiled into a list keep the pixels as they were at compile time: the caller's
// memory may be changed or gone by the time the list runs.
TEST(GL11Lists, ImageCallsKeepThePixelsOfCompileTime) {
  testsupport::GlWindow window(W, H);
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  const std::vector<GLubyte> grey(4 * 4 * 3, 90);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 4, 4, 0, GL_RGB, GL_UNSIGNED_BYTE, grey.data());
  const GLuint list = glGenLists(1);
  {
    // A 2 x 2 red patch at (1, 1) with byte rows: the pixel store of compile time unpacks it.
    std::vector<GLubyte> red = {255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0};
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glNewList(list, GL_COMPILE);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 1, 1, 2, 2, GL_RGB, GL_UNSIGNED_BYTE, red.data());
    glEndList();
    std::fill(red.begin(), red.end(), GLubyte{7});
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  }
  std::vector<GLubyte> read(4 * 4 * 4, 0);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, read.data());
  EXPECT_EQ(read[(1 * 4 + 1) * 4], 90) << "a GL_COMPILE list changed the texture while compiling";
  glCallList(list);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, read.data());
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      const bool patch = x >= 1 && x <= 2 && y >= 1 && y <= 2;
      const GLubyte* p = &read[(y * 4 + x) * 4];
      EXPECT_EQ(p[0], patch ? 255 : 90) << "at " << x << ", " << y;
      EXPECT_EQ(p[1], patch ? 0 : 90) << "at " << x << ", " << y;
    }
  glDeleteLists(list, 1);
  glDeleteTextures(1, &texture);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A colour or normal set inside a list after a primitive's first vertex applies from the next
// vertex on, as in immediate mode; the vertices before it take the values current when the list
// runs. One set after the last vertex colours nothing the primitive drew. (The current colour
// such a list leaves is not checked: Mesa's own lists report a wrong one.)
TEST(GL11Lists, ValuesSetInsideAPrimitiveApplyFromTheNextVertex) {
  testsupport::GlWindow window(W, H);
  pixel_view();
  auto triangle = [](float x) {
    glVertex2f(x, 0);
    glVertex2f(x + 12, 0);
    glVertex2f(x, 12);
  };
  glColor3f(1, 1, 1);  // current while compiling: must not stick to the first triangle
  const GLuint list = glGenLists(2);
  glNewList(list, GL_COMPILE);
  glBegin(GL_TRIANGLES);
  triangle(0);
  glColor3f(0, 1, 0);
  triangle(20);
  glEnd();
  glEndList();
  glNewList(list + 1, GL_COMPILE);
  glBegin(GL_TRIANGLES);
  triangle(40);
  glColor3f(0, 0, 1);  // after the last vertex
  glEnd();
  glEndList();
  for (const std::array<float, 3> current : {std::array<float, 3>{1, 0, 0}, std::array<float, 3>{1, 0, 1}}) {
    pixel_view();
    glColor3f(current[0], current[1], current[2]);
    glCallList(list);
    glColor3f(current[0], current[1], current[2]);
    glCallList(list + 1);
    glFinish();
    for (int x : {2, 42}) {
      const auto p = rgba_at(x, 2);
      EXPECT_EQ(p[0], current[0] * 255) << "x " << x;
      EXPECT_EQ(p[1], 0) << "x " << x;
      EXPECT_EQ(p[2], current[2] * 255) << "x " << x;
    }
    const auto green = rgba_at(22, 2);
    EXPECT_EQ(green[0], 0);
    EXPECT_EQ(green[1], 255);
  }

  // A normal set after the first vertex: the first triangle is lit with the normal current when
  // the list runs (facing the light), the second with the one the list set (facing away).
  glNormal3f(0, 0, -1);  // current while compiling
  glNewList(list, GL_COMPILE);
  glBegin(GL_TRIANGLES);
  triangle(0);
  glNormal3f(0, 0, -1);
  triangle(20);
  glEnd();
  glEndList();
  pixel_view();
  const GLfloat direction[] = {0, 0, 1, 0};
  glLightfv(GL_LIGHT0, GL_POSITION, direction);
  glEnable(GL_LIGHT0);
  glEnable(GL_LIGHTING);
  glNormal3f(0, 0, 1);
  glCallList(list);
  glFinish();
  glDisable(GL_LIGHTING);
  EXPECT_GT(rgba_at(2, 2)[0], 150) << "the first triangle was lit with the normal current while compiling";
  EXPECT_LT(rgba_at(22, 2)[0], 80);
  glDeleteLists(list, 2);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Flat shading gives each triangle of a primitive the colour of its provoking vertex (the last
// of a triangle, quad or strip step, the first of a polygon), drawn at once or from a list.
TEST(GL11Shading, FlatTakesTheProvokingVertex) {
  testsupport::GlWindow window(W, H);
  struct Case {
    GLenum mode;
    std::vector<std::array<float, 2>> v;
    int expected;  // index of the vertex whose colour fills the shape around (12, 12)
  };
  const std::vector<Case> cases = {
      {GL_TRIANGLES, {{0, 0}, {40, 0}, {0, 40}}, 2},
      {GL_QUADS, {{0, 0}, {24, 0}, {24, 24}, {0, 24}}, 3},
      {GL_POLYGON, {{0, 0}, {24, 0}, {30, 12}, {24, 24}, {0, 24}}, 0},
      {GL_TRIANGLE_FAN, {{0, 0}, {40, 0}, {0, 40}}, 2},
      {GL_QUAD_STRIP, {{0, 0}, {0, 24}, {24, 0}, {24, 24}}, 3},
  };
  const float colors[][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {0, 1, 1}};
  for (const Case& c : cases) {
    immediate_and_listed(
        [&](bool listed) {
          const channel_range r = range_over(4, 4, 12, 12);
          EXPECT_EQ(r.spread(), 0) << "mode " << c.mode << (listed ? " listed" : "");
          for (int k = 0; k < 3; ++k)
            EXPECT_EQ(r.low[k], colors[c.expected][k] * 255) << "mode " << c.mode << " channel " << k
                                                            << (listed ? " listed" : "");
        },
        [&] {
          glShadeModel(GL_FLAT);
          glBegin(c.mode);
          for (size_t i = 0; i < c.v.size(); ++i) {
            glColor3fv(colors[i]);
            glVertex2f(c.v[i][0], c.v[i][1]);
          }
          glEnd();
          glShadeModel(GL_SMOOTH);
        });
  }

  // Lit by a near point light, seen from a local viewer, with a different normal at each vertex:
  // flat shading lights the whole quad as its last vertex (which faces the light), smooth shading
  // does not.
  for (GLenum model : {GL_FLAT, GL_SMOOTH}) {
    std::vector<uint8_t> first;
    immediate_and_listed(
        [&](bool listed) {
          const channel_range r = range_over(2, 2, 36, 36);
          if (model == GL_FLAT) EXPECT_LE(r.spread(), 1) << (listed ? "listed" : "immediate");
          else EXPECT_GT(r.spread(), 20) << (listed ? "listed" : "immediate");
          EXPECT_GT(r.high[0], 40);
          // Flat, the list and the immediate draw agree; smooth, they need not: where a quad is split
          // is the driver's choice (Mesa splits it one way in lists and the other at once).
          const auto centre = rgba_at(20, 20);
          if (!listed) first = centre;
          else if (model == GL_FLAT)
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(centre[k], first[k], 1) << "list and immediate differ";
        },
        [&] {
          const GLfloat light_at[] = {30, 30, 8, 1};
          glPushMatrix();
          glLoadIdentity();
          glLightfv(GL_LIGHT0, GL_POSITION, light_at);
          glPopMatrix();
          glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_TRUE);
          glEnable(GL_LIGHT0);
          glEnable(GL_LIGHTING);
          glEnable(GL_NORMALIZE);
          glShadeModel(model);
          const float normals[][3] = {{-1, -1, 1}, {1, -1, 1}, {1, 1, 2}, {1, -1, 1}};
          const float corners[][2] = {{0, 0}, {40, 0}, {40, 40}, {0, 40}};
          glBegin(GL_QUADS);
          for (int i = 0; i < 4; ++i) {
            glNormal3fv(normals[i]);
            glVertex3f(corners[i][0], corners[i][1], 0);
          }
          glEnd();
          glShadeModel(GL_SMOOTH);
          glDisable(GL_LIGHTING);
          glDisable(GL_NORMALIZE);
          glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_FALSE);
        });
  }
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
