// Loading a texture, building a model or preparing the outline font with no current OpenGL
// context stops with a fatal error naming the operation, before any name is created and whether
// or not the file exists.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <palvento/VORM_Model.h>
#include "support/temp_files.h"
#include "support/unit/gl_recorder.h"

using namespace Palvento;
using namespace VORM_Model;
using namespace testsupport;

namespace {

struct Operation {
  const char* name;
  std::function<void(const std::string& missing)> run;
};

const Operation OPERATIONS[] = {
    {"LOADTEXTUREMODEL", [](const std::string& f) { LOADTEXTUREMODEL((f + ".bmp").c_str(), 3); }},
    {"LOADTEXTUREBMP", [](const std::string& f) { LOADTEXTUREBMP((f + ".bmp").c_str(), 3); }},
    {"LOADTEXTURETGA", [](const std::string& f) { LOADTEXTURETGA(f + ".tga", 3); }},
    {"LOADTEXTUREPCX", [](const std::string& f) { LOADTEXTUREPCX(f + ".pcx", 3); }},
    {"TEXTURELOADTGAID", [](const std::string& f) { TEXTURELOADTGAID(f + ".tga", 3); }},
    {"LOADPCX", [](const std::string& f) { LOADPCX(f + ".pcx"); }},
    {"LOADTEXTURERGBA", [](const std::string&) {
       const unsigned char pixel[4] = {1, 2, 3, 4};
       LOADTEXTURERGBA(1, 1, pixel);
     }},
    {"BUILDMODELVORM", [](const std::string&) { BUILDMODELVORM(3); }},
};

class NoContext : public testing::Test {
 protected:
  void SetUp() override {
    gl_reset();
    VORMMDL[3] = {};
    TEXTUREMDLVORM[3] = 0;
  }
  void TearDown() override { gl_reset(); }
  TempDir dir;
  std::string missing = dir.path + "/missing";
};

}  // namespace

TEST_F(NoContext, EveryTextureLoadAndModelBuildStopsNamingItself) {
  gl_set_context_current(false);
  for (const Operation& op : OPERATIONS) {
    gl_clear();
    try {
      op.run(missing);
      ADD_FAILURE() << op.name << " went on without a context";
    } catch (const FatalError& e) {
      const std::string text = e.what();
      EXPECT_EQ(text.rfind(std::string(op.name) + ": no OpenGL context is current", 0), 0u) << text;
      EXPECT_NE(text.find("CREATEOGLWINDOW"), std::string::npos) << text;
    }
    EXPECT_TRUE(gl_calls().empty()) << op.name << " called GL before stopping";
  }
  EXPECT_EQ(VORMMDL[3].CUBE.CUBE, 0u);
  EXPECT_EQ(TEXTUREMDLVORM[3], 0u);

  // The outline font's lists too (with a context, INITTEXT needs the window's font service).
  gl_clear();
  try {
    INITTEXT(0.2f, 0, 0, 0);
    ADD_FAILURE() << "INITTEXT went on without a context";
  } catch (const FatalError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("INITTEXT: no OpenGL context is current", 0), 0u) << e.what();
  }
  EXPECT_TRUE(gl_calls().empty());
}

TEST_F(NoContext, WithAContextTheOperationsGoOnAsBefore) {
  for (const Operation& op : OPERATIONS) {
    try {
      op.run(missing);
    } catch (const FatalError& e) {  // LOADPCX stops on the missing file, as it always did
      EXPECT_STREQ(op.name, "LOADPCX");
      EXPECT_EQ(std::string(e.what()).find("no OpenGL context"), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(TEXTUREMDLVORM[3], 0u);  // the missing file loaded nothing
  EXPECT_NE(VORMMDL[3].CUBE.CUBE, 0u);
}
