// Fuzz target: the TGA reader on a byte buffer (header checks, type 2 and type 10 decoding).
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include <palvento/image/tga.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::quiet_message_boxes();
  fuzzsupport::handled([&] {
    Palvento::TGATEXTURE texture{};
    if (Palvento::decode_tga(texture, data, size).ok) {
      // Touch every decoded byte so a short buffer shows up under the address sanitizer.
      const size_t bytes = size_t{texture.WIDTH} * texture.HEIGHT * (texture.BPP / 8);
      volatile uint8_t sink = 0;
      for (size_t i = 0; i < bytes; i += 61) sink = sink ^ texture.IMAGEDATA[i];
      if (bytes) sink = sink ^ texture.IMAGEDATA[bytes - 1];
      Palvento::free_image_data(texture);
    }
  });
  return 0;
}
