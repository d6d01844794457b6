// Model drawing, as recorded: texture binding by the image name's ending, the placement's
// scale rule, the eight list calls in kind order.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <palvento/VORM_Model.h>
#include "fixtures/model_slots.h"
#include "support/temp_files.h"
#include "support/unit/gl_recorder.h"

using namespace Palvento;
using namespace VORM_Model;
using namespace testsupport;

namespace {

// Each of the eight lists gets its own name from 11 to 18 and each of the three textures its own
// id, so a recorded call shows which list or texture branch ran.
void give_slot(LONGINT slot) {
  TGLPRIMITIVEMODEL& m = fixtures::cleared_slot(slot);
  m.TRIANGLE.TRIANGLE = 11;
  m.QUAD.QUAD = 12;
  m.CUBE.CUBE = 13;
  m.JOINTTUBE.JOINTTUBE = 14;
  m.MORPHTUBE.MORPHTUBE = 15;
  m.SEMISPHERE.SEMISPHERE = 16;
  m.SPHERE.SPHERE = 17;
  m.TORUS.TORUS = 18;
  TEXTUREMDLVORM[slot] = 101;
  TEXTUREMDLVORMTGA[slot].TEXID = 102;
  TEXTUREMDLVORMPCX[slot] = 103;
}

// The second argument of glBindTexture is the texture name, so 101, 102 and 103 identify the BMP,
// TGA and PCX branches.
std::vector<double> bound_textures() {
  std::vector<double> out;
  for (const GlCall& c : gl_calls_named("glBindTexture")) out.push_back(c.arg(1));
  return out;
}

}  // namespace

TEST(PUTMODELVORM, BindsTheTextureTheEndingSelectsInAnyCase) {
  TempDir dir;
  struct Case {
    std::string file;
    std::vector<double> bound;
  };
  const Case cases[] = {
      {"a.bmp", {101}}, {"b.BmP", {101}}, {"c.tga", {102}}, {"d.TGA", {102}},
      {"e.pcx", {103}}, {"f.jpg", {}},    {"g.xbmp", {101}},  // the last three characters decide
  };
  for (const Case& c : cases) {
    // The file has to exist for any texture to bind; name outlives the draw that reads its c_str
    // pointer.
    const std::string name = dir.write(c.file, "x");
    give_slot(2);
    IMAGEMDLVORM[2] = name.c_str();
    gl_reset();
    PUTMODELVORM(2);
    EXPECT_EQ(bound_textures(), c.bound) << c.file;
  }
  // A missing file, or no name at all, binds nothing.
  give_slot(2);
  IMAGEMDLVORM[2] = "missing\\file.bmp";
  gl_reset();
  PUTMODELVORM(2);
  EXPECT_TRUE(bound_textures().empty());
  IMAGEMDLVORM[2] = nullptr;
  PUTMODELVORM(2);
  EXPECT_TRUE(bound_textures().empty());
}

TEST(PUTMODELVORM, PlacesTheModelAndCallsTheEightListsInKindOrder) {
  give_slot(4);
  IMAGEMDLVORM[4] = nullptr;
  // The six values are read as translation x, y, z followed by scale x, y, z, as the expected
  // translate and scale arguments show.
  VORMMDL[4].CONRECTION = {1, 2, 3, 0.5f, 0.5f, 0.5f};
  gl_reset();
  PUTMODELVORM(4);
  EXPECT_EQ(gl_call_names(), (std::vector<std::string>{"glPushMatrix", "glTranslatef", "glScalef", "glCallList",
                                                       "glCallList", "glCallList", "glCallList", "glCallList",
                                                       "glCallList", "glCallList", "glCallList", "glPopMatrix"}));
  EXPECT_EQ(gl_calls_named("glTranslatef")[0].args, (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(gl_calls_named("glScalef")[0].args, (std::vector<double>{0.5, 0.5, 0.5}));
  std::vector<double> lists;
  for (const GlCall& c : gl_calls_named("glCallList")) lists.push_back(c.arg(0));
  // The order triangle, quad, cube, joint tube, morph tube, semisphere, sphere, torus follows the
  // names 11 to 18.
  EXPECT_EQ(lists, (std::vector<double>{11, 12, 13, 14, 15, 16, 17, 18}));
}

TEST(PUTMODELVORM, AnyFactorNotPositiveDrawsAtUnitScale) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float sx, sy, sz;
    std::vector<double> scale;
  };
  // One bad factor resets all three to 1; NaN falls to unit scale too, so the rule is "not
  // positive" and not "zero or negative".
  for (Case c : {Case{2, 2, 0, {1, 1, 1}}, Case{-1, 2, 2, {1, 1, 1}}, Case{nan, 1, 1, {1, 1, 1}},
                 Case{2, 3, 4, {2, 3, 4}}}) {
    give_slot(5);
    IMAGEMDLVORM[5] = nullptr;
    VORMMDL[5].CONRECTION = {0, 0, 0, c.sx, c.sy, c.sz};
    gl_reset();
    PUTMODELVORM(5);
    EXPECT_EQ(gl_calls_named("glScalef")[0].args, c.scale);
  }
}

TEST(PUTMODELVORM, StopsOnABadSlotOrAShortExistingName) {
  gl_reset();
  // The slot check comes before any GL call, so nothing is recorded.
  EXPECT_THROW(PUTMODELVORM(151), RangeCheckError);
  EXPECT_TRUE(gl_calls().empty());
  TempDir dir;
  const std::string cwd = std::filesystem::current_path();
  // The relative name "ab" resolves in the temporary folder; the working folder is restored
  // afterwards.
  std::filesystem::current_path(dir.path);
  dir.write("ab", "x");
  give_slot(6);
  IMAGEMDLVORM[6] = "ab";
  // An existing name shorter than the three characters the ending needs stops with a range error.
  EXPECT_THROW(PUTMODELVORM(6), RangeCheckError);
  std::filesystem::current_path(cwd);
}
