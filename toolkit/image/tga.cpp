// The TGA reader: header checks, the uncompressed and the run-length decoder, and the file
// wrapper. Every failure shows one message box and makes the result false.
#include <palvento/image/tga.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <palvento/io/filebytes.h>
#include <palvento/core/messagebox.h>
#include <palvento/image/pixelswap.h>

namespace Palvento {

namespace {

void show_failure(const char* text, const char* caption = "ERROR") {
  platform::message_box(text, caption, platform::MB_OK);
}

size_t bytes_left() { return FTGA.size - FTGA.pos; }

// Copies up to n bytes from the file; the count that arrived.
size_t read_tga(BYTE* dst, size_t n) {
  size_t k = std::min(n, bytes_left());
  if (k) std::memcpy(dst, FTGA.data + FTGA.pos, k);
  FTGA.pos += k;
  return k;
}

void close_tga() { FTGA = {}; }

// Stores `count` copies of one pixel already in R, G, B (A) order.
void fill_pixels(BYTE* dst, size_t count, const BYTE* rgb, unsigned bytes_per_pixel) {
  if (bytes_per_pixel == 4) {
    uint32_t v;
    std::memcpy(&v, rgb, 4);
    for (size_t i = 0; i < count; ++i, dst += 4) std::memcpy(dst, &v, 4);
  } else {
    for (size_t i = 0; i < count; ++i, dst += 3) {
      dst[0] = rgb[0];
      dst[1] = rgb[1];
      dst[2] = rgb[2];
    }
  }
}

// The common start of both decoders up to the size of the pixel buffer: reads and checks the
// image header. False after its message. A declared size beyond 32 bits can never be
// allocated, so it fails here as "no memory" before anything is obtained.
bool read_image_spec() {
  if (read_tga(TGA.HEADER.data(), 6) < 6) {
    show_failure("Could not read info header");
    return false;
  }
  TGA.WIDTH = TGA.HEADER[1] * 256u + TGA.HEADER[0];
  TGA.HEIGH = TGA.HEADER[3] * 256u + TGA.HEADER[2];
  TGA.BPP = TGA.HEADER[4];
  if (TGA.WIDTH == 0 || TGA.HEIGH == 0 || (TGA.BPP != 24 && TGA.BPP != 32)) {
    show_failure("Invalid texture information");
    return false;
  }
  TGA.BYTESPERPIXEL = TGA.BPP / 8;
  uint64_t size = uint64_t{TGA.BYTESPERPIXEL} * TGA.WIDTH * TGA.HEIGH;
  if (size > UINT32_MAX) {
    show_failure("Could not allocate memory for image");
    return false;
  }
  TGA.IMAGESIZE = static_cast<LONGWORD>(size);
  return true;
}

BYTE* allocate_image() {
  BYTE* image = static_cast<BYTE*>(std::malloc(TGA.IMAGESIZE));
  if (!image) show_failure("Could not allocate memory for image");
  return image;
}

void hand_over(TGATEXTURE& texture, BYTE* image) {
  texture.IMAGEDATA = image;
  texture.BPP = TGA.BPP;
  texture.WIDTH = TGA.WIDTH;
  texture.HEIGHT = TGA.HEIGH;
  texture.TYP = TGA.BPP == 24 ? GL_RGB : GL_RGBA;
}

// Runs the type-10 packets from the read position until `pixel_count` pixels are stored into
// `out` (only counted when Store is false). Null on success, else the message of the first
// fault, found in the order the packets are read: header, pixel bytes, then the pixel count.
template <bool Store>
const char* run_packets(BYTE* out, uint64_t pixel_count, unsigned bpp, BYTE* colour) {
  const BYTE* p = FTGA.data + FTGA.pos;
  const BYTE* end = FTGA.data + FTGA.size;
  uint64_t current = 0;
  const char* fault = nullptr;
  while (current < pixel_count) {
    if (p == end) {
      fault = "Could not read RLE header";
      break;
    }
    unsigned header = *p++;
    uint64_t room = pixel_count - current;
    if (header < 128) {
      uint64_t n = header + 1;
      uint64_t whole = std::min<uint64_t>(n, static_cast<uint64_t>(end - p) / bpp);
      uint64_t k = std::min(whole, room);
      if (Store) copy_swapped_pixels(p, out + current * bpp, k, bpp);
      p += k * bpp;
      current += k;
      if (k < n) {
        // Each pixel is read before it is stored, so a short read wins over the count.
        fault = k == whole ? "Could not read image data" : "Too many pixels read";
        break;
      }
    } else {
      uint64_t n = header - 127;
      if (static_cast<size_t>(end - p) < bpp) {
        fault = "Could not read from file";
        break;
      }
      uint64_t k = std::min(n, room);
      if (Store) {
        colour[0] = p[2];
        colour[1] = p[1];
        colour[2] = p[0];
        if (bpp == 4) colour[3] = p[3];
        fill_pixels(out + current * bpp, k, colour, bpp);
      }
      p += bpp;
      current += k;
      if (k < n) {
        fault = "Too many pixels read";
        break;
      }
    }
  }
  FTGA.pos = static_cast<size_t>(p - FTGA.data);
  return fault;
}

}  // namespace

BOOLEAN LOADUNCOMPRESSEDTGA(TGATEXTURE& TEXTURE, const std::string& FILENAME) {
  if (!read_image_spec()) return false;
  // The file must hold the whole image before a buffer of that size is obtained.
  if (bytes_left() < TGA.IMAGESIZE) {
    show_failure("Could not read image data");
    return false;
  }
  BYTE* image = allocate_image();
  if (!image) return false;
  copy_swapped_pixels(FTGA.data + FTGA.pos, image, TGA.IMAGESIZE / TGA.BYTESPERPIXEL, TGA.BYTESPERPIXEL);
  FTGA.pos += TGA.IMAGESIZE;
  hand_over(TEXTURE, image);
  close_tga();
  return true;
}

BOOLEAN LOADCOMPRESSEDTGA(TGATEXTURE& TEXTURE, const std::string& FILENAME) {
  if (!read_image_spec()) return false;
  uint64_t pixel_count = uint64_t{TGA.HEIGH} * TGA.WIDTH;
  unsigned bpp = TGA.BYTESPERPIXEL;
  // Every packet takes at least a header and one pixel and gives at most 128 pixels. When the
  // rest of the file cannot reach the pixel count, the decode must fail: find its message by
  // reading the packets without storing them, and obtain no buffer.
  if (pixel_count > 128 * (bytes_left() / (1 + bpp))) {
    if (const char* fault = run_packets<false>(nullptr, pixel_count, bpp, nullptr)) {
      show_failure(fault);
      return false;
    }
  }
  BYTE* image = allocate_image();
  if (!image) return false;
  BYTE* colour = static_cast<BYTE*>(std::malloc(bpp));
  if (!colour) {
    std::free(image);
    show_failure("Could not allocate memory for color buffer");
    return false;
  }
  const char* fault = run_packets<true>(image, pixel_count, bpp, colour);
  std::free(colour);
  if (fault) {
    std::free(image);
    show_failure(fault);
    return false;
  }
  hand_over(TEXTURE, image);
  close_tga();
  return true;
}

BOOLEAN decode_tga(TGATEXTURE& texture, const BYTE* data, size_t size) {
  FTGA = {data, size, 0};
  if (read_tga(TGAHEADER.HEADER.data(), 12) < 12) {
    show_failure("Could not read file header");
    close_tga();
    return false;
  }
  BOOLEAN ok;
  if (std::memcmp(TGAHEADER.HEADER.data(), UTGACOMPARE.data(), 12) == 0) {
    ok = LOADUNCOMPRESSEDTGA(texture, "");
  } else if (std::memcmp(TGAHEADER.HEADER.data(), CTGACOMPARE.data(), 12) == 0) {
    ok = LOADCOMPRESSEDTGA(texture, "");
  } else {
    show_failure("TGA file be type 2 or type 10", "Invalid Image");
    ok = false;
  }
  if (!ok) close_tga();
  return ok;
}

namespace {

// The file's first 18 bytes (both headers) and then only what the image they declare can use:
// its pixels when uncompressed, at worst a packet header and a pixel per pixel when run-length
// encoded, never more than the file holds. Bytes past them are never decoded.
std::vector<uint8_t> read_tga_bytes(const platform::data_file& file) {
  constexpr size_t HEADERS = 18;
  std::vector<uint8_t> bytes(std::min<uint64_t>(file.size, HEADERS));
  bytes.resize(platform::read_data(file, 0, bytes.data(), bytes.size()));
  if (bytes.size() < HEADERS) return bytes;
  const bool raw = std::memcmp(bytes.data(), UTGACOMPARE.data(), 12) == 0;
  const bool rle = std::memcmp(bytes.data(), CTGACOMPARE.data(), 12) == 0;
  const uint64_t width = bytes[13] * 256u + bytes[12], height = bytes[15] * 256u + bytes[14];
  const unsigned bpp = bytes[16] / 8u;
  if (!(raw || rle) || (bpp != 3 && bpp != 4)) return bytes;
  // The decoders refuse an image beyond 32 bits of bytes before reading any pixel.
  if (uint64_t{bpp} * width * height > UINT32_MAX) return bytes;
  const uint64_t needed = width * height * (rle ? 1 + bpp : bpp);
  const uint64_t rest = std::min(needed, file.size - HEADERS);
  bytes.resize(HEADERS + rest);
  bytes.resize(HEADERS + platform::read_data(file, HEADERS, bytes.data() + HEADERS, rest));
  return bytes;
}

}  // namespace

BOOLEAN LOADTGA(TGATEXTURE& TEXTURE, const std::string& FILENAME) {
  platform::data_file file;
  if (!platform::open_data_file(FILENAME, file)) {
    show_failure("Could not open texture file");
    return false;
  }
  std::vector<uint8_t> bytes;
  try {
    bytes = read_tga_bytes(file);
  } catch (...) {
    platform::close_data_file(file);
    throw;
  }
  platform::close_data_file(file);
  return decode_tga(TEXTURE, bytes.data(), bytes.size());
}

void free_image_data(TGATEXTURE& texture) {
  std::free(texture.IMAGEDATA);
  texture.IMAGEDATA = nullptr;
}

}  // namespace Palvento
