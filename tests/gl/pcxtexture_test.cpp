// LOADPCX in a real context: which sizes make a texture, the uploaded texels and parameters.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <palvento/Palvento.h>
#include "fixtures/image_files.h"
#include "support/gl/gl_window.h"
#include "support/temp_files.h"

using namespace Palvento;
using fixtures::Bytes;

namespace {

// A width x height PCX (width 0: edges 1 to 0); palette entry i is (i, 2 i, 255 - i).
Bytes pcx(int width, int height, const Bytes& data) {
  return fixtures::pcx_edges(width == 0 ? 1 : 0, 0, width == 0 ? 0 : width - 1, height - 1, data, [](int i) {
    return std::array<uint8_t, 3>{uint8_t(i), uint8_t(2 * i), uint8_t(255 - i)};
  });
}

// Writes the bytes as the named file of the folder; its full name.
std::string write(const testsupport::TempDir& dir, const std::string& name, const Bytes& bytes) {
  return dir.write(name, std::string(bytes.begin(), bytes.end()));
}

GLint level0(GLenum what) {
  GLint v = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, what, &v);
  return v;
}

GLint integer(GLenum what) {
  GLint v = 0;
  glGetIntegerv(what, &v);
  return v;
}

GLint parameter(GLenum what) {
  GLint v = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, what, &v);
  return v;
}

}  // namespace

TEST(LOADPCX, MakesTexturesOnlyForPowerOfTwoSides) {
  testsupport::GlWindow window(64, 64);
  testsupport::TempDir dir;
  struct Case {
    int width, height;
    bool texture;
  } cases[] = {{4, 2, true}, {3, 2, false}, {4, 6, false}, {0, 4, false}, {1, 1, true}};
  for (const Case& c : cases) {
    glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    GLuint probe;
    glGenTextures(1, &probe);  // the name a new texture would take
    glDeleteTextures(1, &probe);
    LONGWORD name = LOADPCX(write(dir, "p.pcx", pcx(c.width, c.height, Bytes(64, 3))));
    if (!c.texture) {
      EXPECT_EQ(name, 0u) << c.width << "x" << c.height;
      EXPECT_FALSE(glIsTexture(probe));
      EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
      continue;
    }
    ASSERT_NE(name, 0u) << c.width << "x" << c.height;
    EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), GLint(name));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(level0(GL_TEXTURE_WIDTH), c.width);
    EXPECT_EQ(level0(GL_TEXTURE_HEIGHT), c.height);
    EXPECT_EQ(level0(GL_TEXTURE_INTERNAL_FORMAT), GL_RGB);  // the fourth byte is dropped
    EXPECT_EQ(level0(GL_TEXTURE_ALPHA_SIZE), 0);
    EXPECT_EQ(parameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(parameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    EXPECT_EQ(parameter(GL_TEXTURE_WRAP_S), GL_REPEAT);
    EXPECT_EQ(parameter(GL_TEXTURE_WRAP_T), GL_REPEAT);
  }
}

TEST(LOADPCX, UploadsPaletteColoursTopRowFirstAndOpaque) {
  testsupport::GlWindow window(64, 64);
  testsupport::TempDir dir;
  // 4 x 2: a run of three of entry 5, entry 7, nothing from 0xC0, entry 0xC8 by a run of one,
  // then the data ends with three pixels unreached.
  LONGWORD name = LOADPCX(write(dir, "t.pcx", pcx(4, 2, {0xC3, 0x05, 0x07, 0xC0, 0x05, 0xC1, 0xC8})));
  ASSERT_NE(name, 0u);
  Bytes texels(4 * 2 * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  auto px = [](int i) { return Bytes{uint8_t(i), uint8_t(2 * i), uint8_t(255 - i), 255}; };
  Bytes expected;
  for (Bytes p : {px(5), px(5), px(5), px(7), px(0xC8), Bytes{0, 0, 0, 255}, Bytes{0, 0, 0, 255}, Bytes{0, 0, 0, 255}})
    expected.insert(expected.end(), p.begin(), p.end());
  EXPECT_EQ(texels, expected);
}

TEST(LOADPCX, UnreadableFileStops) {
  testsupport::GlWindow window(64, 64);
  testsupport::TempDir dir;
  EXPECT_THROW(LOADPCX(dir.path + "/missing.pcx"), InOutError);
  EXPECT_THROW(LOADPCX(write(dir, "short.pcx", Bytes(896, 0))), RangeCheckError);
}
