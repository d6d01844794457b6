// Outline-text drawing and picking against the recording GL stand-in: the exact call
// sequences, the calls that must not happen, and the choice among hit records.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <palvento/Palvento.h>
#include "support/unit/gl_recorder.h"

using namespace Palvento;
using testsupport::gl_call_names;
using testsupport::gl_calls_named;

// Size 4 divides the offsets before the translate: -10 / 4 = -2.5, -24 / 4 = -6 and 2 / 4 = 0.5,
// and the earlier glScalef by 4 brings them back to -10, -24 and 2.
TEST(PUTGLTEXT3D, ScalesPlacesCallsTheListsAndRestores) {
  testsupport::gl_reset();
  // BASE is global state shared by every test in this file; a nonzero value stands for a block of
  // display lists, so each test that sets it puts 0 back at its end.
  BASE = 1000;
  PUTGLTEXT3D(-10, -24, 2, 4, std::string("  Vuvi\xE8\xFF", 8));
  // GL_LIST_BIT saves the list base, so glListBase can change it and glPopAttrib restores it; the
  // matrix push and pop undo the scale and translate in the same way.
  const std::vector<std::string> order = {"glPushMatrix", "glScalef",   "glTranslatef",
                                          "glPushAttrib", "glListBase", "glCallLists",
                                          "glPopAttrib",  "glPopMatrix"};
  EXPECT_EQ(gl_call_names(), order);
  EXPECT_EQ(gl_calls_named("glScalef")[0].args, (std::vector<double>{4, 4, 4}));
  EXPECT_EQ(gl_calls_named("glTranslatef")[0].args, (std::vector<double>{-2.5, -6, 0.5}));
  EXPECT_EQ(gl_calls_named("glPushAttrib")[0].arg(0), GL_LIST_BIT);
  // glCallLists adds each byte to this base, so the two leading spaces call list 1032.
  EXPECT_EQ(gl_calls_named("glListBase")[0].arg(0), 1000);
  // Count, type, then each byte as an unsigned offset: 0xE8 is 232, not negative.
  EXPECT_EQ(gl_calls_named("glCallLists")[0].args,
            (std::vector<double>{8, GL_UNSIGNED_BYTE, 32, 32, 'V', 'u', 'v', 'i', 232, 255}));
  BASE = 0;
}

TEST(PUTGLTEXT3D, IssuesNoCallWithoutTextSizeOrLists) {
  struct Case {
    const char* what;
    LONGWORD base;
    SINGLE size;
    std::string text;
  };
  // Size 1e-38 would make -10 / size about -1e39, past the largest float (about 3.4e38), so
  // nothing is drawn; with BASE 0 there are no lists to call.
  for (const Case& c : {Case{"empty text", 1000, 4, ""}, Case{"size 0", 1000, 0, "Vuvi"},
                        Case{"offset beyond float range", 1000, 1e-38f, "Vuvi"},
                        Case{"no lists", 0, 4, "Vuvi"}}) {
    // Labels any failure with the case's name, since all four cases share the same checks.
    SCOPED_TRACE(c.what);
    testsupport::gl_reset();
    BASE = c.base;
    PUTGLTEXT3D(-10, -24, 0, c.size, c.text);
    EXPECT_TRUE(gl_call_names().empty());
  }
  BASE = 0;
}

// DELETEGLTEXT frees the 256 lists that start at BASE and zeroes BASE; that zero is what turns the
// second call into a no-op.
TEST(DELETEGLTEXT, ReleasesThe256ListsOnce) {
  testsupport::gl_reset();
  BASE = 1000;
  DELETEGLTEXT();
  EXPECT_EQ(gl_call_names(), std::vector<std::string>{"glDeleteLists"});
  EXPECT_EQ(gl_calls_named("glDeleteLists")[0].args, (std::vector<double>{1000, 256}));
  EXPECT_EQ(BASE, 0u);
  testsupport::gl_clear();
  DELETEGLTEXT();  // the names may belong to someone else by now
  EXPECT_TRUE(gl_call_names().empty());
}

