// Model textures in a real context: the loader chosen by the name's ending in any case, the
// three texture entries of a slot independent, BMP colours right for every width.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <palvento/VORM_Model.h>
#include "fixtures/image_files.h"
#include "support/gl/gl_window.h"
#include "support/message_boxes.h"
#include "support/temp_files.h"

using namespace VORM_Model;
using fixtures::Bytes;

namespace {

using fixtures::text_of;

// Pixel (x, y) of a test picture, y counted from the bottom row.
Bytes colour(int x, int y) { return {uint8_t(40 * x + 1), uint8_t(100 + y), uint8_t(250 - 30 * x)}; }

// A bitmap of the test picture: rows bottom first, B, G, R, padded to 4 bytes; `bits` is only
// what the header declares.
Bytes bmp(int width, int height, uint16_t bits = 24) {
  return fixtures::bmp(width, height, bits, fixtures::bmp_rows(width, height, 24, [&](Bytes& out, int x, int y) {
    const Bytes c = colour(x, height - 1 - y);
    out.insert(out.end(), {c[2], c[1], c[0]});
  }));
}

Bytes tga24(uint16_t width, uint16_t height) { return fixtures::tga(2, width, height, 24, Bytes(3u * width * height, 0x44)); }

Bytes pcx(int width, int height) {
  return fixtures::pcx(width, height, {}, [](int) { return std::array<uint8_t, 3>{0x33, 0x33, 0x33}; });
}

GLint integer(GLenum what) {
  GLint v = 0;
  glGetIntegerv(what, &v);
  return v;
}

struct Entries {
  LONGWORD bmp, tga, pcx;
  bool operator==(const Entries&) const = default;
};

Entries entries(LONGINT num) { return {TEXTUREMDLVORM[num], TEXTUREMDLVORMTGA[num].TEXID, TEXTUREMDLVORMPCX[num]}; }

void set_entries(LONGINT num, Entries e) {
  TEXTUREMDLVORM[num] = e.bmp;
  TEXTUREMDLVORMTGA[num].TEXID = e.tga;
  TEXTUREMDLVORMPCX[num] = e.pcx;
}

}  // namespace

TEST(LOADTEXTUREBMP, RowsOfAnyWidthShowTheRightColours) {
  testsupport::GlWindow window(64, 64);
  testsupport::TempDir dir;
  for (int width : {5, 4, 1, 3}) {
    const int height = 3;
    std::string name = dir.write("w" + std::to_string(width) + ".bmp", text_of(bmp(width, height)));
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    LOADTEXTUREBMP(name.c_str(), 9);
    ASSERT_NE(TEXTUREMDLVORM[9], 0u);
    EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), GLint(TEXTUREMDLVORM[9]));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(integer(GL_UNPACK_ALIGNMENT), 4);
    Bytes texels(size_t(width) * height * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    Bytes expected;  // bottom row first: the bottom of the picture lies at t = 0
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        Bytes c = colour(x, y);
        expected.insert(expected.end(), c.begin(), c.end());
      }
    EXPECT_EQ(texels, expected) << "width " << width;
  }
}

TEST(LOADTEXTUREMODEL, ChoosesTheLoaderByEndingInAnyCase) {
  testsupport::GlWindow window(64, 64);
  testsupport::TempDir dir;
  const std::string base = dir.path + "/";
  dir.write("a.bmp", text_of(bmp(4, 4)));
  dir.write("b.Bmp", text_of(bmp(4, 4)));
  dir.write("c.tga", text_of(tga24(2, 2)));
  dir.write("d.TgA", text_of(tga24(2, 2)));
  dir.write("e.pcx", text_of(pcx(2, 2)));
  dir.write("f.pcX", text_of(pcx(2, 2)));
  dir.write("g.png", text_of(bmp(4, 4)));
  dir.write("h.bmpx", text_of(bmp(4, 4)));
  struct Case {
    std::string file;
    char changed;  // 'b', 't', 'p', or 0 for none
  } cases[] = {{"a.bmp", 'b'}, {"b.Bmp", 'b'}, {"c.tga", 't'}, {"d.TgA", 't'}, {"e.pcx", 'p'},
               {"f.pcX", 'p'}, {"g.png", 0},   {"h.bmpx", 0},  {"missing.bmp", 0}};
  for (const Case& c : cases) {
    const std::string name = base + c.file;
    const Entries before{1001, 1002, 1003};
    set_entries(4, before);
    testsupport::MessageBoxRecorder boxes;
    LOADTEXTUREMODEL(name.c_str(), 4);
    EXPECT_EQ(IMAGEMDLVORM[4], name.c_str()) << c.file;  // the caller's text itself
    EXPECT_TRUE(boxes.boxes.empty()) << c.file;
    Entries after = entries(4);
    EXPECT_EQ(after.bmp != before.bmp, c.changed == 'b') << c.file;
    EXPECT_EQ(after.tga != before.tga, c.changed == 't') << c.file;
    EXPECT_EQ(after.pcx != before.pcx, c.changed == 'p') << c.file;
    if (c.changed) {
      LONGWORD made = c.changed == 'b' ? after.bmp : c.changed == 't' ? after.tga : after.pcx;
      EXPECT_TRUE(glIsTexture(made)) << c.file;
      EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), GLint(made)) << c.file;
    }
  }
}

