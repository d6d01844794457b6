// The model builder's display lists, as recorded: element frames in their exact order for
// every kind, switches, back sides, counts, and the stops.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <palvento/VORM_Model.h>
#include "fixtures/model_slots.h"
#include "support/unit/gl_recorder.h"

using namespace Palvento;
using namespace VORM_Model;
using namespace testsupport;

namespace {

// Call names with each glBegin..glEnd collapsed to "geometry".
std::vector<std::string> skeleton(const std::vector<GlCall>& calls) {
  // Only glBegin is kept, as "geometry". Every call up to glEnd is dropped, so lists compare by
  // their state and matrix calls whatever their vertex counts.
  std::vector<std::string> out;
  bool inside = false;
  for (const GlCall& c : calls) {
    if (c.name == "glBegin") {
      out.push_back("geometry");
      inside = true;
    } else if (c.name == "glEnd") {
      inside = false;
    } else if (!inside) {
      out.push_back(c.name);
    }
  }
  return out;
}

// The calls recorded into list `name` (between its glNewList and glEndList).
std::vector<GlCall> list_content(LONGWORD name) {
  std::vector<GlCall> out;
  bool inside = false;
  for (const GlCall& c : gl_calls()) {
    // The first argument of glNewList is the list name. Calls are collected until the next
    // glEndList. A name recorded twice would gather both recordings.
    if (c.name == "glNewList") inside = static_cast<LONGWORD>(c.arg(0)) == name;
    else if (c.name == "glEndList") inside = false;
    else if (inside) out.push_back(c);
  }
  return out;
}

// Gives element 1 of a table every switch on and distinct transform values.
template <class TABLE>
void fill_common(TABLE& t, LONGINT switches) {
  // COUNT 1 means only element 1 is built. Index 0 is left alone.
  t.COUNT = 1;
  t.SETBLEND[1] = switches;
  t.SETSPRITE[1] = switches;
  // The requires-expressions let one template serve tables with and without a back-face switch or
  // a scale.
  if constexpr (requires { t.SETBACKFACE[1]; }) t.SETBACKFACE[1] = switches;
  t.X[1] = 1;
  t.Y[1] = 2;
  t.Z[1] = 3;
  t.RX[1] = 10;
  t.RY[1] = 20;
  t.RZ[1] = 30;
  if constexpr (requires { t.SX[1]; }) {
    t.SX[1] = 2;
    t.SY[1] = 3;
    t.SZ[1] = 4;
  }
  // The texture values are distinct, so each shows where it lands. TX and TY appear in the texture
  // translate, TR in the last rotation, TSX and TSY in the second scale.
  t.TX[1] = 0.25f;
  t.TY[1] = 0.5f;
  t.TR[1] = 45;
  t.TSX[1] = 2;
  t.TSY[1] = 3;
}

void fill_slot(LONGINT slot, LONGINT switches) {
  // cleared_slot returns the slot's model; each kind then gets the common values plus a few shape
  // values of its own.
  TGLPRIMITIVEMODEL& m = fixtures::cleared_slot(slot);
  fill_common(m.TRIANGLE, switches);
  m.TRIANGLE.TX2[1] = 2;
  m.TRIANGLE.X2[1] = 1;
  m.TRIANGLE.Y3[1] = 1;
  fill_common(m.QUAD, switches);
  m.QUAD.X2[1] = m.QUAD.X4[1] = 1;
  m.QUAD.Y1[1] = m.QUAD.Y2[1] = 1;
  fill_common(m.CUBE, switches);
  fill_common(m.JOINTTUBE, switches);
  m.JOINTTUBE.N[1] = 4;
  m.JOINTTUBE.DIVISION[1] = 1;
  m.JOINTTUBE.R[1] = 1;
  m.JOINTTUBE.H[1] = 2;
  fill_common(m.MORPHTUBE, switches);
  // The plane-texture switch takes the same value, so with switches 1 the morph tube uses the disc
  // emitter.
  m.MORPHTUBE.SETPLANETEXTURE[1] = switches;
  m.MORPHTUBE.N[1] = 4;
  m.MORPHTUBE.RS1[1] = m.MORPHTUBE.RS2[1] = 1;
  m.MORPHTUBE.RI1[1] = m.MORPHTUBE.RI2[1] = 2;
  fill_common(m.SEMISPHERE, switches);
  m.SEMISPHERE.R[1] = 1;
  m.SEMISPHERE.N[1] = 8;
  m.SEMISPHERE.ND1[1] = 1;
  m.SEMISPHERE.ND2[1] = 4;
  fill_common(m.SPHERE, switches);
  m.SPHERE.R[1] = 1;
  m.SPHERE.N[1] = 8;
  fill_common(m.TORUS, switches);
  m.TORUS.TUBER[1] = 1;
  m.TORUS.R[1] = 3;
  m.TORUS.SIDES[1] = 4;
  m.TORUS.RINGS[1] = 3;
}

using Names = std::vector<std::string>;

// Blend enable, alpha-test enable and its alpha function, then the modelview push and the
// element's translation. The tests below check content[0..4] against these.
const Names SWITCHES_ON = {"glEnable", "glEnable", "glAlphaFunc", "glPushMatrix", "glTranslatef"};
const Names ROTATIONS = {"glRotatef", "glRotatef", "glRotatef"};
const Names TEXTURE_FRAME = {"glMatrixMode", "glPushMatrix", "glTranslatef", "glRotatef", "glScalef"};
// Unwinds the frame in reverse: pop the texture matrix, return to modelview and pop it, then four
// state calls.
const Names CLOSE_FRAME = {"glPopMatrix", "glMatrixMode", "glPopMatrix",
                           "glDisable",   "glDepthMask",  "glDisable",  "glDisable"};
// Front geometry, a cull switch, back geometry, and a second cull switch.
const Names TWIN_PASS = {"geometry", "glCullFace", "geometry", "glCullFace"};
// The sphere emitters bracket their strips in their own push, translate and pop.
Names centred(int strips) {
  Names out = {"glPushMatrix", "glTranslatef"};
  out.insert(out.end(), strips, "geometry");
  out.push_back("glPopMatrix");
  return out;
}

Names concat(std::initializer_list<Names> parts) {
  Names out;
  for (const Names& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

}  // namespace

TEST(BUILDMODELVORM, RecordsEachKindsElementFrameInOrder) {
  gl_reset();
  fill_slot(3, 1);
  BUILDMODELVORM(3);
  const TGLPRIMITIVEMODEL& m = VORMMDL[3];
  struct Case {
    const char* kind;
    LONGWORD list;
    Names expected;
  };
  // The cube has no twin pass, only one geometry block. Both tubes add one rotation before the
  // element's three. The semisphere wraps its strips in a glDisable and glEnable pair. The spheres
  // and torus record 2, 4 and 3 strips with the values filled in.
  const Case cases[] = {
      {"triangle", m.TRIANGLE.TRIANGLE, concat({SWITCHES_ON, ROTATIONS, TEXTURE_FRAME, TWIN_PASS, CLOSE_FRAME})},
      {"quad", m.QUAD.QUAD, concat({SWITCHES_ON, ROTATIONS, TEXTURE_FRAME, TWIN_PASS, CLOSE_FRAME})},
      {"cube", m.CUBE.CUBE, concat({SWITCHES_ON, ROTATIONS, {"glScalef"}, TEXTURE_FRAME, {"geometry"}, CLOSE_FRAME})},
      {"joint tube", m.JOINTTUBE.JOINTTUBE,
       concat({SWITCHES_ON, {"glRotatef"}, ROTATIONS, {"glScalef"}, TEXTURE_FRAME, TWIN_PASS, CLOSE_FRAME})},
      {"morph tube", m.MORPHTUBE.MORPHTUBE,
       concat({SWITCHES_ON, {"glRotatef"}, ROTATIONS, {"glScalef"}, TEXTURE_FRAME, TWIN_PASS, CLOSE_FRAME})},
      {"semisphere", m.SEMISPHERE.SEMISPHERE,
       concat({SWITCHES_ON, ROTATIONS, {"glScalef"}, TEXTURE_FRAME, {"glDisable"}, centred(2), {"glEnable"},
               CLOSE_FRAME})},
      {"sphere", m.SPHERE.SPHERE, concat({SWITCHES_ON, ROTATIONS, {"glScalef"}, TEXTURE_FRAME, centred(4), CLOSE_FRAME})},
      {"torus", m.TORUS.TORUS,
       concat({SWITCHES_ON, ROTATIONS, {"glScalef"}, TEXTURE_FRAME, centred(3), CLOSE_FRAME})},
  };
  for (const Case& c : cases) {
    const auto content = list_content(c.list);
    EXPECT_EQ(skeleton(content), c.expected) << c.kind;
    // Blending first, then the sprite switch; the modelview translation is the element's.
    ASSERT_GE(content.size(), 5u);
    EXPECT_EQ(content[0].arg(0), GL_BLEND) << c.kind;
    EXPECT_EQ(content[1].arg(0), GL_ALPHA_TEST) << c.kind;
    // content[2] is glAlphaFunc; its second argument, the reference value, is 0.4.
    EXPECT_FLOAT_EQ(content[2].arg(1), 0.4f) << c.kind;
    // content[4] is glTranslatef, carrying the element's X, Y and Z of 1, 2 and 3.
    EXPECT_EQ(content[4].args, (std::vector<double>{1, 2, 3})) << c.kind;
  }
  EXPECT_TRUE(gl_all_finite());
}

TEST(BUILDMODELVORM, TubeTurnRotationsScaleAndTextureTransformCarryTheElementsValues) {
  gl_reset();
  fill_slot(4, 1);
  BUILDMODELVORM(4);
  const auto content = list_content(VORMMDL[4].JOINTTUBE.JOINTTUBE);
  const auto rotations = [&] {
    std::vector<std::vector<double>> r;
    for (const GlCall& c : content)
      if (c.name == "glRotatef") r.push_back(c.args);
    return r;
  }();
  // Five rotations: the emitter turn, then RX, RY and RZ (10, 20, 30) about x, y and z, then the
  // texture turn TR about z.
  ASSERT_EQ(rotations.size(), 5u);
  EXPECT_EQ(rotations[0], (std::vector<double>{90, -1, 0, 0}));  // emitter +Z onto model +Y
  EXPECT_EQ(rotations[1], (std::vector<double>{10, 1, 0, 0}));
  EXPECT_EQ(rotations[2], (std::vector<double>{20, 0, 1, 0}));
  EXPECT_EQ(rotations[3], (std::vector<double>{30, 0, 0, 1}));
  EXPECT_EQ(rotations[4], (std::vector<double>{45, 0, 0, 1}));  // texture turn
  const auto scales = gl_calls_named("glScalef");
  const auto culls = [&] {
    std::vector<double> r;
    for (const GlCall& c : content)
      if (c.name == "glCullFace") r.push_back(c.arg(0));
    return r;
  }();
  // Front faces are culled for the first pass, back faces for the second.
  EXPECT_EQ(culls, (std::vector<double>{GL_FRONT, GL_BACK}));
  std::vector<std::vector<double>> tube_scales;
  for (const GlCall& c : content)
    if (c.name == "glScalef") tube_scales.push_back(c.args);
  ASSERT_EQ(tube_scales.size(), 2u);
  EXPECT_EQ(tube_scales[0], (std::vector<double>{2, 3, 4}));
  // The element scale is SX, SY, SZ = 2, 3, 4. The texture scale is TSX, TSY with 1 for z.
  EXPECT_EQ(tube_scales[1], (std::vector<double>{2, 3, 1}));
  // The texture transform runs in texture mode: translate (TX, TY, 0).
  for (size_t i = 0; i < content.size(); ++i)
    if (content[i].name == "glMatrixMode" && content[i].arg(0) == GL_TEXTURE) {
      // After glMatrixMode(GL_TEXTURE) come glPushMatrix and then the translate, hence i + 2. Only
      // the first texture-mode switch is checked.
      EXPECT_EQ(content[i + 2].args, (std::vector<double>{0.25, 0.5, 0}));
      break;
    }
}

namespace {

// The calls of every glBegin..glEnd block of a list (the blocks' content, in order).
std::vector<std::vector<GlCall>> geometry_blocks(const std::vector<GlCall>& calls) {
  // Each block keeps its glBegin and glEnd. Calls between blocks are dropped.
  std::vector<std::vector<GlCall>> out;
  bool inside = false;
  for (const GlCall& c : calls) {
    if (c.name == "glBegin") {
      out.emplace_back();
      inside = true;
    }
    if (inside) out.back().push_back(c);
    if (c.name == "glEnd") inside = false;
  }
  return out;
}

// What an emitter records on its own, as blocks.
template <class Emit>
std::vector<std::vector<GlCall>> emitted_blocks(Emit&& emit) {
  // Clearing first leaves only the emitter's own calls, issued outside any list.
  gl_clear();
  emit();
  return geometry_blocks(gl_calls());
}

// Blocks must match in count, and each call must match in name and arguments.
bool same_calls(const std::vector<std::vector<GlCall>>& a, const std::vector<std::vector<GlCall>>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].size() != b[i].size()) return false;
    for (size_t k = 0; k < a[i].size(); ++k)
      if (a[i][k].name != b[i][k].name || a[i][k].args != b[i][k].args) return false;
  }
  return true;
}

}  // namespace

