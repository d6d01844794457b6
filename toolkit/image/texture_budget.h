// The program-wide total of decoded texture images: every image a texture loader decodes is
// counted from its header, before its pixels are decoded, against one limit.
#pragma once
#include <cstdint>
#include <string>

namespace Palvento {

// The most bytes of decoded texture images one program may decode in all. A decoded byte stays
// resident at about 3.3 bytes once uploaded (Mesa's software driver keeps its own copy; measured
// by bench/memory_cost.cpp), so the limit keeps a program's textures near 1.7 GB at most: two
// images at the size cap (8192 x 8192 pixels of 4 bytes). Without it, small run-length files
// naming that size, one for each of the showcase's 29 images, ask for 7 GB.
inline constexpr uint64_t MAX_TEXTURE_BYTES = uint64_t{512} << 20;

// The decoded bytes charged so far.
uint64_t texture_bytes_decoded();

// Opened by a texture loader around the decode of one image (on the stack, one at a time).
// While it is open, the size a decoder accepts from the header is charged to the total, once;
// an image that would take the total over MAX_TEXTURE_BYTES is refused there, before its pixels
// are decoded (image_fault::over_budget), and `over` tells the loader to stop. A decode that
// does not succeed gives its charge back when the charge closes.
struct texture_charge {
  texture_charge();
  ~texture_charge();
  texture_charge(const texture_charge&) = delete;
  texture_charge& operator=(const texture_charge&) = delete;

  // The decode succeeded: the image's bytes stay counted.
  void keep() { kept = true; }
  // Stops, naming OWNER (e.g. "model slot 3"), the image file, the total the image would have
  // made and the limit, when the image went over; otherwise nothing.
  void require_within_limit(const std::string& owner, const std::string& file) const;

  uint64_t charged = 0;   // bytes charged by this decode
  uint64_t asked = 0;     // the total an image over the limit would have made
  bool over = false;
  bool kept = false;
  texture_charge* outer = nullptr;
};

// Called by the image-size check for an image the caps allow: charges it to the open charge, if
// any; false when it would take the total over the limit.
bool charge_texture_bytes(uint64_t bytes);

}  // namespace Palvento