TEST(LOADTEXTUREMODEL, KeepsTheThreeEntriesOfASlotApart) {
  testsupport::GlWindow window(64, 64);
  testsupport::TempDir dir;
  const std::string bmp_name = dir.write("p.bmp", text_of(bmp(2, 2)));
  const std::string tga_name = dir.write("p.tga", text_of(tga24(3, 1)));
  const std::string pcx_name = dir.write("p.pcx", text_of(pcx(4, 4)));
  set_entries(2, {0, 0, 0});
  LOADTEXTUREMODEL(bmp_name.c_str(), 2);
  LOADTEXTUREMODEL(tga_name.c_str(), 2);
  LOADTEXTUREMODEL(pcx_name.c_str(), 2);
  Entries e = entries(2);
  EXPECT_NE(e.bmp, 0u);
  EXPECT_NE(e.tga, 0u);
  EXPECT_NE(e.pcx, 0u);
  EXPECT_TRUE(e.bmp != e.tga && e.tga != e.pcx && e.bmp != e.pcx);
  EXPECT_EQ(IMAGEMDLVORM[2], pcx_name.c_str());
  const TGATEXTURE& t = TEXTUREMDLVORMTGA[2];
  EXPECT_EQ(t.WIDTH, 3u);
  EXPECT_EQ(t.HEIGHT, 1u);
  EXPECT_EQ(t.BPP, 24u);
  EXPECT_EQ(t.TYP, LONGWORD{GL_RGB});
  EXPECT_EQ(t.IMAGEDATA, nullptr);

  // A PCX whose sides are not powers of two stores 0 over the earlier name.
  const std::string odd = dir.write("odd.pcx", text_of(pcx(3, 4)));
  LOADTEXTUREMODEL(odd.c_str(), 2);
  EXPECT_EQ(entries(2), (Entries{e.bmp, e.tga, 0}));
}

TEST(LOADTEXTUREBMP, UnusableBitmapsMakeNoTextureSilently) {
  testsupport::GlWindow window(64, 64);
  testsupport::TempDir dir;
  Bytes truncated = bmp(4, 4);
  truncated.resize(60);
  const std::string names[] = {dir.write("deep.bmp", text_of(bmp(4, 4, 32))), dir.write("cut.bmp", text_of(truncated)),
                               dir.write("junk.bmp", "not a bitmap"), dir.path + "/missing.bmp", dir.path};
  for (const std::string& name : names) {
    TEXTUREMDLVORM[6] = 77;
    testsupport::MessageBoxRecorder boxes;
    LOADTEXTUREMODEL(name.c_str(), 6);
    EXPECT_EQ(TEXTUREMDLVORM[6], 77u) << name;
    EXPECT_TRUE(boxes.boxes.empty()) << name;
  }
}

TEST(LOADTEXTUREMODEL, StopsOnSlotOutsideOrShortName) {
  testsupport::GlWindow window(64, 64);
  testsupport::TempDir dir;
  const std::string tga_name = dir.write("q.tga", text_of(tga24(1, 1)));
  LOADTEXTUREMODEL(tga_name.c_str(), 150);
  EXPECT_NE(TEXTUREMDLVORMTGA[150].TEXID, 0u);
  EXPECT_THROW(LOADTEXTUREMODEL(tga_name.c_str(), 151), Palvento::RangeCheckError);
  EXPECT_THROW(LOADTEXTUREMODEL(tga_name.c_str(), -1), Palvento::RangeCheckError);
  EXPECT_THROW(LOADTEXTUREMODEL("ab", 0), Palvento::RangeCheckError);
  // A failed TGA decode shows its message and keeps the entry.
  const std::string bad = dir.write("bad.tga", std::string(10, '\0'));
  LONGWORD kept = TEXTUREMDLVORMTGA[150].TEXID;
  testsupport::MessageBoxRecorder boxes;
  LOADTEXTUREMODEL(bad.c_str(), 150);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, "Could not read file header");
  EXPECT_EQ(TEXTUREMDLVORMTGA[150].TEXID, kept);
}

