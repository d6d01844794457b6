// Red/blue byte swaps of whole pixel rows (B, G, R (A) to R, G, B (A) and back), shared by
// the TGA reader and SWAPRGB; they use a byte shuffle where the processor has one.
#pragma once
#include <cstddef>

#include <palvento/core/types.h>

namespace Palvento {

// Copies `pixels` pixels of 3 or 4 bytes from src to dst (not overlapping), swapping the
// first and third byte of each; a fourth byte stays in place.
void copy_swapped_pixels(const BYTE* src, BYTE* dst, size_t pixels, unsigned bytes_per_pixel);

// Swaps the first and third byte of `pixels` consecutive 3-byte pixels in place.
void swap_pixels_in_place(BYTE* data, size_t pixels);

}  // namespace Palvento
