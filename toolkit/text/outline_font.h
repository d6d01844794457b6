// Fonts with outline glyphs and their conversion into OpenGL display lists, one list per
// Windows-1252 character code (the glyph service behind the toolkit's 3D text).
#pragma once
#include <cstddef>
#include <string>

#include <palvento/core/types.h>

namespace Palvento::platform {

// What a font is asked for; the system chooses a sans face that matches it best.
struct FontRequest {
  LONGINT escapement;   // direction of the advance, tenths of a degree counter-clockwise
  LONGINT orientation;  // rotation of each glyph, tenths of a degree counter-clockwise
  LONGINT weight;       // 100..900, 700 bold; 0 the regular weight
  BOOLEAN italic;
  BOOLEAN underline;    // a bar under every glyph, its advance wide
};

// The metrics of one glyph, in the units of its list (the em square is 1 unit).
struct OutlineGlyphMetrics {
  float black_box_x;  // width and height of the smallest box around the glyph's drawing
  float black_box_y;
  float origin_x;     // that box's upper-left corner relative to the glyph origin
  float origin_y;
  float cell_inc_x;   // the move from this glyph's origin to the next one's
  float cell_inc_y;
};

// Starts loading the system's font configuration on a thread of its own (once per program), so
// that the first font request does not wait for it; the window starts it as it is created.
// Nothing to load where the faces are packed with the program.
void start_font_configuration();

// A handle (1 or more) of a font for the request, or 0 when no outline face is available.
// Fonts live until the program ends; asking again for the same request gives the same font, and
// fonts whose chosen face is the same share that one opened face.
LONGWORD create_font(const FontRequest& request);

// How many faces are open (each face file and index at most once, whatever the fonts made).
size_t open_face_count();

// Makes `font` the current font of the device context `dc`; 0 or an unknown handle changes nothing.
void select_font(LONGWORD dc, LONGWORD font);

// The file the font's face was read from; empty for an unknown handle.
std::string font_file(LONGWORD font);

// Compiles list `list_base` + i for the character code `first` + i, i = 0 .. count - 1, from the
// current font of `dc`: the glyph as filled polygons, the em square mapped to 1 unit, the origin at
// the current origin, extruded by `extrusion` toward -z (0 gives a flat glyph facing +z), ending
// with a move by the glyph's advance. `deviation` is the largest distance allowed between a curve
// and its polygon, in ems (0 picks 1/128 em: under half a pixel for glyphs up to 64 pixels per em).
// `metrics` (count entries) receives the glyphs' metrics. False when `dc` has no font, when a
// list is open (lists cannot nest) or when a code is above 255; the lists are then left as they were.
bool use_font_outlines(LONGWORD dc, LONGWORD first, LONGWORD count, LONGWORD list_base,
                       float deviation, float extrusion, OutlineGlyphMetrics* metrics);

}  // namespace Palvento::platform
