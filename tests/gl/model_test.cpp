// Built models in a real context: the state the lists leave, the box's extent, empty lists.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include <palvento/VORM_Model.h>
#include "fixtures/model_slots.h"
#include "support/gl/gl_window.h"

using namespace Palvento;
using namespace VORM_Model;

namespace {

// Returns 0 when the query stores nothing, since v starts at 0 and glGetIntegerv only writes on
// success.
GLint integer(GLenum what) {
  GLint v = 0;
  glGetIntegerv(what, &v);
  return v;
}

using fixtures::plain_element;

// Window-coordinate bounds (x, y, z min and max) of what the calls draw, by feedback.
std::array<float, 6> feedback_bounds(auto draw) {
  // 65536 floats of room; if the feedback overflows it, glRenderMode returns a negative count, the
  // loop below never runs, and every bound keeps its starting value.
  std::vector<GLfloat> buffer(1 << 16);
  glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
  glRenderMode(GL_FEEDBACK);
  draw();
  const GLint n = glRenderMode(GL_RENDER);
  // Minimums start high and maximums low so the first vertex replaces both; with nothing drawn
  // each min stays above its max.
  std::array<float, 6> b = {1e9f, -1e9f, 1e9f, -1e9f, 1e9f, -1e9f};
  for (GLint i = 0; i < n;) {
    const GLfloat token = buffer[i++];
    // In GL_3D feedback a polygon is its token, a vertex count, then x, y, z for each vertex, so i
    // steps past the count and then 3 floats per vertex.
    if (token == GL_POLYGON_TOKEN) {
      const int count = static_cast<int>(buffer[i++]);
      for (int v = 0; v < count; ++v, i += 3)
        for (int a = 0; a < 3; ++a) {
          b[2 * a] = std::min(b[2 * a], buffer[i + a]);
          b[2 * a + 1] = std::max(b[2 * a + 1], buffer[i + a]);
        }
    } else {
      // Any other token would be laid out differently, so reading stops here rather than
      // misreading the rest of the buffer.
      break;  // only polygons are drawn here
    }
  }
  return b;
}

// The window member is built before SetUp runs, so OPENGL_INIT has a current context.
class Model : public testing::Test {
 protected:
  testsupport::GlWindow window{200, 200};
  void SetUp() override {
    OPENGL_INIT(400, 0, 0, 0, 0);
    SETGLREFRACTIVE();
  }
};

}  // namespace

TEST_F(Model, ListsLeaveSwitchesOffCullingBackAndStacksAsFound) {
  TGLPRIMITIVEMODEL& m = fixtures::cleared_slot(1);
  plain_element(m.CUBE);
  m.CUBE.SETBLEND[1] = 1;
  m.CUBE.SETSPRITE[1] = 1;
  plain_element(m.QUAD);
  m.QUAD.SETBACKFACE[1] = 1;
  plain_element(m.SEMISPHERE);
  m.SEMISPHERE.SETBACKFACE[1] = 1;
  m.SEMISPHERE.R[1] = 1;
  m.SEMISPHERE.N[1] = 8;
  m.SEMISPHERE.ND1[1] = 1;
  m.SEMISPHERE.ND2[1] = 4;
  BUILDMODELVORM(1);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  // Each switch is set against what the lists should leave, so each check below can only pass if
  // PUTMODELVORM set it.
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  glCullFace(GL_FRONT);
  glDisable(GL_CULL_FACE);
  const GLint modelview_depth = integer(GL_MODELVIEW_STACK_DEPTH);
  const GLint texture_depth = integer(GL_TEXTURE_STACK_DEPTH);
  PUTMODELVORM(1);
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
  GLboolean mask;
  glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
  EXPECT_TRUE(mask);
  EXPECT_EQ(integer(GL_CULL_FACE_MODE), GL_BACK);
  EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));  // the two-sided cap switches culling back on
  EXPECT_EQ(integer(GL_MODELVIEW_STACK_DEPTH), modelview_depth);
  EXPECT_EQ(integer(GL_TEXTURE_STACK_DEPTH), texture_depth);
  EXPECT_EQ(integer(GL_MATRIX_MODE), GL_MODELVIEW);
  GLdouble texture_matrix[16];
  glGetDoublev(GL_TEXTURE_MATRIX, texture_matrix);
  // Only the first element is read: a leftover scale or rotation in the texture matrix would
  // usually change it from 1.
  EXPECT_EQ(texture_matrix[0], 1.0);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(Model, ScaledCubeSpansTwiceItsScaleAroundItsPosition) {
  TGLPRIMITIVEMODEL& m = fixtures::cleared_slot(2);
  plain_element(m.CUBE);
  m.CUBE.SX[1] = 2;
  m.CUBE.SY[1] = 1;
  m.CUBE.SZ[1] = 0.5f;
  m.CUBE.X[1] = 1;
  BUILDMODELVORM(2);
  // 10 window pixels per unit in x and y; depth 0..1 over z -10..10.
  glViewport(0, 0, 200, 200);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-10, 10, -10, 10, -10, 10);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisable(GL_CULL_FACE);
  const auto b = feedback_bounds([] { PUTMODELVORM(2); });
  // With SX 2 at X 1 the cube spans x from -1 to 3; window x is (x + 10) * 10, so its left edge is
  // (1 - 2 + 10) * 10 = 90.
  EXPECT_NEAR(b[0], (1 - 2 + 10) * 10, 1e-3);
  EXPECT_NEAR(b[1] - b[0], 40, 1e-3);  // 4 units
  EXPECT_NEAR(b[3] - b[2], 20, 1e-3);  // 2 units
  // SZ 0.5 gives a depth of 1 unit, and the depth range 0..1 covers the 20 units from -10 to 10,
  // so the spread is 1/20.
  EXPECT_NEAR(b[5] - b[4], 1.0 / 20, 1e-5);  // 1 unit of 20
}

