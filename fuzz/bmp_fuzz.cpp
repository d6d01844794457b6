// Fuzz target: the 24-bit BMP reader on a byte buffer, then the row-by-row colour swap the
// model textures apply to what it returns.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include <palvento/image/pcx.h>
#include <palvento/image/bmp.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::handled([&] {
    Palvento::platform::bitmap_rows image;
    if (!Palvento::platform::read_bmp(data, size, image).ok) return;
    const size_t row = Palvento::platform::bmp_row_bytes(image.width);
    if (image.bits.size() != row * size_t(image.height)) __builtin_trap();
    for (int32_t y = 0; y < image.height; ++y) Palvento::SWAPRGB(image.bits.data() + row * size_t(y), image.width);
  });
  return 0;
}
