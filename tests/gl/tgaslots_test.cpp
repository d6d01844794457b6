// The TGA texture slots in a real context: fresh names, uploaded texels and parameters, slot
// bounds, failed and missing loads, rows of any width.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <palvento/Palvento.h>
#include "fixtures/image_files.h"
#include "support/gl/gl_window.h"
#include "support/temp_files.h"
#include "support/message_boxes.h"

using namespace Palvento;
using fixtures::Bytes;

namespace {

using fixtures::tga;

// Writes the bytes as the named file of the folder; its full name.
std::string write(const testsupport::TempDir& dir, const std::string& name, const Bytes& bytes) {
  return dir.write(name, std::string(bytes.begin(), bytes.end()));
}

GLint level0(GLenum what) {
  GLint v = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, what, &v);
  return v;
}

GLint parameter(GLenum what) {
  GLint v = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, what, &v);
  return v;
}

GLint integer(GLenum what) {
  GLint v = 0;
  glGetIntegerv(what, &v);
  return v;
}

// Level 0 of the bound texture as tightly packed bytes of the given format.
Bytes texels(GLenum format, int components) {
  Bytes out(size_t(level0(GL_TEXTURE_WIDTH)) * level0(GL_TEXTURE_HEIGHT) * components);
  GLint pack = integer(GL_PACK_ALIGNMENT);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, format, GL_UNSIGNED_BYTE, out.data());
  glPixelStorei(GL_PACK_ALIGNMENT, pack);
  return out;
}

}  // namespace

TEST(TEXTURELOADTGAID, TwentyFourBitGivesFreshThreeComponentTexture) {
  testsupport::GlWindow window(64, 64);
  testsupport::TempDir dir;
  TEXTURETGA2[0] = {};
  TEXTURELOADTGAID(write(dir, "rgb.tga", tga(2, 2, 2, 24, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})), 0);
  const TGATEXTURE& slot = TEXTURETGA2[0];
  ASSERT_NE(slot.TEXID, 0u);
  EXPECT_TRUE(glIsTexture(slot.TEXID));
  EXPECT_EQ(slot.IMAGEDATA, nullptr);  // freed after the upload
  EXPECT_EQ(slot.WIDTH, 2u);
  EXPECT_EQ(slot.HEIGHT, 2u);
  EXPECT_EQ(slot.BPP, 24u);
  EXPECT_EQ(slot.TYP, LONGWORD{GL_RGB});
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), GLint(slot.TEXID));
  EXPECT_EQ(level0(GL_TEXTURE_COMPONENTS), 3);
  EXPECT_EQ(level0(GL_TEXTURE_ALPHA_SIZE), 0);
  EXPECT_EQ(texels(GL_RGB, 3), (Bytes{3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10}));
  EXPECT_EQ(parameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR);
  EXPECT_EQ(parameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
  EXPECT_EQ(parameter(GL_TEXTURE_WRAP_S), GL_REPEAT);
  EXPECT_EQ(parameter(GL_TEXTURE_WRAP_T), GL_REPEAT);

  // Loading the slot again makes a new name and keeps the earlier texture object.
  LONGWORD first = slot.TEXID;
  TEXTURELOADTGAID(write(dir, "rgba.tga", tga(10, 2, 1, 32, {0x81, 10, 20, 30, 40})), 0);
  EXPECT_NE(slot.TEXID, first);
  EXPECT_TRUE(glIsTexture(first));
  EXPECT_EQ(slot.TYP, LONGWORD{GL_RGBA});
  EXPECT_EQ(level0(GL_TEXTURE_COMPONENTS), 4);
  EXPECT_EQ(texels(GL_RGBA, 4), (Bytes{30, 20, 10, 40, 30, 20, 10, 40}));
}

TEST(TEXTURELOADTGAID, RowsOfAnyLengthUploadUnsheared) {
  testsupport::GlWindow window(64, 64);
  testsupport::TempDir dir;
  // 3 x 2 pixels of 24 bits: rows of 9 bytes.
  Bytes bgr;
  for (int i = 0; i < 18; ++i) bgr.push_back(uint8_t(i + 1));
  Bytes rgb;
  for (int p = 0; p < 6; ++p) rgb.insert(rgb.end(), {bgr[3 * p + 2], bgr[3 * p + 1], bgr[3 * p]});
  std::string file = write(dir, "w3.tga", tga(2, 3, 2, 24, bgr));
  for (GLint alignment : {4, 2, 8, 1}) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    TEXTURELOADTGAID(file, 7);
    EXPECT_EQ(texels(GL_RGB, 3), rgb) << alignment;
    EXPECT_EQ(integer(GL_UNPACK_ALIGNMENT), alignment);  // the caller's alignment comes back
  }
}

