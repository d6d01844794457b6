// The PCX decoder (header, power-of-two test, run-length data through the palette) and SWAPRGB.
#include <palvento/image/pcx.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include <palvento/image/pixelswap.h>
#include <palvento/io/files.h>

namespace Palvento {

namespace {

constexpr BYTE PCX_FOURTH_BYTE = 48;

uint16_t word_at(const BYTE* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

}  // namespace

PCXHEADER read_pcx_header(const BYTE* file) {
  PCXHEADER h;
  h.MANU = file[0];
  h.VERS = file[1];
  h.CODE = file[2];
  h.BPP = file[3];
  h.XMIN = word_at(file + 4);
  h.YMIN = word_at(file + 6);
  h.XMAX = word_at(file + 8);
  h.YMAX = word_at(file + 10);
  h.HRES = word_at(file + 12);
  h.VRES = word_at(file + 14);
  std::memcpy(h.PAL.data(), file + 16, 48);
  h.RES0 = file[64];
  h.NPLN = file[65];
  h.BPL = word_at(file + 66);
  h.PINF = word_at(file + 68);
  h.DPI = word_at(file + 70);
  std::memcpy(h.RES1.data(), file + 72, 56);
  return h;
}

BOOLEAN POWER2(LONGINT N) {
  SINGLE x = static_cast<SINGLE>(N);
  while (x > 1) x = x / 2;
  return x == 1;
}

void SWAPRGB(void* DATA, LONGINT SIZE) {
  if (SIZE > 0) swap_pixels_in_place(static_cast<BYTE*>(DATA), static_cast<size_t>(SIZE));
}

image_result pcx_image_size(const BYTE* header, LONGINT& width, LONGINT& height) {
  PCXHEADER h = read_pcx_header(header);
  width = h.XMAX + 1 - h.XMIN;
  height = h.YMAX + 1 - h.YMIN;
  if (!(POWER2(width) && POWER2(height))) return image_refused(image_fault::not_power_of_two);
  // The header's 16-bit edges can declare 65536 x 65536, which a file of under a kilobyte would
  // otherwise turn into a 16 GiB buffer.
  if (image_fault f = check_image_size(width, height, 4); f != image_fault::none)
    return image_refused(f, width, height);
  return image_ok(width, height);
}

size_t pcx_data_needed(LONGINT width, LONGINT height) {
  return 2 * static_cast<size_t>(width) * static_cast<size_t>(height);
}

image_result decode_pcx_parts(const BYTE* header, const BYTE* data, size_t data_size, const BYTE* palette,
                              pcx_image& image) {
  LONGINT width, height;
  const image_result size = pcx_image_size(header, width, height);
  if (!size.ok) return size;
  const size_t total = static_cast<size_t>(width) * static_cast<size_t>(height);
  BYTE* out = static_cast<BYTE*>(std::malloc(total * 4));
  if (!out) return image_refused(image_fault::no_memory, width, height);
  image.width = width;
  image.height = height;
  image.pixels.reset(out);

  // Each palette entry as the 4 bytes a pixel stores: R, G, B, then the constant fourth byte.
  uint32_t colours[256];
  for (int i = 0; i < 256; ++i) {
    BYTE rgbx[4] = {palette[3 * i], palette[3 * i + 1], palette[3 * i + 2], PCX_FOURTH_BYTE};
    std::memcpy(&colours[i], rgbx, 4);
  }

  const BYTE* p = data;
  const BYTE* end = data + data_size;
  size_t written = 0;
  while (p < end && written < total) {
    BYTE b1 = *p++;
    if (b1 >= 0xC0) {
      if (p == end) break;  // the run pair is cut off: its index is not there
      uint32_t colour = colours[*p++];
      size_t n = std::min<size_t>(b1 & 0x3F, total - written);
      BYTE* dst = out + written * 4;
      for (size_t i = 0; i < n; ++i, dst += 4) std::memcpy(dst, &colour, 4);
      written += n;
    } else {
      std::memcpy(out + written * 4, &colours[b1], 4);
      ++written;
    }
  }
  std::memset(out + written * 4, 0, (total - written) * 4);
  return size;
}

image_result decode_pcx(const BYTE* file, size_t size, pcx_image& image) {
  if (size < PCX_FRAME_SIZE) return image_refused(image_fault::frame_short);
  return decode_pcx_parts(file, file + PCX_HEADER_SIZE, size - PCX_FRAME_SIZE, file + size - PCX_PALETTE_SIZE,
                          image);
}

namespace {

// Decodes the open file reading the header first, then only what the header's image can use:
// the palette at the end and at most a run pair per pixel of the data before it.
image_result read_pcx(const platform::data_file& file, pcx_image& image) {
  if (file.size < PCX_FRAME_SIZE) return image_refused(image_fault::frame_short);
  BYTE header[PCX_HEADER_SIZE];
  if (platform::read_data(file, 0, header, sizeof header) < sizeof header)
    return image_refused(image_fault::cannot_open);
  LONGINT width, height;
  if (image_result size = pcx_image_size(header, width, height); !size.ok) return size;
  BYTE palette[PCX_PALETTE_SIZE];
  if (platform::read_data(file, file.size - PCX_PALETTE_SIZE, palette, sizeof palette) < sizeof palette)
    return image_refused(image_fault::cannot_open);
  // The data lies between the header and the palette marker; no more than the file holds.
  std::vector<uint8_t> data(std::min<uint64_t>(file.size - PCX_FRAME_SIZE, pcx_data_needed(width, height)));
  data.resize(platform::read_data(file, PCX_HEADER_SIZE, data.data(), data.size()));
  return decode_pcx_parts(header, data.data(), data.size(), palette, image);
}

}  // namespace

image_result load_pcx_file(const std::string& name, pcx_image& image) {
  platform::data_file file;
  if (!platform::open_data_file(name, file)) return image_refused(image_fault::cannot_open);
  image_result decoded;
  try {
    decoded = read_pcx(file, image);
  } catch (...) {
    platform::close_data_file(file);
    throw;
  }
  platform::close_data_file(file);
  return decoded;
}

}  // namespace Palvento
