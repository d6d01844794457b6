// Inside the glyph service: an opened face with what the font asked of it, and the glyph shape
// in ems that the list builder tessellates and extrudes.
#pragma once
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <string>
#include <vector>

#include <palvento/text/outline_font.h>

namespace Palvento::platform::fonts {

struct OutlineFont {
  FT_Face face;
  std::string file;
  bool embolden;       // the face is lighter than asked: thicken its outlines
  FT_Matrix matrix;    // shape transform the font mapper asks for (a slant for a missing italic)
  bool transformed;
  FontRequest request;
};

// The current font of a device context, or nullptr.
const OutlineFont* font_of(LONGWORD dc);

struct ContourPoint {
  double x, y;
  bool smooth;  // inside a flattened curve: the wall is shaded round here
};

// One glyph in ems, final position (slant, thickening, underline bar and rotation applied).
// Every contour is closed implicitly, has at least 3 points and keeps the filled region on its
// right (clockwise around solid parts).
struct GlyphShape {
  std::vector<std::vector<ContourPoint>> contours;
  double advance_x = 0, advance_y = 0;
  bool even_odd = false;  // the outline's own fill rule; nonzero otherwise
};

// The shape of Windows-1252 code `code`, curves split until no chord strays more than
// `tolerance` ems from its curve. Control and unassigned codes, and glyphs the face cannot load,
// give an empty shape that does not advance.
GlyphShape glyph_shape(const OutlineFont& font, uint8_t code, double tolerance);

}  // namespace Palvento::platform::fonts
