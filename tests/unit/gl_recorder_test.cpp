// The recording GL stand-in itself: what it records and how it assembles and answers.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <limits>

#include "support/unit/gl_recorder.h"

using namespace testsupport;

// The first vertex comes before any glNormal3f or glTexCoord2f, so it must carry OpenGL's
// defaults, normal (0, 0, 1) and texture (0, 0); each later vertex takes the normal and coordinate
// set last, and glVertex2f fills z with 0.
TEST(GlRecorder, AssemblesVerticesWithTheCurrentNormalAndTexture) {
  gl_reset();
  glBegin(GL_QUAD_STRIP);
  glVertex3f(0, 0, 0);  // OpenGL's default normal and texture coordinate
  glNormal3f(1, 0, 0);
  glTexCoord2f(0.5f, 0.25f);
  glVertex3f(0, 1, 0);
  glVertex2f(1, 0);
  glVertex3f(1, 1, 0);
  glEnd();
  const auto prims = gl_primitives();
  ASSERT_EQ(prims.size(), 1u);
  const auto& v = prims[0].vertices;
  ASSERT_EQ(v.size(), 4u);
  EXPECT_EQ((std::vector<double>{v[0].nx, v[0].ny, v[0].nz, v[0].s, v[0].t}),
            (std::vector<double>{0, 0, 1, 0, 0}));
  EXPECT_EQ((std::vector<double>{v[2].x, v[2].y, v[2].z, v[2].nx, v[2].s, v[2].t}),
            (std::vector<double>{1, 0, 0, 1, 0.5, 0.25}));
  // A quad-strip quad winds v0 v1 v3 v2: here clockwise seen from +z.
  const auto faces = gl_faces(prims[0]);
  // The strip's vertices (0,0), (0,1), (1,0), (1,1) make one quad; taken v0 v1 v3 v2 it goes up,
  // right, then down, so its normal points to -z.
  ASSERT_EQ(faces.size(), 1u);
  EXPECT_LT(winding_normal(faces[0])[2], 0);
}

TEST(GlRecorder, ExpandsPointersAndSimulatesNames) {
  gl_reset();
  const GLfloat position[4] = {1, 2, 3, 0.5f};
  glLightfv(GL_LIGHT0, GL_POSITION, position);
  // A pointer argument is recorded as the values it points to, after the plain arguments: here the
  // four floats of a light position.
  EXPECT_EQ(gl_calls().back().args, (std::vector<double>{GL_LIGHT0, GL_POSITION, 1, 2, 3, 0.5}));
  // List names come in consecutive ranges from 1: asking for 8 takes 1 to 8, so the next range
  // starts at 9.
  EXPECT_EQ(glGenLists(8), 1u);
  EXPECT_EQ(glGenLists(1), 9u);
  const GLubyte lists[3] = {4, 5, 6};
  glCallLists(3, GL_UNSIGNED_BYTE, lists);
  EXPECT_EQ(gl_calls().back().args, (std::vector<double>{3, GL_UNSIGNED_BYTE, 4, 5, 6}));
  glEnable(GL_LIGHTING);
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  glDisable(GL_LIGHTING);
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
  EXPECT_EQ(gl_calls_among({"glEnable", "glDisable"}).size(), 2u);
  // glIsEnabled is recorded too, so it is the last call kept.
  EXPECT_EQ(gl_call_names().back(), "glIsEnabled");
  EXPECT_EQ(gl_calls().front().arg(0), GL_LIGHT0);
}

TEST(GlRecorder, KeepsUploadedPixelsWithTheirRowPadding) {
  gl_reset();
  const GLubyte pixels[8] = {1, 2, 3, 0, 4, 5, 6, 0};  // two rows of one RGB pixel, padded to 4
  glTexImage2D(GL_TEXTURE_2D, 0, 3, 1, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels);
  // With the default unpack alignment of 4, each 3-byte row is padded to 4 and the data runs to
  // the end of the last row's pixels, 4 + 3 = 7 bytes; with alignment 1 the rows take 3 bytes
  // each, 6 in all.
  EXPECT_EQ(gl_calls().back().data, (std::vector<uint8_t>{1, 2, 3, 0, 4, 5, 6}));
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, 3, 1, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels);
  EXPECT_EQ(gl_calls().back().data, (std::vector<uint8_t>{1, 2, 3, 0, 4, 5}));
}

TEST(GlRecorder, AnswersQueriesAndSelection) {
  gl_reset();
  gl_answer_query(GL_VIEWPORT, {0, 0, 800, 600});
  GLint viewport[4] = {9, 9, 9, 9};
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], 800);
  EXPECT_EQ(viewport[3], 600);
  gluPickMatrix(10, 20, 1, 1, viewport);
  EXPECT_EQ(gl_calls().back().args, (std::vector<double>{10, 20, 1, 1, 0, 0, 800, 600}));

  GLuint buffer[8] = {};
  glSelectBuffer(8, buffer);
  // One hit record in OpenGL's layout (one name, depths 5 and 7, the name 42); entering GL_SELECT
  // returns 0, and leaving it returns the hit count and fills the buffer.
  gl_answer_select(1, {1, 5, 7, 42});
  EXPECT_EQ(glRenderMode(GL_SELECT), 0);
  EXPECT_EQ(glRenderMode(GL_RENDER), 1);
  EXPECT_EQ(buffer[3], 42u);
}

// The tally counts what the calls amount to whether or not they are kept.
TEST(GlRecorder, TalliesCallsKeptOrNot) {
  for (bool keep : {true, false}) {
    SCOPED_TRACE(keep);
    gl_keep_calls(keep);
    gl_reset();
    glBegin(GL_TRIANGLES);
    glVertex3f(0, 0, 0);
    glVertex3f(1, 0, 0);
    glEnd();
    glBegin(GL_QUAD_STRIP);
    glEnd();
    glNormal3f(0, std::numeric_limits<float>::infinity(), 0);
    const GlTally t = gl_tally();
    // Seven calls: two glBegin, two glEnd, two glVertex3f and the glNormal3f; the empty quad strip
    // is the one empty primitive, and the infinite normal clears finite.
    EXPECT_EQ(t.calls, 7u);
    EXPECT_EQ(t.vertices, 2u);
    EXPECT_EQ(t.empty_primitives, 1u);
    EXPECT_FALSE(t.finite);
    EXPECT_EQ(gl_calls().size(), keep ? 7u : 0u);
    gl_clear();
    EXPECT_EQ(gl_tally().calls, 0u);
    EXPECT_TRUE(gl_tally().finite);
  }
  // The keep flag outlives gl_reset, as the loop shows, so it is put back for the tests that read
  // gl_calls.
  gl_keep_calls(true);
}
