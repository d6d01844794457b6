// A small built-in bitmap font: 5 x 7 pixel glyphs for the printable ASCII characters, used
// where the layer draws text itself (the status bar).
#pragma once
#include <cstdint>

namespace Palvento::platform {

constexpr int GLYPH_WIDTH = 5;
constexpr int GLYPH_HEIGHT = 7;
constexpr int GLYPH_ADVANCE = 6;  // one blank column between characters

// True when the glyph of `c` has its pixel (column, row) set, both counted from the top-left.
// Characters outside 32..126 show as '?'.
bool glyph_pixel(unsigned char c, int column, int row);

}  // namespace Palvento::platform
