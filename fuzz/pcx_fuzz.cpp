// Fuzz target: the PCX decoder on a byte buffer (header, power-of-two sides, run-length data).
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include <palvento/image/pcx.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::handled([&] {
    Palvento::pcx_image image;
    if (Palvento::decode_pcx(data, size, image).ok) {
      const size_t bytes = size_t(image.width) * size_t(image.height) * 4;
      volatile uint8_t sink = image.pixels[0] ^ image.pixels[bytes - 1];
      (void)sink;
    }
  });
  return 0;
}
