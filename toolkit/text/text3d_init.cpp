// Preparing the outline-text lists through the windowing layer's glyph service.
#include <GL/gl.h>

#include <palvento/render/glcontext.h>
#include <palvento/text/outline_font.h>
#include <palvento/text/text3d.h>
#include <palvento/core/window_globals.h>

namespace Palvento {

void INITTEXT(SINGLE DEPTH, LONGINT ANG, LONGINT ITAL, LONGINT GRAS) {
  // The flags go to the font as unsigned numbers: a negative one stops here.
  BOOLEAN italic = range_checked(ITAL, 0, 0x7FFFFFFF) != 0;
  BOOLEAN underline = range_checked(GRAS, 0, 0x7FFFFFFF) != 0;
  require_gl_context("INITTEXT");
  BASE = glGenLists(256);
  LONGWORD font = platform::create_font({ANG, ANG, 700, italic, underline});
  platform::select_font(DCWINDOW, font);
  // Without reserved names the glyphs would overwrite lists 0..254 of other owners.
  if (BASE == 0) return;
  // 255 codes, not 256: list BASE + 255 stays empty.
  CheckedArray<platform::OutlineGlyphMetrics, 0, 254> metrics{};
  platform::use_font_outlines(DCWINDOW, 0, 255, BASE, 0.0f, DEPTH, metrics.data());
  for (int c = 0; c < 255; ++c) {
    const platform::OutlineGlyphMetrics& m = metrics[c];
    GMF[c] = {m.black_box_x, m.black_box_y, {m.origin_x, m.origin_y}, m.cell_inc_x, m.cell_inc_y};
  }
}

}  // namespace Palvento
