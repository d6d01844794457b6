// Fuzz target: the exporter's image path. The bytes after the first are written as a file whose
// ending the first byte picks (.tga, .bmp, .pcx, in either case, or none), read the way vorm export
// reads a model's texture (read_model_image), and a small result encoded as PNG.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include <palvento/export/images.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  fuzzsupport::quiet_message_boxes();
  static const char* const ENDINGS[] = {".tga", ".bmp", ".pcx", ".TGA", ".Bmp", ".PCX", ".png", ""};
  static const std::string base = [] {
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp && *tmp ? tmp : "/tmp") + "/export_image_fuzz_" + std::to_string(getpid());
  }();
  const std::string name = base + ENDINGS[data[0] % 8];
  if (std::FILE* f = std::fopen(name.c_str(), "wb")) {
    if (size > 1) std::fwrite(data + 1, 1, size - 1, f);
    std::fclose(f);
  }
  fuzzsupport::handled([&] {
    vorm_export::rgba_image image;
    std::string error;
    if (vorm_export::read_model_image(name, image, error)) {
      if (image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4) std::abort();
      // Encoding is not the reader's risk; large images would only make the run slow.
      if (static_cast<size_t>(image.width) * image.height <= (size_t{1} << 16)) {
        const std::vector<uint8_t> png = vorm_export::encode_png(image);
        if (png.size() < 8) std::abort();
      }
    } else if (error.empty()) {
      std::abort();  // a refusal always says why
    }
  });
  std::remove(name.c_str());
  return 0;
}
