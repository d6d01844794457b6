// Fuzz target: the image-button bitmap path on a BMP file. The input is written to a scratch
// file and loaded as a button loads its images: LOADBMPFROMFILE with its palette, then
// BITMAPTOREGION with the buttons' magenta. A small image's region must hold exactly its
// non-magenta pixels, and every object made on the way must be released again.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include <palvento/image/bmp.h>
#include <palvento/winsys/gdi.h>
#include <palvento/window/imagebutton.h>

namespace {

constexpr uint32_t MAGENTA = 16711935;
constexpr size_t MOST_PIXELS_COMPARED = 1 << 16;

// This process's scratch file, named once at start and removed when the fuzzer exits.
std::string scratch;

void remove_scratch() { std::remove(scratch.c_str()); }

bool write_scratch(const uint8_t* data, size_t size) {
  std::FILE* out = std::fopen(scratch.c_str(), "wb");
  if (!out) return false;
  bool ok = std::fwrite(data, 1, size, out) == size;
  return std::fclose(out) == 0 && ok;
}

// The pixel's colour is the transparent one: red 255, green 0 or 1, blue 255.
bool magenta(const uint8_t* p) { return p[2] == 255 && p[1] <= 1 && p[0] == 255; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* dir = std::getenv("TMPDIR");
  scratch = std::string(dir && *dir ? dir : "/tmp") + "/palvento-fuzz-" + std::to_string(getpid()) + ".BMP";
  std::atexit(remove_scratch);
  fuzzsupport::quiet_message_boxes();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace Palvento;
  using namespace Palvento::platform;
  if (!write_scratch(data, size)) std::abort();
  const size_t objects = count_gdi_objects();
  fuzzsupport::handled([&] {
    LONGWORD palette = 0;
    const LONGWORD bitmap = LOADBMPFROMFILE(scratch, palette);
    bitmap32 image;
    const bool decoded = decode_bmp32(data, size, image).ok;
    if ((bitmap != 0) != decoded) __builtin_trap();  // the button's loader is the decoder
    if (bitmap) {
      BITMAPINFO info{};
      if (!get_bitmap_info(bitmap, &info) || info.WIDTH != image.width || info.HEIGHT != image.height) __builtin_trap();
      delete_object(bitmap);
      delete_object(palette);
    }
    const LONGWORD region = BITMAPTOREGION(scratch, MAGENTA, 1);
    if ((region != 0) != decoded) __builtin_trap();
    if (!region) return;
    // Rows of the decoded image are bottom row first; region rows count from the top.
    if (size_t(image.width) * size_t(image.height) <= MOST_PIXELS_COMPARED)
      for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x) {
          const uint8_t* p = image.pixels.data() + (size_t(image.height - 1 - y) * image.width + x) * 4;
          if (point_in_region(region, x, y) == magenta(p)) __builtin_trap();
        }
    delete_object(region);
  });
  if (count_gdi_objects() != objects) __builtin_trap();
  return 0;
}