// The back-side pass between the two glCullFace calls is the kind's twin emitter with the
// element's own values, and the front pass before it the plain emitter.
TEST(BUILDMODELVORM, BackSidePassIsTheTwinEmitter) {
  // Plane 0 sends the morph tube to the frustum emitters, plane 1 to the disc ones.
  for (LONGINT plane : {0, 1}) {
    gl_reset();
    fill_slot(6, 1);
    VORMMDL[6].MORPHTUBE.SETPLANETEXTURE[1] = plane;
    BUILDMODELVORM(6);
    const TGLPRIMITIVEMODEL& m = VORMMDL[6];
    const TGLTRIANGLE& t = m.TRIANGLE;
    const TGLQUAD& q = m.QUAD;
    const TGLJOINTTUBE& j = m.JOINTTUBE;
    const TGLMORPHTUBE& mt = m.MORPHTUBE;
    struct Case {
      const char* kind;
      std::vector<GlCall> list;
      std::function<void()> front, back;
    };
    const Case cases[] = {
        {"triangle", list_content(t.TRIANGLE),
         [&] { TTRIANGOLO_(t.TX2[1], t.X1[1], t.Y1[1], t.Z1[1], t.X2[1], t.Y2[1], t.Z2[1], t.X3[1], t.Y3[1],
                           t.Z3[1]); },
         [&] { TTRIANGOLO2_(t.TX2[1], t.X1[1], t.Y1[1], t.Z1[1], t.X2[1], t.Y2[1], t.Z2[1], t.X3[1], t.Y3[1],
                            t.Z3[1]); }},
        {"quad", list_content(q.QUAD),
         [&] { QUAD_(q.X1[1], q.Y1[1], q.Z1[1], q.X2[1], q.Y2[1], q.Z2[1], q.X3[1], q.Y3[1], q.Z3[1], q.X4[1],
                     q.Y4[1], q.Z4[1]); },
         [&] { QUAD2_(q.X1[1], q.Y1[1], q.Z1[1], q.X2[1], q.Y2[1], q.Z2[1], q.X3[1], q.Y3[1], q.Z3[1], q.X4[1],
                      q.Y4[1], q.Z4[1]); }},
        {"joint tube", list_content(j.JOINTTUBE),
         [&] { GIUTOTUBO_(0, 0, 0, j.N[1], j.DIVISION[1], j.START[1], j.FINE[1], j.R[1], j.RY1[1], j.RY2[1],
                          j.H[1]); },
         [&] { GIUTOTUBO2_(0, 0, 0, j.N[1], j.DIVISION[1], j.START[1], j.FINE[1], j.R[1], j.RY1[1], j.RY2[1],
                           j.H[1]); }},
        {"morph tube", list_content(mt.MORPHTUBE),
         [&] {
           (plane == 1 ? DISCO_ : CONOTRONCO_)(0, 0, 0, mt.N[1], mt.START[1], mt.FINE[1], mt.RS1[1], mt.RS2[1],
                                               mt.RI1[1], mt.RI2[1], mt.H[1]);
         },
         [&] {
           (plane == 1 ? DISCO2_ : CONOTRONCO2_)(0, 0, 0, mt.N[1], mt.START[1], mt.FINE[1], mt.RS1[1], mt.RS2[1],
                                                 mt.RI1[1], mt.RI2[1], mt.H[1]);
         }},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.kind) + (plane == 1 ? ", disc" : ""));
      size_t cull = 0;
      while (cull < c.list.size() && c.list[cull].name != "glCullFace") ++cull;
      ASSERT_LT(cull, c.list.size());
      const std::vector<GlCall> before(c.list.begin(), c.list.begin() + cull);
      const std::vector<GlCall> after(c.list.begin() + cull, c.list.end());
      const auto front = emitted_blocks(c.front), back = emitted_blocks(c.back);
      ASSERT_FALSE(same_calls(front, back));  // the twin differs, or the check proves nothing
      // geometry_blocks drops the frame calls, so only the geometry of each pass is compared with
      // what the emitter records alone.
      EXPECT_TRUE(same_calls(geometry_blocks(before), front));
      EXPECT_TRUE(same_calls(geometry_blocks(after), back));
    }
  }
}

