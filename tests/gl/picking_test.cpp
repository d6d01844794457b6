// Selection-mode picking in a real context: which named quad is nearest under the mouse, the
// pick's own depth range, buffer overflow, and a click on a quad drawn at a known pixel.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include <palvento/Palvento.h>
#include "support/gl/gl_window.h"

using namespace Palvento;

namespace {

constexpr int W = 800, H = 600;

struct Quad {
  LONGINT name;  // 0: no name of its own
  float x, y, z, half;
};

void draw_quad(const Quad& q) {
  glBegin(GL_QUADS);
  glVertex3f(q.x - q.half, q.y - q.half, q.z);
  glVertex3f(q.x + q.half, q.y - q.half, q.z);
  glVertex3f(q.x + q.half, q.y + q.half, q.z);
  glVertex3f(q.x - q.half, q.y + q.half, q.z);
  glEnd();
}

GLuint pick_list(const std::vector<Quad>& quads) {
  GLuint list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  for (const Quad& q : quads) {
    if (q.name != 0) ADDNAMETOOBJ(q.name);
    draw_quad(q);
  }
  glEndList();
  return list;
}

std::array<double, 16> matrix(GLenum which) {
  std::array<double, 16> m{};
  glGetDoublev(which, m.data());
  return m;
}

}  // namespace

