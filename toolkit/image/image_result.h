// What a decoder on bytes gives back: success, or the reason it refused the bytes. The decoders
// never show or stop anything; their callers decide what a reason becomes.
#pragma once
#include <cstdint>
#include <string>

namespace Palvento {

// Why a decoder refused an image. One list for every decoder, so callers can map reasons to
// their own texts with one table.
enum class image_fault : uint8_t {
  none,
  cannot_open,        // the file cannot be opened or read
  header_short,       // the fixed file header is cut off
  unsupported_kind,   // a signature, type, compression, plane count or colour table not taken
  info_short,         // the image description after the fixed header is cut off
  invalid_size,       // a side of 0, or a depth the decoder does not take
  not_power_of_two,   // a side that is not a power of two where only those are taken
  too_large,          // the declared image is beyond the cap (check_image_size)
  over_budget,        // the image would take the program's textures over their limit
  no_memory,          // the pixel buffer could not be obtained
  no_colour_memory,   // the run-length decoder's colour buffer could not be obtained
  pixels_short,       // the pixel data (or a raw packet's pixel) is cut off
  rle_header_short,   // a run-length packet header is missing
  rle_colour_short,   // a run packet's colour is cut off
  too_many_pixels,    // the packets give more pixels than the image holds
  frame_short,        // the file cannot hold its fixed parts (header, palette)
};

// The result of a decode. `width` and `height` are what the header declared, when it was read
// that far (0 otherwise), so that a caller can name the size it refused.
struct image_result {
  bool ok = false;
  image_fault reason = image_fault::none;
  uint64_t width = 0;
  uint64_t height = 0;
};

// A successful result.
inline image_result image_ok(uint64_t width, uint64_t height) { return {true, image_fault::none, width, height}; }
// A refusal for `reason`, with the declared size when known.
inline image_result image_refused(image_fault reason, uint64_t width = 0, uint64_t height = 0) {
  return {false, reason, width, height};
}

// A short English description of a reason, for error lines and logs.
const char* image_fault_text(image_fault reason);

// The cap on every decoded image, the same for each reader (TGA, run-length included; BMP; PCX)
// and for every caller (texture loaders, the exporter): at most MAX_IMAGE_PIXELS pixels and
// MAX_IMAGE_BYTES bytes of the decoder's output, in any shape. A header can declare sizes that a file of a few
// bytes would turn into a buffer of gigabytes (a 10 MB run-length TGA declares 16384 x 16384);
// every decoder checks the declared size here, from the header, before it allocates anything.
// 8192 x 8192 pixels of 4 bytes is 256 MiB, about 850 MB resident once uploaded; the showcase's
// images are 256 x 256.
inline constexpr uint64_t MAX_IMAGE_SIDE = 8192;
inline constexpr uint64_t MAX_IMAGE_PIXELS = MAX_IMAGE_SIDE * MAX_IMAGE_SIDE;
inline constexpr uint64_t MAX_IMAGE_BYTES = MAX_IMAGE_PIXELS * 4;

// too_large when width x height pixels, or those pixels at `bytes_per_pixel` bytes of output,
// exceed the cap; over_budget when a texture loader's charge is open (texture_budget.h) and the
// image would take the program's decoded textures over their limit; none otherwise. Sides are
// those of a header: below 2^32 each, so the product cannot wrap.
image_fault check_image_size(uint64_t width, uint64_t height, uint64_t bytes_per_pixel);

// The words a refusal of a too large image says, with its size, e.g. "image too large:
// 16384 x 16384 pixels (at most 8192 x 8192, 67108864 pixels and 268435456 bytes)".
std::string image_too_large_text(uint64_t width, uint64_t height);

}  // namespace Palvento