TEST(SELECTOBJID, CallSequenceOfOnePick) {
  testsupport::gl_reset();
  // The recorder answers glGetIntegerv(GL_VIEWPORT) with this 800 x 600 viewport, which feeds the
  // pick matrix and the aspect ratio.
  testsupport::gl_answer_query(GL_VIEWPORT, {0, 0, 800, 600});
  // FULLSCREEN is global state read by SELECTOBJID; fixing it here keeps the expected pick centre
  // independent of earlier tests.
  FULLSCREEN = false;
  EXPECT_EQ(SELECTOBJID(123, 45, 7), 0);
  // Projection is saved and replaced by pick matrix and perspective; list 7 is drawn under name 0
  // in select mode; glRenderMode(GL_RENDER) then ends selection and both matrices are restored.
  const std::vector<std::string> order = {
      "glSelectBuffer", "glGetIntegerv", "glMatrixMode", "glPushMatrix",  "glRenderMode",
      "glLoadIdentity", "gluPickMatrix", "gluPerspective", "glMatrixMode", "glInitNames",
      "glPushName",     "glCallList",    "glPopName",      "glRenderMode", "glMatrixMode",
      "glPopMatrix",    "glMatrixMode"};
  EXPECT_EQ(gl_call_names(), order);
  // 32 words hold eight hit records of four words each when every hit carries one name.
  EXPECT_EQ(gl_calls_named("glSelectBuffer")[0].arg(0), 32);
  // No caption or frame on this windowing layer: the pick centre is the mouse, y flipped.
  EXPECT_EQ(gl_calls_named("gluPickMatrix")[0].args,
            (std::vector<double>{123, 600 - 45, 2, 2, 0, 0, 800, 600}));
  // Field of view 45, aspect 800 / 600, near 0.5 and far 150 come from the viewport answer.
  EXPECT_EQ(gl_calls_named("gluPerspective")[0].args,
            (std::vector<double>{45, 800.0 / 600.0, 0.5, 150}));
  EXPECT_EQ(gl_calls_named("glPushName")[0].arg(0), 0);
  EXPECT_EQ(gl_calls_named("glCallList")[0].arg(0), 7);
  auto modes = gl_calls_named("glMatrixMode");
  ASSERT_EQ(modes.size(), 4u);
  EXPECT_EQ(modes[0].arg(0), GL_PROJECTION);
  EXPECT_EQ(modes[1].arg(0), GL_MODELVIEW);
  EXPECT_EQ(modes[2].arg(0), GL_PROJECTION);
  EXPECT_EQ(modes[3].arg(0), GL_MODELVIEW);
  auto render = gl_calls_named("glRenderMode");
  EXPECT_EQ(render[0].arg(0), GL_SELECT);
  EXPECT_EQ(render[1].arg(0), GL_RENDER);
}

TEST(SELECTOBJID, ChoosesTheLowestMinimumDepthComparedUnsigned) {
  struct Case {
    const char* what;
    int hits;
    std::vector<uint32_t> records;  // name count, min depth, max depth, name
    LONGINT expected;
  };
  // -1 hits is glRenderMode's report of an overflowed buffer and yields 0. Unsigned, 0x7FFFFFFF is
  // below 0x80000000, so name 1 wins; read as signed, 0x80000000 would be negative and win. Eight
  // records fill all 32 words, and the last has the lowest depth, 2.
  const Case cases[] = {
      {"no hit", 0, {}, 0},
      {"overflow", -1, {1, 5, 5, 1, 1, 4, 4, 2}, 0},
      {"one", 1, {1, 900, 950, 42}, 42},
      {"second nearer", 2, {1, 900, 950, 1, 1, 800, 810, 2}, 2},
      {"tie keeps the first", 3, {1, 700, 950, 1, 1, 700, 810, 2, 1, 701, 701, 3}, 1},
      {"high depths are far, not negative", 2, {1, 0x7FFFFFFF, 0xFFFFFFFF, 1, 1, 0x80000000u, 0xFFFFFFFF, 2}, 1},
      {"eight records", 8,
       {1, 9, 9, 1, 1, 8, 8, 2, 1, 7, 7, 3, 1, 6, 6, 4, 1, 5, 5, 5, 1, 4, 4, 6, 1, 3, 3, 7, 1, 2, 2, 8},
       8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::gl_reset();
    testsupport::gl_answer_query(GL_VIEWPORT, {0, 0, 800, 600});
    // Sets both the hit count returned by glRenderMode(GL_RENDER) and the words written into the
    // select buffer.
    testsupport::gl_answer_select(c.hits, c.records);
    EXPECT_EQ(SELECTOBJID(400, 300, 1), c.expected);
  }
}

// Height 0 would make the aspect 800 / 0; the pick returns 0 before any matrix work, and
// gl_all_finite confirms no recorded argument is infinite or NaN.
TEST(SELECTOBJID, ViewportWithoutAreaPicksNothing) {
  testsupport::gl_reset();
  testsupport::gl_answer_query(GL_VIEWPORT, {0, 0, 800, 0});
  EXPECT_EQ(SELECTOBJID(400, 300, 1), 0);
  EXPECT_EQ(testsupport::gl_count("gluPerspective"), 0u);
  EXPECT_EQ(testsupport::gl_count("glMatrixMode"), 0u);
  EXPECT_TRUE(testsupport::gl_all_finite());
}

TEST(ADDNAMETOOBJ, LoadsTheNameAndStopsOnNegatives) {
  testsupport::gl_reset();
  ADDNAMETOOBJ(100);
  ADDNAMETOOBJ(0);
  auto names = gl_calls_named("glLoadName");
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0].arg(0), 100);
  EXPECT_EQ(names[1].arg(0), 0);
  try {
    ADDNAMETOOBJ(-1);
    ADD_FAILURE() << "no stop";
  } catch (const RangeCheckError& e) {
    EXPECT_STREQ(e.what(), "Range check error");
  }
  // The count stays at 2, so the error is raised before any glLoadName for -1.
  EXPECT_EQ(testsupport::gl_count("glLoadName"), 2u);
}
