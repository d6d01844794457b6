// The PCX reader (256-colour images, run-length encoded, palette at the end of the file) and
// its texture upload, and SWAPRGB, the in-place red/blue swap of 3-byte pixels.
#pragma once
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <string>

#include <palvento/core/checked.h>
#include <palvento/image/image_result.h>
#include <palvento/core/types.h>

namespace Palvento {

// The 128-byte file header; numbers little-endian. Only the edges are used.
struct PCXHEADER {
  BYTE MANU;
  BYTE VERS;
  BYTE CODE;
  BYTE BPP;
  uint16_t XMIN;
  uint16_t YMIN;
  uint16_t XMAX;  // inclusive
  uint16_t YMAX;  // inclusive
  uint16_t HRES;
  uint16_t VRES;
  CheckedArray<CheckedArray<BYTE, 0, 2>, 0, 15> PAL;
  BYTE RES0;
  BYTE NPLN;
  uint16_t BPL;
  uint16_t PINF;
  uint16_t DPI;
  CheckedArray<BYTE, 0, 55> RES1;
};

// A decoded PCX image: width x height pixels of R, G, B and 48, the file's top row first.
struct pcx_image {
  LONGINT width = 0;
  LONGINT height = 0;
  std::unique_ptr<BYTE[], decltype(&std::free)> pixels{nullptr, &std::free};
};

// Decodes the PCX file FN and uploads it; the new texture's name, or 0 when a side is not a
// power of two or the image holds more than 8192 x 8192 pixels. A file that cannot be opened
// or read stops the program (input/output error), and so does a call with no current OpenGL
// context.
LONGWORD LOADPCX(const std::string& FN);

// True when N is 1, 2, 4, 8, ...; false for 0, negative and every other number.
BOOLEAN POWER2(LONGINT N);

// Uploads X x Y pixels of 4 bytes (R, G, B, ignored) as a new opaque texture with linear
// filters; returns its name, which stays bound, with 2D texturing enabled.
LONGWORD LOADTEXTURERGBA(LONGINT X, LONGINT Y, const void* DATA);

// Swaps the first and third byte of each of SIZE consecutive 3-byte pixels at DATA.
void SWAPRGB(void* DATA, LONGINT SIZE);

// Reads the header of a PCX file held in memory.
PCXHEADER read_pcx_header(const BYTE* file);

// Decodes a PCX file held in memory into `image`. Refused, with no pixels: a side not a power
// of two (not_power_of_two), more than 8192 x 8192 pixels (too_large), a file shorter than
// header, palette marker and palette, 897 bytes (frame_short), no memory for the pixels
// (no_memory). Pixels the data does not reach are zero; a run pair cut off by the end of the
// data ends the decoding.
image_result decode_pcx(const BYTE* file, size_t size, pcx_image& image);

// The parts of a PCX file besides its pixel data: header, palette marker byte and palette.
inline constexpr size_t PCX_HEADER_SIZE = 128;
inline constexpr size_t PCX_PALETTE_SIZE = 768;
inline constexpr size_t PCX_FRAME_SIZE = PCX_HEADER_SIZE + 1 + PCX_PALETTE_SIZE;

// The image size the 128-byte header declares; refused as decode_pcx would refuse it (a side
// not a power of two, more than 8192 x 8192 pixels).
image_result pcx_image_size(const BYTE* header, LONGINT& width, LONGINT& height);

// The most run-length bytes an image of that size can use: a run pair for every pixel. Bytes
// beyond them are never decoded, so a reader need not fetch them.
size_t pcx_data_needed(LONGINT width, LONGINT height);

// decode_pcx on the parts: the header, `data_size` bytes of run-length data and the palette.
image_result decode_pcx_parts(const BYTE* header, const BYTE* data, size_t data_size, const BYTE* palette,
                              pcx_image& image);

// Reads the PCX file NAME header first (the size checked before anything else is read or
// allocated, then no more data than the image can use) and decodes it: cannot_open when it cannot
// be opened or read, frame_short when it cannot hold header, marker and palette, otherwise as
// decode_pcx_parts.
image_result load_pcx_file(const std::string& name, pcx_image& image);

}  // namespace Palvento
