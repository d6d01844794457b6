// What a decoder on bytes gives back: success, or the reason it refused the bytes. The decoders
// never show or stop anything; their callers decide what a reason becomes.
#pragma once
#include <cstdint>

namespace Palvento {

// Why a decoder refused an image. One list for every decoder, so callers can map reasons to
// their own texts with one table.
enum class image_fault : uint8_t {
  none,
  cannot_open,        // the file cannot be opened or read
  header_short,       // the fixed file header is cut off
  unsupported_kind,   // a signature, type, compression, plane count or colour table not taken
  info_short,         // the image specification after the fixed header is cut off
  invalid_size,       // a side of 0, or a depth the decoder does not take
  not_power_of_two,   // a side that is not a power of two where only those are taken
  too_large,          // the declared image is beyond the decoder's cap (check_image_size)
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

// The caps on a decoded image, in bytes of the decoder's output. A header can declare sizes
// that a file of a few bytes would turn into a buffer of gigabytes; every decoder checks the
// declared size here, from the header, before it allocates anything.
// TGA: the pixel buffer's size must fit 32 bits.
inline constexpr uint64_t MAX_TGA_IMAGE_BYTES = UINT32_MAX;
// PCX and the widened BMP: 8192 x 8192 pixels of 4 bytes. No texture of a larger size could be
// made from them, and a 1-bit BMP widens 32 times, so its file size alone does not bound it.
inline constexpr uint64_t MAX_RGBA_IMAGE_BYTES = uint64_t{1} << 28;

// too_large when width x height pixels of `bytes_per_pixel` exceed `max_bytes`; none otherwise.
// Sides are those of a header: below 2^32 each, so the product cannot wrap.
image_fault check_image_size(uint64_t width, uint64_t height, uint64_t bytes_per_pixel, uint64_t max_bytes);

}  // namespace Palvento
