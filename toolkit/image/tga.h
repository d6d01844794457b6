// The TGA reader: true-colour images, uncompressed (type 2) and run-length encoded (type 10),
// 24 or 32 bits per pixel, decoded to R, G, B (A) rows in the file's order.
#pragma once
#include <cstddef>
#include <string>

#include <palvento/core/checked.h>
#include <palvento/image/image_result.h>
#include <palvento/image/tgatexture.h>
#include <palvento/core/types.h>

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

// Reader state, one decode at a time: the open file.
inline tga_file FTGA;
// Reader state: the file header of the image being read.
inline TTGAHEADER TGAHEADER;
// Reader state: the image header of the image being read and its derived sizes.
inline TTGA TGA;

// The file header of an uncompressed image: no identification field, no colour map,
// true-colour type 2, origin 0, 0.
inline constexpr CheckedArray<BYTE, 0, 11> UTGACOMPARE{{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
// The file header of a run-length encoded image: the same with type 10.
inline constexpr CheckedArray<BYTE, 0, 11> CTGACOMPARE{{0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0}};

// Decodes the TGA file FILENAME into TEXTURE; true on success, when IMAGEDATA, BPP, WIDTH,
// HEIGHT and TYP are set and the caller owns IMAGEDATA (release it with free_image_data).
// A failure shows one message box and returns false, leaving TEXTURE as it was.
BOOLEAN LOADTGA(TGATEXTURE& TEXTURE, const std::string& FILENAME);

// The decoder of type 2, run with FTGA positioned after the first 12 bytes. It reads FTGA only;
// the name is not used. A failure shows one message box.
BOOLEAN LOADUNCOMPRESSEDTGA(TGATEXTURE& TEXTURE, const std::string& FILENAME);
// The decoder of type 10 (run-length packets), run and reading as LOADUNCOMPRESSEDTGA.
BOOLEAN LOADCOMPRESSEDTGA(TGATEXTURE& TEXTURE, const std::string& FILENAME);

// Decodes a TGA file held in memory with LOADTGA's checks, from the header on, and shows
// nothing: the result carries the reason of a failure (which LOADTGA shows as its message box),
// and TEXTURE is then as it was. On success the caller owns IMAGEDATA.
image_result decode_tga(TGATEXTURE& texture, const BYTE* data, size_t size);

// LOADTGA without its message box: the file read header first (no more than the declared image
// can use, nothing past a header beyond the size cap) and decoded; the reason of a refusal.
image_result load_tga_file(TGATEXTURE& texture, const std::string& name);

// Frees a decoded image's pixel buffer and clears the pointer.
void free_image_data(TGATEXTURE& texture);

}  // namespace Palvento
