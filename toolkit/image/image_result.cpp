// Texts of the decoders' refusal reasons and the one check of a declared image size.
#include <palvento/image/image_result.h>

#include <palvento/image/texture_budget.h>

namespace Palvento {

// Every enumerator has its case; the closing return only serves a value cast from outside the
// list.
const char* image_fault_text(image_fault reason) {
  switch (reason) {
    case image_fault::none: return "no fault";
    case image_fault::cannot_open: return "the file cannot be opened or read";
    case image_fault::header_short: return "the file header is cut off";
    case image_fault::unsupported_kind: return "the image kind is not supported";
    case image_fault::info_short: return "the image description after the header is cut off";
    case image_fault::invalid_size: return "the image size or depth is invalid";
    case image_fault::not_power_of_two: return "a side is not a power of two";
    case image_fault::too_large: return "image too large";
    case image_fault::over_budget: return "the program's textures would be over their limit";
    case image_fault::no_memory: return "no memory for the image";
    case image_fault::no_colour_memory: return "no memory for the colour buffer";
    case image_fault::pixels_short: return "the pixel data is cut off";
    case image_fault::rle_header_short: return "a run-length packet header is missing";
    case image_fault::rle_colour_short: return "a run-length packet's colour is cut off";
    case image_fault::too_many_pixels: return "the packets hold more pixels than the image";
    case image_fault::frame_short: return "the file is too short for its header and palette";
  }
  return "unknown fault";
}

image_fault check_image_size(uint64_t width, uint64_t height, uint64_t bytes_per_pixel) {
  // width x height < 2^64; dividing instead of multiplying keeps the depth from wrapping it.
  const uint64_t pixels = width * height;
  // Tested before the byte cap, so a depth of 0 (a header checked before its output depth is
  // known) is bounded by pixel count alone, e.g. 8192 x 8193 is refused here.
  if (pixels > MAX_IMAGE_PIXELS) return image_fault::too_large;
  // At the largest size, 8192 x 8192 at 4 bytes, pixels is 67108864 and MAX_IMAGE_BYTES / 4 is
  // also 67108864, so it passes; one pixel more is refused.
  if (bytes_per_pixel && pixels > MAX_IMAGE_BYTES / bytes_per_pixel) return image_fault::too_large;
  // Reached only when both caps hold, so the product cannot exceed MAX_IMAGE_BYTES, and an image
  // refused as too large charges nothing; a depth of 0 charges 0 bytes.
  if (!charge_texture_bytes(pixels * bytes_per_pixel)) return image_fault::over_budget;
  return image_fault::none;
}

std::string image_too_large_text(uint64_t width, uint64_t height) {
  // The limits come from the constants, so this text stays in step with check_image_size when they
  // change.
  return "image too large: " + std::to_string(width) + " x " + std::to_string(height) + " pixels (at most " +
         std::to_string(MAX_IMAGE_SIDE) + " x " + std::to_string(MAX_IMAGE_SIDE) + ", " +
         std::to_string(MAX_IMAGE_PIXELS) + " pixels and " + std::to_string(MAX_IMAGE_BYTES) + " bytes)";
}

}  // namespace Palvento
