// With the real GL library: no current context makes texture loading and model building stop
// (GL itself would hand out name 0 and draw nothing); with the window's context they work.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>

#include <palvento/VORM_Model.h>
#include "fixtures/image_files.h"
#include "fixtures/model_slots.h"
#include "support/gl/gl_window.h"
#include "support/temp_files.h"

using namespace Palvento;
using namespace VORM_Model;

TEST(GlContext, TextureLoadsAndModelBuildsStopBeforeTheWindowAndWorkWithIt) {
  testsupport::TempDir dir;
  const std::string image = dir.path + "/red.bmp";
  ASSERT_TRUE(fixtures::write_bmp24(image, 4, 4, [](int, int) { return fixtures::rgb{255, 0, 0}; }));
  fixtures::cleared_slot(5);
  TEXTUREMDLVORM[5] = 0;

  ASSERT_EQ(glGetString(GL_VERSION), nullptr) << "a context is current before the window exists";
  EXPECT_THROW(LOADTEXTUREMODEL(image.c_str(), 5), FatalError);
  EXPECT_THROW(BUILDMODELVORM(5), FatalError);
  EXPECT_THROW(TEXTURELOADTGAID(dir.path + "/none.tga", 5), FatalError);
  EXPECT_EQ(TEXTUREMDLVORM[5], 0u);

  {
    testsupport::GlWindow window(64, 64);
    LOADTEXTUREMODEL(image.c_str(), 5);
    EXPECT_NE(TEXTUREMDLVORM[5], 0u);
    BUILDMODELVORM(5);
    EXPECT_NE(VORMMDL[5].CUBE.CUBE, 0u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }

  // The window's end leaves no context behind: the stop is back.
  EXPECT_THROW(BUILDMODELVORM(5), FatalError);
}