TEST_F(Model, NeverLoadedSlotBuildsEightValidEmptyLists) {
  fixtures::cleared_slot(3);
  BUILDMODELVORM(3);
  const TGLPRIMITIVEMODEL& m = VORMMDL[3];
  for (LONGWORD list : {m.TRIANGLE.TRIANGLE, m.QUAD.QUAD, m.CUBE.CUBE, m.JOINTTUBE.JOINTTUBE, m.MORPHTUBE.MORPHTUBE,
                        m.SEMISPHERE.SEMISPHERE, m.SPHERE.SPHERE, m.TORUS.TORUS})
    EXPECT_TRUE(glIsList(list));
  std::vector<GLfloat> buffer(64);
  glFeedbackBuffer(64, GL_3D, buffer.data());
  glRenderMode(GL_FEEDBACK);
  PUTMODELVORM(3);
  // Eight lists that draw nothing leave no feedback values at all, so the count returned is 0.
  EXPECT_EQ(glRenderMode(GL_RENDER), 0);
}

namespace {

// kind indexes the eight lists in the order written, so kind 7 is the torus list.
LONGWORD lists_of(LONGINT slot, int kind) {
  const TGLPRIMITIVEMODEL& m = VORMMDL[slot];
  const LONGWORD all[8] = {m.TRIANGLE.TRIANGLE, m.QUAD.QUAD, m.CUBE.CUBE, m.JOINTTUBE.JOINTTUBE,
                           m.MORPHTUBE.MORPHTUBE, m.SEMISPHERE.SEMISPHERE, m.SPHERE.SPHERE, m.TORUS.TORUS};
  return all[kind];
}

// Names 1..upto that name a list.
int lists_alive(LONGWORD upto) {
  int n = 0;
  for (LONGWORD name = 1; name <= upto; ++name) n += glIsList(name) ? 1 : 0;
  return n;
}

}  // namespace

TEST_F(Model, FirstBuildLeavesOtherListsAloneAndARebuildDeletesOnlyItsOwnPreviousLists) {
  // A list made outside the model code, which neither build may delete.
  const LONGWORD someone_elses = glGenLists(1);
  glNewList(someone_elses, GL_COMPILE);
  glEndList();
  VORMMDL[4] = {};
  plain_element(VORMMDL[4].CUBE);
  // Slot 5 starts as an exact copy of slot 4, so only the slot number tells the two builds apart.
  VORMMDL[5] = VORMMDL[4];
  BUILDMODELVORM(4);
  BUILDMODELVORM(5);
  LONGWORD first[8];
  for (int k = 0; k < 8; ++k) first[k] = lists_of(4, k);
  // The way the viewer reloads: the loaded record copied over the slot, list fields and all.
  VORMMDL[4] = VORMMDL[6] = {};
  plain_element(VORMMDL[4].CUBE);
  BUILDMODELVORM(4);
  // A GL may hand a deleted name out again at once (the portable layer does): a first build's
  // name is either gone or one of the rebuild's own.
  std::set<LONGWORD> rebuilt;
  for (int k = 0; k < 8; ++k) rebuilt.insert(lists_of(4, k));
  // The eight kinds must get eight distinct names.
  EXPECT_EQ(rebuilt.size(), 8u);
  for (int k = 0; k < 8; ++k) {
    EXPECT_TRUE(!glIsList(first[k]) || rebuilt.count(first[k])) << "kind " << k << ": the first build's list is still there";
    EXPECT_TRUE(glIsList(lists_of(4, k))) << "kind " << k;
    EXPECT_TRUE(glIsList(lists_of(5, k))) << "kind " << k << ": another slot's list went";
  }
  EXPECT_TRUE(glIsList(someone_elses));
}

TEST_F(Model, RebuildingASlotKeepsTheProgramsVertexCountAndListCountFlat) {
  VORMMDL[7] = {};
  plain_element(VORMMDL[7].CUBE);
  const long long before = program_vertex_count();
  BUILDMODELVORM(7);
  EXPECT_EQ(program_vertex_count(), before + 24);
  // The upper bound is worked out again after the rebuilds, so any lists a rebuild leaked above it
  // would be counted and the totals would differ.
  const int lists_before = lists_alive(lists_of(7, 7) + 1);
  for (int i = 0; i < 50; ++i) BUILDMODELVORM(7);
  // Fifty rebuilds leave the total 24 above the start, so each rebuild gives back the slot's
  // earlier vertex count before adding its new one.
  EXPECT_EQ(program_vertex_count(), before + 24);
  EXPECT_EQ(lists_alive(lists_of(7, 7) + 1), lists_before);
}

TEST(ProgramVertices, AScenePastTheLimitStopsNamingSlotFileTotalAndLimit) {
  // A total exactly at the limit passes; only a total above it stops.
  EXPECT_NO_THROW(require_program_vertices(3, "modelli\\a.vorm", MAX_PROGRAM_VERTICES));
  try {
    require_program_vertices(4, "modelli\\PortaDesMini00.vorm", MAX_PROGRAM_VERTICES + 1);
    FAIL() << "no stop";
  } catch (const FatalError& e) {
    EXPECT_EQ(std::string(e.what()), "model \"modelli\\PortaDesMini00.vorm\" (slot 4): the models of all slots would hold " +
                                         std::to_string(MAX_PROGRAM_VERTICES + 1) + " vertices, more than " +
                                         std::to_string(MAX_PROGRAM_VERTICES) + ", the limit");
  }
  // An empty file name and slot 0 still stop once the total is over the limit.
  EXPECT_THROW(require_program_vertices(0, "", MAX_PROGRAM_VERTICES * 4), FatalError);
}
