// The TGA reader: header checks, the uncompressed and the run-length decoder on bytes (each
// failure a reason), and the named routines that show a reason as one message box.
#include <palvento/image/tga.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <palvento/io/files.h>
#include <palvento/core/messagebox.h>
#include <palvento/image/pixelswap.h>

namespace Palvento {

namespace {

// The message box that shows a reason, with the texts and captions users of the reader know. An
// image over the program's texture limit shows none: the texture loader stops instead.
void show_failure(const image_result& result) {
  const image_fault reason = result.reason;
  const char* caption = "ERROR";
  const char* text = "Could not read image data";
  std::string too_large;
  switch (reason) {
    case image_fault::cannot_open: text = "Could not open texture file"; break;
    case image_fault::header_short: text = "Could not read file header"; break;
    case image_fault::unsupported_kind:
      text = "TGA file be type 2 or type 10";
      caption = "Invalid Image";
      break;
    case image_fault::info_short: text = "Could not read info header"; break;
    case image_fault::invalid_size: text = "Invalid texture information"; break;
    case image_fault::over_budget: return;
    case image_fault::too_large:
      too_large = image_too_large_text(result.width, result.height);
      text = too_large.c_str();
      break;
    case image_fault::no_memory: text = "Could not allocate memory for image"; break;
    case image_fault::no_colour_memory: text = "Could not allocate memory for color buffer"; break;
    case image_fault::rle_header_short: text = "Could not read RLE header"; break;
    case image_fault::rle_colour_short: text = "Could not read from file"; break;
    case image_fault::too_many_pixels: text = "Too many pixels read"; break;
    default: break;
  }
  platform::message_box(text, caption, platform::MB_OK);
}

// The result of a decode that stopped at `reason`, with the size the header declared so far.
image_result refused(image_fault reason) { return image_refused(reason, TGA.WIDTH, TGA.HEIGH); }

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

// The declared size's check, shared by the decoders and the file reader.
image_fault check_tga_size(uint64_t width, uint64_t height, unsigned bytes_per_pixel) {
  return check_image_size(width, height, bytes_per_pixel);
}

// The common start of both decoders up to the size of the pixel buffer: reads and checks the
// image header. A declared size beyond the cap is refused here, before anything is obtained.
image_fault read_image_spec() {
  TGA.WIDTH = TGA.HEIGH = 0;
  if (read_tga(TGA.HEADER.data(), 6) < 6) return image_fault::info_short;
  TGA.WIDTH = TGA.HEADER[1] * 256u + TGA.HEADER[0];
  TGA.HEIGH = TGA.HEADER[3] * 256u + TGA.HEADER[2];
  TGA.BPP = TGA.HEADER[4];
  if (TGA.WIDTH == 0 || TGA.HEIGH == 0 || (TGA.BPP != 24 && TGA.BPP != 32)) return image_fault::invalid_size;
  TGA.BYTESPERPIXEL = TGA.BPP / 8;
  if (image_fault f = check_tga_size(TGA.WIDTH, TGA.HEIGH, TGA.BYTESPERPIXEL); f != image_fault::none) return f;
  TGA.IMAGESIZE = TGA.BYTESPERPIXEL * TGA.WIDTH * TGA.HEIGH;
  return image_fault::none;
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
image_fault run_packets(BYTE* out, uint64_t pixel_count, unsigned bpp, BYTE* colour) {
  const BYTE* p = FTGA.data + FTGA.pos;
  const BYTE* end = FTGA.data + FTGA.size;
  uint64_t current = 0;
  image_fault fault = image_fault::none;
  while (current < pixel_count) {
    if (p == end) {
      fault = image_fault::rle_header_short;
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
        fault = k == whole ? image_fault::pixels_short : image_fault::too_many_pixels;
        break;
      }
    } else {
      uint64_t n = header - 127;
      if (static_cast<size_t>(end - p) < bpp) {
        fault = image_fault::rle_colour_short;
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
        fault = image_fault::too_many_pixels;
        break;
      }
    }
  }
  FTGA.pos = static_cast<size_t>(p - FTGA.data);
  return fault;
}

// The type-2 decoder, reading FTGA from after the first 12 bytes.
image_result decode_uncompressed(TGATEXTURE& texture) {
  if (image_fault f = read_image_spec(); f != image_fault::none) return refused(f);
  // The file must hold the whole image before a buffer of that size is obtained.
  if (bytes_left() < TGA.IMAGESIZE) return refused(image_fault::pixels_short);
  BYTE* image = static_cast<BYTE*>(std::malloc(TGA.IMAGESIZE));
  if (!image) return refused(image_fault::no_memory);
  copy_swapped_pixels(FTGA.data + FTGA.pos, image, TGA.IMAGESIZE / TGA.BYTESPERPIXEL, TGA.BYTESPERPIXEL);
  FTGA.pos += TGA.IMAGESIZE;
  hand_over(texture, image);
  close_tga();
  return image_ok(texture.WIDTH, texture.HEIGHT);
}

// The type-10 decoder, reading as decode_uncompressed.
image_result decode_compressed(TGATEXTURE& texture) {
  if (image_fault f = read_image_spec(); f != image_fault::none) return refused(f);
  uint64_t pixel_count = uint64_t{TGA.HEIGH} * TGA.WIDTH;
  unsigned bpp = TGA.BYTESPERPIXEL;
  // Every packet takes at least a header and one pixel and gives at most 128 pixels. When the
  // rest of the file cannot reach the pixel count, the decode must fail: find its reason by
  // reading the packets without storing them, and obtain no buffer.
  if (pixel_count > 128 * (bytes_left() / (1 + bpp))) {
    image_fault fault = run_packets<false>(nullptr, pixel_count, bpp, nullptr);
    if (fault != image_fault::none) return refused(fault);
  }
  BYTE* image = static_cast<BYTE*>(std::malloc(TGA.IMAGESIZE));
  if (!image) return refused(image_fault::no_memory);
  BYTE* colour = static_cast<BYTE*>(std::malloc(bpp));
  if (!colour) {
    std::free(image);
    return refused(image_fault::no_colour_memory);
  }
  image_fault fault = run_packets<true>(image, pixel_count, bpp, colour);
  std::free(colour);
  if (fault != image_fault::none) {
    std::free(image);
    return refused(fault);
  }
  hand_over(texture, image);
  close_tga();
  return image_ok(texture.WIDTH, texture.HEIGHT);
}

}  // namespace

BOOLEAN LOADUNCOMPRESSEDTGA(TGATEXTURE& TEXTURE, const std::string& FILENAME) {
  image_result r = decode_uncompressed(TEXTURE);
  if (!r.ok) show_failure(r);
  return r.ok;
}

BOOLEAN LOADCOMPRESSEDTGA(TGATEXTURE& TEXTURE, const std::string& FILENAME) {
  image_result r = decode_compressed(TEXTURE);
  if (!r.ok) show_failure(r);
  return r.ok;
}

image_result decode_tga(TGATEXTURE& texture, const BYTE* data, size_t size) {
  FTGA = {data, size, 0};
  TGA.WIDTH = TGA.HEIGH = 0;
  image_result r;
  if (read_tga(TGAHEADER.HEADER.data(), 12) < 12) {
    r = refused(image_fault::header_short);
  } else if (std::memcmp(TGAHEADER.HEADER.data(), UTGACOMPARE.data(), 12) == 0) {
    r = decode_uncompressed(texture);
  } else if (std::memcmp(TGAHEADER.HEADER.data(), CTGACOMPARE.data(), 12) == 0) {
    r = decode_compressed(texture);
  } else {
    r = refused(image_fault::unsupported_kind);
  }
  if (!r.ok) close_tga();
  return r;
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
  // The decoders refuse an image beyond their cap before reading any pixel.
  if (check_tga_size(width, height, bpp) != image_fault::none) return bytes;
  const uint64_t needed = width * height * (rle ? 1 + bpp : bpp);
  const uint64_t rest = std::min(needed, file.size - HEADERS);
  bytes.resize(HEADERS + rest);
  bytes.resize(HEADERS + platform::read_data(file, HEADERS, bytes.data() + HEADERS, rest));
  return bytes;
}

}  // namespace

image_result load_tga_file(TGATEXTURE& texture, const std::string& name) {
  platform::data_file file;
  if (!platform::open_data_file(name, file)) return image_refused(image_fault::cannot_open);
  std::vector<uint8_t> bytes;
  try {
    bytes = read_tga_bytes(file);
  } catch (...) {
    platform::close_data_file(file);
    throw;
  }
  platform::close_data_file(file);
  return decode_tga(texture, bytes.data(), bytes.size());
}

BOOLEAN LOADTGA(TGATEXTURE& TEXTURE, const std::string& FILENAME) {
  image_result r = load_tga_file(TEXTURE, FILENAME);
  if (!r.ok) show_failure(r);
  return r.ok;
}

void free_image_data(TGATEXTURE& texture) {
  std::free(texture.IMAGEDATA);
  texture.IMAGEDATA = nullptr;
}

}  // namespace Palvento
