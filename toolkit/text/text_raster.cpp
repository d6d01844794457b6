// Text rasterised through FreeType in the regular sans face the face lookup names: one face,
// opened on first use and kept until exit, each glyph rendered as an 8-bit coverage bitmap.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <string>

#include <palvento/io/encoding.h>
#include <palvento/text/text_raster.h>
#include "face_lookup.h"

namespace Palvento::platform {

namespace {

struct sans_face {
  bool tried = false;
  FT_Library library = nullptr;
  FT_Face face = nullptr;
};

FT_Face face() {
  static sans_face sans;
  if (sans.tried) return sans.face;
  sans.tried = true;
  fonts::face_match found;
  if (!fonts::find_sans_face(400, false, found) || FT_Init_FreeType(&sans.library) != 0) return nullptr;
  if (FT_New_Face(sans.library, found.file.c_str(), found.index, &sans.face) != 0 || !FT_IS_SCALABLE(sans.face)) {
    if (sans.face) FT_Done_Face(sans.face);
    sans.face = nullptr;
  }
  return sans.face;
}

// Pixels from 26.6 fixed point, rounded.
int32_t pixels(FT_Pos v) { return static_cast<int32_t>((v + 32) >> 6); }

}  // namespace

bool rasterise_text(const char* text, int32_t pixel_size, text_coverage& out) {
  out = text_coverage{};
  FT_Face f = face();
  if (!f || pixel_size <= 0 || FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(pixel_size)) != 0) return false;
  const int32_t ascent = pixels(f->size->metrics.ascender);
  const int32_t descent = -pixels(f->size->metrics.descender);
  out.BASELINE = ascent;
  out.HEIGHT = ascent + descent;

  // First the width: every glyph's advance, kerned against the one before it.
  std::vector<FT_UInt> glyphs;
  for (const char* p = text ? text : ""; *p; ++p) {
    const char32_t code = cp1252_to_unicode(static_cast<uint8_t>(*p));
    if (code < 0x20 || (code >= 0x7F && code < 0xA0)) continue;
    glyphs.push_back(FT_Get_Char_Index(f, code));
  }
  const FT_Int32 load = FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT;
  std::vector<int32_t> pen(glyphs.size());
  int32_t x = 0;
  for (size_t i = 0; i < glyphs.size(); ++i) {
    if (i > 0 && FT_HAS_KERNING(f)) {
      FT_Vector kern{};
      if (FT_Get_Kerning(f, glyphs[i - 1], glyphs[i], FT_KERNING_DEFAULT, &kern) == 0) x += pixels(kern.x);
    }
    pen[i] = x;
    if (FT_Load_Glyph(f, glyphs[i], load) == 0) x += pixels(f->glyph->advance.x);
  }
  out.WIDTH = std::max(x, 0);
  out.ALPHA.assign(static_cast<size_t>(out.WIDTH) * out.HEIGHT, 0);

  // Then each glyph's coverage, kept within the line box and taking the larger coverage
  // where neighbours overlap.
  for (size_t i = 0; i < glyphs.size(); ++i) {
    if (FT_Load_Glyph(f, glyphs[i], load) != 0 || FT_Render_Glyph(f->glyph, FT_RENDER_MODE_NORMAL) != 0) continue;
    const FT_Bitmap& bmp = f->glyph->bitmap;
    if (bmp.pixel_mode != FT_PIXEL_MODE_GRAY) continue;
    const int32_t left = pen[i] + f->glyph->bitmap_left, top = out.BASELINE - f->glyph->bitmap_top;
    for (int32_t row = 0; row < static_cast<int32_t>(bmp.rows); ++row) {
      const int32_t y = top + row;
      if (y < 0 || y >= out.HEIGHT) continue;
      const unsigned char* src = bmp.buffer + static_cast<ptrdiff_t>(row) * bmp.pitch;
      for (int32_t col = 0; col < static_cast<int32_t>(bmp.width); ++col) {
        const int32_t px = left + col;
        if (px < 0 || px >= out.WIDTH) continue;
        uint8_t& a = out.ALPHA[static_cast<size_t>(y) * out.WIDTH + px];
        a = std::max<uint8_t>(a, src[col]);
      }
    }
  }
  return true;
}

}  // namespace Palvento::platform