TEST(BUILDMODELVORM, OnlyTheValueOneSwitchesOn) {
  // 0, 2 and -1 all count as off; only exactly 1 switches anything on.
  for (LONGINT value : {0, 2, -1}) {
    gl_reset();
    fill_slot(5, value);
    BUILDMODELVORM(5);
    EXPECT_EQ(gl_count("glEnable"), 0u) << value;  // no blend, no sprite, no cull bracket
    EXPECT_EQ(gl_count("glCullFace"), 0u) << value;
    EXPECT_EQ(gl_count("glAlphaFunc"), 0u) << value;
    // A morph tube with a switch other than 1 takes the frustum: four vertices per step.
    const auto morph = list_content(VORMMDL[5].MORPHTUBE.MORPHTUBE);
    // 20 is 5 steps of 4 vertices in a single pass, since the back-side pass is off.
    EXPECT_EQ(std::count_if(morph.begin(), morph.end(), [](const GlCall& c) { return c.name == "glVertex3f"; }), 20)
        << value;
  }
  gl_reset();
  fill_slot(5, 1);
  BUILDMODELVORM(5);
  const auto morph = list_content(VORMMDL[5].MORPHTUBE.MORPHTUBE);
  // The disc: two vertices per step, front and back pass.
  EXPECT_EQ(std::count_if(morph.begin(), morph.end(), [](const GlCall& c) { return c.name == "glVertex3f"; }), 20);
}

