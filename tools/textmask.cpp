// Writes the built-in bitmap font's rendering of a text as a plain PBM image (1 = set pixel),
// so that end-to-end tests can compare text the layer draws with what it should read.
#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/bitmapfont.h"

using namespace Palvento::platform;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: textmask TEXT > mask.pbm\n");
    return 2;
  }
  const std::string text = argv[1];
  // One blank pixel all round, so that trimming the image by its corner colour keeps the text.
  const int width = static_cast<int>(text.size()) * GLYPH_ADVANCE + 2, height = GLYPH_HEIGHT + 2;
  std::printf("P1\n%d %d\n", width, height);
  for (int y = -1; y < GLYPH_HEIGHT + 1; ++y) {
    for (int x = -1; x < width - 1; ++x) {
      const size_t i = static_cast<size_t>(std::max(x, 0) / GLYPH_ADVANCE);
      const bool set = x >= 0 && i < text.size() && glyph_pixel(static_cast<unsigned char>(text[i]), x % GLYPH_ADVANCE, y);
      std::printf("%d ", set ? 1 : 0);
    }
    std::printf("\n");
  }
  return 0;
}
