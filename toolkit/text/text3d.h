// Outline 3D text: one display list per character code, drawn as lit letters in the scene.
#pragma once
#include <string_view>

#include <palvento/core/checked.h>
#include <palvento/core/types.h>

namespace Palvento {

// A point in the plane of the glyphs.
struct POINTFLOAT {
  SINGLE X;
  SINGLE Y;
};

// Per-glyph metrics in the units of the glyph lists (1 unit per em).
struct GLYPHMETRICSFLOAT {
  SINGLE GMFBLACKBOXX;         // width and height of the glyph's black box
  SINGLE GMFBLACKBOXY;
  POINTFLOAT GMFPTGLYPHORIGIN; // the black box's upper-left corner relative to the glyph origin
  SINGLE GMFCELLINCX;          // advance to the next glyph origin
  SINGLE GMFCELLINCY;
};

// First of the 256 list names of the font; list BASE + c draws code c. 0 when there are none.
inline LONGWORD BASE = 0;
// Metrics of codes 0..254; entry 255 is never filled.
inline CheckedArray<GLYPHMETRICSFLOAT, 0, 255> GMF;

// Creates the bold sans font (escapement and orientation ANG tenths of a degree, italic ITAL,
// underline GRAS, both 0 off) and turns codes 0..254 into lists BASE .. BASE + 254, extruded
// DEPTH toward -z. Needs the rendering context and DCWINDOW.
void INITTEXT(SINGLE DEPTH, LONGINT ANG, LONGINT ITAL, LONGINT GRAS);

// Draws TEXT with its first glyph's origin at (X, Y, Z), SIZE units per em; leaves the matrix
// and the list base as they were.
void PUTGLTEXT3D(SINGLE X, SINGLE Y, SINGLE Z, SINGLE SIZE, std::string_view TEXT);

// Releases the 256 lists of the font.
void DELETEGLTEXT();

}  // namespace Palvento