TEST(BUILDMODELVORM, EmptyAndNegativeCountsGiveEightEmptyLists) {
  for (LONGINT count : {0, -1}) {
    gl_reset();
    TGLPRIMITIVEMODEL& m = VORMMDL[6];
    // Clearing the whole model also zeroes the eight stored list names before the build.
    m = {};
    m.TRIANGLE.COUNT = m.QUAD.COUNT = m.CUBE.COUNT = m.JOINTTUBE.COUNT = count;
    m.MORPHTUBE.COUNT = m.SEMISPHERE.COUNT = m.SPHERE.COUNT = m.TORUS.COUNT = count;
    BUILDMODELVORM(6);
    // With nothing to build, each kind still takes one name and records an empty list.
    const Names one_kind = {"glGenLists", "glNewList", "glEndList"};
    Names expected;
    for (int k = 0; k < 8; ++k) expected.insert(expected.end(), one_kind.begin(), one_kind.end());
    // A slot built before (the first pass here rebuilds one an earlier test may have built, the
    // second one built by the first) deletes its eight earlier lists right after the first name.
    Names calls = gl_call_names();
    if (count == -1 || std::count(calls.begin(), calls.end(), "glDeleteLists") > 0)
      expected.insert(expected.begin() + 1, 8, "glDeleteLists");
    EXPECT_EQ(calls, expected) << count;
    // Each glGenLists asks for a single name.
    for (const GlCall& c : gl_calls_named("glGenLists")) EXPECT_EQ(c.arg(0), 1);
    const LONGWORD names[] = {m.TRIANGLE.TRIANGLE, m.QUAD.QUAD,           m.CUBE.CUBE,     m.JOINTTUBE.JOINTTUBE,
                              m.MORPHTUBE.MORPHTUBE, m.SEMISPHERE.SEMISPHERE, m.SPHERE.SPHERE, m.TORUS.TORUS};
    // Every kind stores a nonzero name even when its list is empty.
    for (LONGWORD n : names) EXPECT_NE(n, 0u);
  }
}

