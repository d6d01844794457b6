// Text rasterised in the system's regular sans face (the font services of toolkit/text/
// do the work): a coverage image that the layer's own painters lay over their pixels.
#pragma once
#include <cstdint>
#include <vector>

namespace Palvento::platform {

// Coverage of a line of text, 0 (none) to 255 (full), WIDTH x HEIGHT, top row first. The
// line's box runs from the face's ascent above the baseline to its descent below it.
struct text_coverage {
  int32_t WIDTH = 0;
  int32_t HEIGHT = 0;
  int32_t BASELINE = 0;  // rows from the top to the baseline
  std::vector<uint8_t> ALPHA;
};

// Renders Windows-1252 `text` (up to its first 0 byte) with `pixel_size` pixels to the em,
// glyphs anti-aliased and placed on whole pixels. Control codes draw nothing; a character the
// face lacks shows as the face's missing-glyph box. False, with `out` emptied, when no sans
// face can be found or opened; an empty text gives a line box of width 0.
bool rasterise_text(const char* text, int32_t pixel_size, text_coverage& out);

// How the status bar sets its text: black at 12 pixels to the em (the desktop's size for it)
// over the bar's face colour, red, green, blue.
constexpr int32_t STATUS_TEXT_PIXELS = 12;
constexpr uint8_t STATUS_FACE_RGB[3] = {212, 208, 200};

// One colour channel of `ink` laid over `paper` with the given coverage.
inline uint8_t blend_channel(uint8_t paper, uint8_t ink, uint8_t coverage) {
  return static_cast<uint8_t>((paper * (255 - coverage) + ink * coverage + 127) / 255);
}

}  // namespace Palvento::platform