// The mouse at the window's centre looks straight down -z.
TEST(SELECTOBJID, NearestNamedQuadUnderTheMouse) {
  testsupport::GlWindow window(W, H);
  OPENGL_INIT(400, 0, 0, 0, 0);
  struct Case {
    const char* what;
    std::vector<Quad> quads;
    LONGINT x, y, expected;
  };
  std::vector<Quad> nine;
  for (int i = 1; i <= 9; ++i) nine.push_back({i, 0, 0, -10.0f - i, 1});
  std::vector<Quad> eight(nine.begin() + 1, nine.end());
  const Case cases[] = {
      {"miss", {{1, 0, 0, -10, 1}}, 10, 10, 0},
      {"hit", {{1, 0, 0, -10, 1}}, 400, 300, 1},
      {"nearer drawn second", {{1, 0, 0, -20, 1}, {2, 0, 0, -10, 1}}, 400, 300, 2},
      {"nearer drawn first", {{2, 0, 0, -10, 1}, {1, 0, 0, -20, 1}}, 400, 300, 2},
      {"equal depths, first wins", {{3, 0, 0, -10, 1}, {4, 0, 0, -10, 1}}, 400, 300, 3},
      {"equal depths, other order", {{4, 0, 0, -10, 1}, {3, 0, 0, -10, 1}}, 400, 300, 4},
      {"200 units away", {{5, 0, 0, -200, 100}}, 400, 300, 0},
      {"140 units away", {{5, 0, 0, -140, 100}}, 400, 300, 5},
      {"nearer than 0.5", {{6, 0, 0, -0.4f, 1}}, 400, 300, 0},
      {"unnamed geometry", {{0, 0, 0, -10, 1}}, 400, 300, 0},
      {"unnamed nearer than named", {{7, 0, 0, -20, 1}, {0, 0, 0, -10, 1}}, 400, 300, 7},
      {"eight overlapping", eight, 400, 300, 2},
      {"nine overlapping", nine, 400, 300, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GLuint list = pick_list(c.quads);
    EXPECT_EQ(SELECTOBJID(c.x, c.y, static_cast<LONGINT>(list)), c.expected);
    glDeleteLists(list, 1);
  }
}

TEST(SELECTOBJID, LeavesProjectionModeAndNameStackAsTheyWere) {
  testsupport::GlWindow window(W, H);
  OPENGL_INIT(400, 0, 0, 0, 0);
  GLuint list = pick_list({{1, 0, 0, -10, 1}});
  glTranslatef(1, 2, -3);
  auto projection = matrix(GL_PROJECTION_MATRIX);
  auto modelview = matrix(GL_MODELVIEW_MATRIX);
  SELECTOBJID(400, 300, static_cast<LONGINT>(list));
  EXPECT_EQ(matrix(GL_PROJECTION_MATRIX), projection);
  EXPECT_EQ(matrix(GL_MODELVIEW_MATRIX), modelview);
  GLint mode = 0, render = 0, names = -1, depth = 0;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  glGetIntegerv(GL_RENDER_MODE, &render);
  glGetIntegerv(GL_NAME_STACK_DEPTH, &names);
  glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depth);
  EXPECT_EQ(mode, GL_MODELVIEW);
  EXPECT_EQ(render, GL_RENDER);
  EXPECT_EQ(names, 0);
  EXPECT_EQ(depth, 1);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(SELECTOBJID, NegativeNamesAndListsStop) {
  testsupport::GlWindow window(W, H);
  OPENGL_INIT(400, 0, 0, 0, 0);
  try {
    SELECTOBJID(400, 300, -1);
    ADD_FAILURE() << "no stop for the list";
  } catch (const RangeCheckError& e) {
    EXPECT_STREQ(e.what(), "Range check error");
  }
  GLint render = 0;
  glGetIntegerv(GL_RENDER_MODE, &render);
  EXPECT_EQ(render, GL_RENDER);
  GLuint list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  EXPECT_THROW(ADDNAMETOOBJ(-5), RangeCheckError);
  glEndList();
}

// The showcase's arrows: the scene matrix, two squares at x = -40 and 40 drawn in colour with the
// drawing projection (far 400) and picked with the pick's own. A press on a pixel the left square
// coloured finds it; a press just outside it finds nothing; the bottom row is measured exactly.
TEST(SELECTOBJID, APressOnAPixelHitsTheQuadDrawnThere) {
  for (bool full_screen : {false, true}) {
    SCOPED_TRACE(full_screen ? "full screen" : "window");
    testsupport::GlWindow window(W, H);
    FULLSCREEN = full_screen;
    OPENGL_INIT(400, 0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glScalef(0.25f, 0.25f, 0.25f);
    glTranslatef(0, 0, -100);
    const Quad left{100, -40, 0, 0, 5.5f}, right{200, 40, 0, 0, 5.5f};
    glColor3f(1, 0, 0);
    draw_quad(left);
    glColor3f(0, 1, 0);
    draw_quad(right);
    GLuint list = pick_list({left, right});

    auto px = testsupport::read_pixels(0, 0, W, H);
    int left_edge = W, top_row = -1, right_col = -1;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        if (px[(static_cast<size_t>(y) * W + x) * 4] > 128) {
          left_edge = std::min(left_edge, x);
          right_col = std::max(right_col, x);
          top_row = std::max(top_row, y);
        }
    ASSERT_GE(top_row, 0);
    const int mid_x = (left_edge + right_col) / 2, mid_row = top_row - 10;
    // Client rows count down from the top; GL rows count up from the bottom.
    auto client_y = [](int gl_row) { return H - 1 - gl_row; };
    EXPECT_EQ(SELECTOBJID(mid_x, client_y(mid_row), static_cast<LONGINT>(list)), 100);
    EXPECT_EQ(SELECTOBJID(W - mid_x, client_y(mid_row), static_cast<LONGINT>(list)), 200);
    EXPECT_EQ(SELECTOBJID(left_edge - 3, client_y(mid_row), static_cast<LONGINT>(list)), 0);
    EXPECT_EQ(SELECTOBJID(mid_x, client_y(top_row + 3), static_cast<LONGINT>(list)), 0);
    glDeleteLists(list, 1);

    // A quad whose top edge runs through the bottom row, above its pixel centres: drawn on the
    // bottom row only. A press on that row hits it, one row higher does not.
    glLoadIdentity();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    double m[16], p[16], ox, oy, oz;
    GLint vp[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    glGetDoublev(GL_PROJECTION_MATRIX, p);
    glGetIntegerv(GL_VIEWPORT, vp);
    gluUnProject(400, 0.75, 0, m, p, vp, &ox, &oy, &oz);
    const float top = static_cast<float>(oy / oz * -10);  // the same ray at z = -10
    const Quad low{300, 0, top - 10, -10, 10};
    glColor3f(1, 0, 0);
    draw_quad(low);
    EXPECT_GT(testsupport::read_pixels(400, 0, 1, 1)[0], 128);
    EXPECT_EQ(testsupport::read_pixels(400, 1, 1, 1)[0], 0);
    GLuint bottom = pick_list({low});
    EXPECT_EQ(SELECTOBJID(400, H - 1, static_cast<LONGINT>(bottom)), 300);
    EXPECT_EQ(SELECTOBJID(400, H - 2, static_cast<LONGINT>(bottom)), 0);
    glDeleteLists(bottom, 1);
  }
  FULLSCREEN = false;
}