TEST(BUILDMODELVORM, BuildingTwiceStoresFreshNames) {
  gl_reset();
  fixtures::cleared_slot(7);
  BUILDMODELVORM(7);
  const TGLPRIMITIVEMODEL& m = VORMMDL[7];
  const LONGWORD first[] = {m.TRIANGLE.TRIANGLE, m.QUAD.QUAD,           m.CUBE.CUBE,     m.JOINTTUBE.JOINTTUBE,
                            m.MORPHTUBE.MORPHTUBE, m.SEMISPHERE.SEMISPHERE, m.SPHERE.SPHERE, m.TORUS.TORUS};
  // Deletes recorded so far are counted first, so the check below looks only at the second
  // build's.
  const size_t deleted_before = gl_calls_named("glDeleteLists").size();
  BUILDMODELVORM(7);
  EXPECT_NE(VORMMDL[7].CUBE.CUBE, first[2]);
  // The second build deletes the eight lists of the first, one by one.
  const auto deleted = gl_calls_named("glDeleteLists");
  ASSERT_EQ(deleted.size(), deleted_before + 8);
  for (int k = 0; k < 8; ++k) {
    // Each delete frees one first-build name, in kind order from triangle to torus, with a range
    // of 1.
    EXPECT_EQ(static_cast<LONGWORD>(deleted[deleted_before + k].arg(0)), first[k]) << k;
    EXPECT_EQ(deleted[deleted_before + k].arg(1), 1) << k;
  }
}