TEST(TEXTURELOADTGAID, FailedOrMissingLoadKeepsTheSlot) {
  testsupport::GlWindow window(64, 64);
  testsupport::TempDir dir;
  TEXTURETGA2[3] = {};
  TEXTURELOADTGAID(write(dir, "ok.tga", tga(2, 1, 1, 24, {1, 2, 3})), 3);
  LONGWORD kept = TEXTURETGA2[3].TEXID;
  ASSERT_NE(kept, 0u);
  GLuint probe;
  glGenTextures(1, &probe);  // the next name that a load would take, had it made one
  glDeleteTextures(1, &probe);

  testsupport::MessageBoxRecorder boxes;
  TEXTURELOADTGAID(write(dir, "bad.tga", tga(2, 1, 1, 16, {1, 2})), 3);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, "Invalid texture information");
  TEXTURELOADTGAID(dir.path + "/missing.tga", 3);
  TEXTURELOADTGAID(dir.path, 3);  // a folder is no file
  TEXTURELOADTGAID(dir.path + "/missing.tga", 201);  // no file: the number is not looked at
  EXPECT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(TEXTURETGA2[3].TEXID, kept);
  EXPECT_FALSE(glIsTexture(probe));

  glBindTexture(GL_TEXTURE_2D, 0);
  TEXTURETGASELECTID(3);
  EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), GLint(kept));
  TEXTURETGA2[4] = {};
  TEXTURETGASELECTID(4);  // never loaded: the default texture
  EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), 0);
}

TEST(TEXTURETGASELECTID, SlotsRunFrom0To200) {
  testsupport::GlWindow window(64, 64);
  testsupport::TempDir dir;
  std::string file = write(dir, "one.tga", tga(2, 1, 1, 24, {1, 2, 3}));
  TEXTURELOADTGAID(file, 200);
  ASSERT_NE(TEXTURETGA2[200].TEXID, 0u);
  glBindTexture(GL_TEXTURE_2D, 0);
  TEXTURETGASELECTID(200);
  EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), GLint(TEXTURETGA2[200].TEXID));
  EXPECT_THROW(TEXTURETGASELECTID(201), RangeCheckError);
  EXPECT_THROW(TEXTURETGASELECTID(-1), RangeCheckError);
  EXPECT_THROW(TEXTURELOADTGAID(file, 201), RangeCheckError);
}

TEST(TEXTURELOADTGAID, QuadShowsTextureWithLinearFilterAndRepeat) {
  testsupport::GlWindow window(80, 20);
  testsupport::TempDir dir;
  // 2 x 1: red, then blue (stored B, G, R).
  TEXTURELOADTGAID(write(dir, "rb.tga", tga(2, 2, 1, 24, {0, 0, 255, 255, 0, 0})), 5);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glBegin(GL_QUADS);  // the whole window, texture repeated twice across
  glTexCoord2f(0, 0), glVertex2f(-1, -1);
  glTexCoord2f(2, 0), glVertex2f(1, -1);
  glTexCoord2f(2, 1), glVertex2f(1, 1);
  glTexCoord2f(0, 1), glVertex2f(-1, 1);
  glEnd();
  Bytes row = testsupport::read_pixels(0, 10, 80, 1);
  auto px = [&](int x) { return Bytes(row.begin() + 4 * x, row.begin() + 4 * x + 3); };
  auto near = [](const Bytes& a, const Bytes& b) {
    for (int i = 0; i < 3; ++i)
      if (std::abs(int(a[i]) - int(b[i])) > 8) return false;
    return true;
  };
  EXPECT_TRUE(near(px(10), {255, 0, 0}));  // texel centres
  EXPECT_TRUE(near(px(30), {0, 0, 255}));
  EXPECT_TRUE(near(px(50), {255, 0, 0}));
  EXPECT_TRUE(near(px(70), {0, 0, 255}));
  // Between texel centres the colours mix; at the left edge the wrap mixes in the last texel.
  Bytes between = px(20);
  EXPECT_GT(between[0], 90);
  EXPECT_GT(between[2], 90);
  Bytes edge = px(0);
  EXPECT_GT(edge[0], 90);
  EXPECT_GT(edge[2], 90);
}
