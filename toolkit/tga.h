// The TGA reader: true-colour images, uncompressed (type 2) and run-length encoded (type 10),
// 24 or 32 bits per pixel, decoded to R, G, B (A) rows in the file's order.
#pragma once
#include <cstddef>
#include <string>

#include "runtime/checked.h"
#include "tgatexture.h"
#include "types.h"

namespace Palvento {

// The first 12 bytes of the file.
struct TTGAHEADER {
  CheckedArray<BYTE, 0, 11> HEADER;
};

// The image header (the next 6 bytes) and what the reader derives from it.
struct TTGA {
  CheckedArray<BYTE, 0, 5> HEADER;
  LONGWORD BYTESPERPIXEL;
  LONGWORD IMAGESIZE;
  LONGWORD TYP;  // not used by the reader
  LONGWORD HEIGH;
  LONGWORD WIDTH;
  LONGWORD BPP;
};

// The open image file: its bytes and the read position. Empty (data null) while no image is
// being read.
struct tga_file {
  const BYTE* data;
  size_t size;
  size_t pos;
};

// Reader state; one decode at a time.
inline tga_file FTGA;
inline TTGAHEADER TGAHEADER;
inline TTGA TGA;

// No identification field, no colour map, true-colour type 2 or 10, origin 0, 0.
inline constexpr CheckedArray<BYTE, 0, 11> UTGACOMPARE{{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
inline constexpr CheckedArray<BYTE, 0, 11> CTGACOMPARE{{0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0}};

// Decodes the TGA file FILENAME into TEXTURE; true on success, when IMAGEDATA, BPP, WIDTH,
// HEIGHT and TYP are set and the caller owns IMAGEDATA (release it with free_image_data).
// A failure shows one message box and returns false, leaving TEXTURE as it was.
BOOLEAN LOADTGA(TGATEXTURE& TEXTURE, const std::string& FILENAME);

// The two decoders, run by the reader with FTGA positioned after the first 12 bytes. They read
// FTGA only; the name is not used.
BOOLEAN LOADUNCOMPRESSEDTGA(TGATEXTURE& TEXTURE, const std::string& FILENAME);
BOOLEAN LOADCOMPRESSEDTGA(TGATEXTURE& TEXTURE, const std::string& FILENAME);

// LOADTGA on an image already in memory: the same checks, messages and result, from the
// header on.
BOOLEAN decode_tga(TGATEXTURE& texture, const BYTE* data, size_t size);

// Frees a decoded image's pixel buffer and clears the pointer.
void free_image_data(TGATEXTURE& texture);

}  // namespace Palvento