// The program's decoded textures are counted from each header before its pixels are decoded:
// a texture that decodes stays counted, one refused gives its count back, and one that would take
// the total over the limit stops naming slot, file, total and limit, with no box and no texture.
TEST(TextureLimit, CountsFromTheHeaderAndStopsOverTheLimit) {
  testsupport::GlWindow window(32, 32);
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  const std::string small = dir.write("small.tga", text_of(tga24(4, 2)));
  const std::string bmp_name = dir.write("small.bmp", text_of(bmp(3, 2)));
  const std::string pcx_name = dir.write("small.pcx", text_of(pcx(4, 4)));
  const Bytes whole = tga24(4, 2);
  const std::string broken = dir.write("broken.tga", text_of(Bytes(whole.begin(), whole.begin() + 20)));
  const uint64_t start = Palvento::texture_bytes_decoded();
  LOADTEXTUREMODEL(small.c_str(), 40);
  EXPECT_EQ(Palvento::texture_bytes_decoded(), start + 4 * 2 * 3);
  LOADTEXTUREMODEL(bmp_name.c_str(), 41);
  EXPECT_EQ(Palvento::texture_bytes_decoded(), start + 24 + 3 * 2 * 3);
  LOADTEXTUREMODEL(pcx_name.c_str(), 42);
  EXPECT_EQ(Palvento::texture_bytes_decoded(), start + 42 + 4 * 4 * 4);
  LOADTEXTUREMODEL(broken.c_str(), 43);  // its box, and its count given back
  EXPECT_EQ(Palvento::texture_bytes_decoded(), start + 106);
  EXPECT_EQ(boxes.boxes.size(), 1u);
  {
    // Room for 16 bytes, fewer than any of the three images holds (TGA 24, BMP 18, PCX 64):
    // every loader stops on it.
    Palvento::texture_charge others;
    ASSERT_TRUE(Palvento::charge_texture_bytes(Palvento::MAX_TEXTURE_BYTES - Palvento::texture_bytes_decoded() - 16));
    const uint64_t total = Palvento::MAX_TEXTURE_BYTES - 16 + 24;
    const std::string says = "the program's textures would hold " + std::to_string(total) +
                             " decoded bytes, more than " + std::to_string(Palvento::MAX_TEXTURE_BYTES) + ", the limit";
    const Entries before = entries(44);
    try {
      LOADTEXTUREMODEL(small.c_str(), 44);
      ADD_FAILURE() << "no stop";
    } catch (const Palvento::FatalError& e) {
      EXPECT_EQ(std::string(e.what()), "model slot 44, image \"" + small + "\": " + says);
    }
    try {
      Palvento::TEXTURELOADTGAID(small, 3);
      ADD_FAILURE() << "no stop";
    } catch (const Palvento::FatalError& e) {
      EXPECT_EQ(std::string(e.what()), "TGA texture slot 3, image \"" + small + "\": " + says);
    }
    EXPECT_THROW(LOADTEXTUREMODEL(bmp_name.c_str(), 44), Palvento::FatalError);
    EXPECT_THROW(LOADTEXTUREMODEL(pcx_name.c_str(), 44), Palvento::FatalError);
    EXPECT_TRUE(entries(44) == before);
    EXPECT_EQ(boxes.boxes.size(), 1u);
  }
  EXPECT_EQ(Palvento::texture_bytes_decoded(), start + 106);
}

// An image whose header declares more than the size cap is refused from its header by every
// loader, whatever the rest of the file holds: a box says "image too large" with the size, the
// slot keeps its textures and nothing is counted against the program's texture limit. The TGA
// is run-length, 16384 x 16384 in 64 kB of runs (a decode would make 1 GiB).
TEST(TextureLimit, AnImageBeyondTheSizeCapIsRefusedFromItsHeader) {
  testsupport::GlWindow window(32, 32);
  testsupport::TempDir dir;
  Bytes runs;
  while (runs.size() < 65536) runs.insert(runs.end(), {0xFF, 0x10, 0x20, 0x30, 0x40});
  const std::string tga = dir.write("huge.tga", text_of(fixtures::tga(10, 16384, 16384, 32, runs)));
  const std::string bmp_name = dir.write("huge.bmp", text_of(fixtures::bmp(16384, 16384, 24, Bytes(64, 0))));
  const std::string pcx_name = dir.write("huge.pcx", text_of(fixtures::pcx(16384, 16384, Bytes(64, 0xC1), [](int) {
                                           return std::array<uint8_t, 3>{1, 2, 3};
                                         })));
  const uint64_t start = Palvento::texture_bytes_decoded();
  // Each load says it, the same file again too (as the showcase loads one wheel image per car).
  for (const LONGINT slot : {45, 46})
    for (const std::string& name : {tga, bmp_name, pcx_name}) {
      const Entries before = entries(slot);
      testsupport::MessageBoxRecorder boxes;
      LOADTEXTUREMODEL(name.c_str(), slot);
      ASSERT_EQ(boxes.boxes.size(), 1u) << name << " in slot " << slot;
      EXPECT_NE(boxes.boxes[0].text.find("image too large: 16384 x 16384 pixels"), std::string::npos)
          << name << ": " << boxes.boxes[0].text;
      EXPECT_TRUE(entries(slot) == before) << name;
      EXPECT_EQ(Palvento::texture_bytes_decoded(), start) << name;
    }
}