TEST(BUILDMODELVORM, StopsOnABadSlotAfterTheFirstNameAndAtElement101) {
  gl_reset();
  // Slot 151 is out of range. The throw comes after one glGenLists, so a name is taken before the
  // slot is checked.
  EXPECT_THROW(BUILDMODELVORM(151), RangeCheckError);
  EXPECT_EQ(gl_call_names(), (Names{"glGenLists"}));
  EXPECT_THROW(BUILDMODELVORM(-1), RangeCheckError);

  gl_reset();
  fixtures::cleared_slot(8);
  // Element 101 is one past the table, so the cube build throws there. Elements 1..100 get unit
  // scales.
  VORMMDL[8].CUBE.COUNT = 101;
  for (LONGINT i = 1; i <= 100; ++i) VORMMDL[8].CUBE.SX[i] = VORMMDL[8].CUBE.SY[i] = VORMMDL[8].CUBE.SZ[i] = 1;
  EXPECT_THROW(BUILDMODELVORM(8), RangeCheckError);
  // 100 boxes were recorded into the cube list, which is still open.
  EXPECT_EQ(gl_count("glNewList"), 3u);
  EXPECT_EQ(gl_count("glEndList"), 2u);
  EXPECT_EQ(gl_count("glScalef"), 200u);  // element scale and texture scale per box
}

TEST(emit_model_immediate, IssuesWhatTheListsHold) {
  gl_reset();
  fill_slot(9, 1);
  BUILDMODELVORM(9);
  Names compiled;
  // Leaves out list management, keeping only the calls the lists recorded, in order.
  for (const std::string& n : gl_call_names())
    if (n != "glGenLists" && n != "glDeleteLists" && n != "glNewList" && n != "glEndList") compiled.push_back(n);
  gl_clear();
  emit_model_immediate(9);
  // Immediate emission issues exactly those calls, in the same order.
  EXPECT_EQ(gl_call_names(), compiled);
}
