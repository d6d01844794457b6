// Red/blue byte swaps: plain loops, and 16-byte shuffles on processors that have them.
#include <palvento/image/pixelswap.h>

#include <cstdint>
#include <cstring>
#include <utility>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define PALVENTO_SHUFFLE 1
#endif

namespace Palvento {

namespace {

void copy_swapped24_plain(const BYTE* src, BYTE* dst, size_t pixels) {
  for (size_t i = 0; i < pixels; ++i, src += 3, dst += 3) {
    dst[0] = src[2];
    dst[1] = src[1];
    dst[2] = src[0];
  }
}

void copy_swapped32_plain(const BYTE* src, BYTE* dst, size_t pixels) {
  for (size_t i = 0; i < pixels; ++i, src += 4, dst += 4) {
    uint32_t v;
    std::memcpy(&v, src, 4);
    v = (v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
    std::memcpy(dst, &v, 4);
  }
}

void swap_in_place_plain(BYTE* data, size_t pixels) {
  for (size_t i = 0; i < pixels; ++i, data += 3) std::swap(data[0], data[2]);
}

#ifdef PALVENTO_SHUFFLE
// Four 3-byte pixels per step through 16-byte loads and stores. The 4 bytes after them pass
// unchanged and are put right by the next step, so a step needs 16 bytes on both sides.
__attribute__((target("ssse3"))) size_t shuffle24(const BYTE* src, BYTE* dst, size_t pixels) {
  const __m128i order = _mm_setr_epi8(2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 12, 13, 14, 15);
  size_t i = 0;
  for (; i + 6 <= pixels; i += 4) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 3 * i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 3 * i), _mm_shuffle_epi8(v, order));
  }
  return i;
}

// In place, a step stores only its own 12 bytes (8 + 4): a load overlapping the previous
// step's store would have to wait for it.
__attribute__((target("ssse3"))) size_t shuffle24_in_place(BYTE* data, size_t pixels) {
  const __m128i order = _mm_setr_epi8(2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 12, 13, 14, 15);
  size_t i = 0;
  for (; i + 6 <= pixels; i += 4) {
    BYTE* p = data + 3 * i;
    __m128i v = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), order);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v);
    int32_t last = _mm_cvtsi128_si32(_mm_srli_si128(v, 8));
    std::memcpy(p + 8, &last, 4);
  }
  return i;
}

__attribute__((target("ssse3"))) size_t shuffle32(const BYTE* src, BYTE* dst, size_t pixels) {
  const __m128i order = _mm_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
  size_t i = 0;
  for (; i + 4 <= pixels; i += 4) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 4 * i), _mm_shuffle_epi8(v, order));
  }
  return i;
}

const bool HAS_SHUFFLE = __builtin_cpu_supports("ssse3");
#endif

}  // namespace

void copy_swapped_pixels(const BYTE* src, BYTE* dst, size_t pixels, unsigned bytes_per_pixel) {
  size_t done = 0;
  if (bytes_per_pixel == 3) {
#ifdef PALVENTO_SHUFFLE
    if (HAS_SHUFFLE) done = shuffle24(src, dst, pixels);
#endif
    copy_swapped24_plain(src + 3 * done, dst + 3 * done, pixels - done);
  } else {
#ifdef PALVENTO_SHUFFLE
    if (HAS_SHUFFLE) done = shuffle32(src, dst, pixels);
#endif
    copy_swapped32_plain(src + 4 * done, dst + 4 * done, pixels - done);
  }
}

void swap_pixels_in_place(BYTE* data, size_t pixels) {
  size_t done = 0;
#ifdef PALVENTO_SHUFFLE
  if (HAS_SHUFFLE) done = shuffle24_in_place(data, pixels);
#endif
  swap_in_place_plain(data + 3 * done, pixels - done);
}

}  // namespace Palvento
