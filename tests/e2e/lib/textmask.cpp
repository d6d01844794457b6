// A test helper of the end-to-end tests: writes a text as the status bar paints it (the system's sans face, black over the bar's face
// colour) as a plain PPM image, so that end-to-end tests can compare a screenshot of the bar
// with what it should read after the same image processing.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <palvento/text/text_raster.h>

using namespace Palvento::platform;

namespace {

constexpr const char* USAGE = "usage: textmask TEXT [PAPER_R PAPER_G PAPER_B] > text.ppm\n";

// A channel value 0..255 written as decimal digits only.
bool channel(const char* text, uint8_t& out) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (!*text || *end || v < 0 || v > 255) return false;
  out = static_cast<uint8_t>(v);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))) {
    std::printf("%s", USAGE);
    return 0;
  }
  // A text that begins with "-" is an option mistyped: the image would be printed instead.
  if ((argc != 2 && argc != 5) || argv[1][0] == '-') {
    std::fprintf(stderr, "textmask: %s%s", argc >= 2 && argv[1][0] == '-' ? "unknown option; " : "", USAGE);
    return 2;
  }
  uint8_t paper[3] = {STATUS_FACE_RGB[0], STATUS_FACE_RGB[1], STATUS_FACE_RGB[2]};
  if (argc == 5)
    for (int i = 0; i < 3; ++i)
      if (!channel(argv[2 + i], paper[i])) {
        std::fprintf(stderr, "textmask: paper channels are 0 to 255, not '%s'\n%s", argv[2 + i], USAGE);
        return 2;
      }
  text_coverage line;
  if (!rasterise_text(argv[1], STATUS_TEXT_PIXELS, line)) {
    std::fprintf(stderr, "textmask: no sans face\n");
    return 1;
  }
  // One paper pixel all round, so that trimming the image by its corner colour keeps the text.
  const int width = line.WIDTH + 2, height = line.HEIGHT + 2;
  std::printf("P3\n%d %d\n255\n", width, height);
  for (int y = -1; y < line.HEIGHT + 1; ++y) {
    for (int x = -1; x < line.WIDTH + 1; ++x) {
      const bool inside = x >= 0 && y >= 0 && x < line.WIDTH && y < line.HEIGHT;
      const uint8_t a = inside ? line.ALPHA[static_cast<size_t>(y) * line.WIDTH + x] : 0;
      for (uint8_t c : paper) std::printf("%d ", blend_channel(c, 0, a));
    }
    std::printf("\n");
  }
  return 0;
}
