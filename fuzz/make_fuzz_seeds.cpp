// Writes the small seed inputs of the fuzz targets into FOLDER/<target>/: well-formed images
// of each kind the readers accept, a few near misses, and model files in both decimal
// settings. The showcase's own data is added beside them by scripts/fuzz.sh.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

void put16(Bytes& b, unsigned v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
void put32(Bytes& b, uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}

Bytes tga(uint8_t type, unsigned width, unsigned height, uint8_t bpp, const Bytes& body) {
  Bytes b = {0, 0, type, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  put16(b, width);
  put16(b, height);
  b.push_back(bpp);
  b.push_back(0);
  b.insert(b.end(), body.begin(), body.end());
  return b;
}

// A PCX of width x height with the given run-length data and a grey-ramp palette.
Bytes pcx(unsigned width, unsigned height, const Bytes& rle) {
  Bytes b(128, 0);
  b[0] = 10, b[1] = 5, b[2] = 1, b[3] = 8;
  b[8] = uint8_t(width - 1), b[9] = uint8_t((width - 1) >> 8);
  b[10] = uint8_t(height - 1), b[11] = uint8_t((height - 1) >> 8);
  b[65] = 1;
  b.insert(b.end(), rle.begin(), rle.end());
  b.push_back(12);
  for (int i = 0; i < 256; ++i) b.insert(b.end(), {uint8_t(i), uint8_t(255 - i), uint8_t(i / 2)});
  return b;
}

// A 24-bit BMP with a 40-byte info header (or the 12-byte core header); height < 0 is top-down.
Bytes bmp(int width, int height, bool core = false) {
  const size_t row = (size_t(width) * 3 + 3) & ~size_t{3};
  const size_t rows = size_t(height < 0 ? -height : height);
  const uint32_t info = core ? 12 : 40;
  Bytes b = {'B', 'M'};
  put32(b, uint32_t(14 + info + row * rows));
  put32(b, 0);
  put32(b, 14 + info);
  put32(b, info);
  if (core) {
    put16(b, unsigned(width));
    put16(b, unsigned(height));
    put16(b, 1);
    put16(b, 24);
  } else {
    put32(b, uint32_t(width));
    put32(b, uint32_t(height));
    put16(b, 1);
    put16(b, 24);
    for (int i = 0; i < 6; ++i) put32(b, 0);
  }
  for (size_t i = 0; i < row * rows; ++i) b.push_back(uint8_t(i * 37));
  return b;
}

// An uncompressed BMP of 1, 4, 8, 16 or 32 bits: a colour table of magenta, black and grey
// ramps up to 8 bits, pixels cycling through the values the depth holds.
Bytes bmp_depth(int width, int height, int bits) {
  const size_t row = (size_t(width) * bits + 31) / 32 * 4;
  const size_t rows = size_t(height < 0 ? -height : height);
  const uint32_t colours = bits <= 8 ? 1u << bits : 0;
  const uint32_t offset = 54 + colours * 4;
  Bytes b = {'B', 'M'};
  put32(b, uint32_t(offset + row * rows));
  put32(b, 0);
  put32(b, offset);
  put32(b, 40);
  put32(b, uint32_t(width));
  put32(b, uint32_t(height));
  put16(b, 1);
  put16(b, unsigned(bits));
  put32(b, 0);
  put32(b, uint32_t(row * rows));
  put32(b, 2835);
  put32(b, 2835);
  put32(b, colours);
  put32(b, 0);
  for (uint32_t i = 0; i < colours; ++i) {
    if (i == 0) b.insert(b.end(), {255, 0, 255, 0});
    else b.insert(b.end(), {uint8_t(i * 7), uint8_t(i * 3), uint8_t(i), 0});
  }
  for (size_t i = 0; i < row * rows; ++i) b.push_back(uint8_t(i * 29 + (i & 1 ? 0 : 0xF0)));
  return b;
}

// Width, height, tolerance, transparent colour (R, G, B), then B, G, R, x pixels.
Bytes scan(uint8_t width, uint8_t height, uint8_t tolerance, const Bytes& pixels) {
  Bytes b = {width, height, tolerance, 255, 0, 255};
  b.insert(b.end(), pixels.begin(), pixels.end());
  return b;
}

// A one-box model file; the first byte selects the decimal setting ('.' for 0, ',' for 1).
Bytes vorm(bool comma) {
  const char* p = comma ? "," : ".";
  std::string t = std::string(1, comma ? 1 : 0) + "; one box\r\n [ VORM model\r\n";
  auto value = [&](const std::string& v) { t += " [  " + v + "\r\n"; };
  for (const char* v : {"0", "1", "0"}) value(std::string(v) + p + "5");
  for (int i = 0; i < 3; ++i) value("1");
  for (int kind = 0; kind < 8; ++kind) {
    if (kind != 2) {
      value(kind == 1 ? "$0" : "0");
      continue;
    }
    value("1");
    value("0");
    value("%1");
    for (int i = 0; i < 14; ++i) value(std::string(i % 2 ? "-" : "") + std::to_string(i) + p + "25e0");
  }
  t += "\x1a trailing bytes after the end mark";
  return Bytes(t.begin(), t.end());
}

void write(const std::filesystem::path& folder, const std::string& name, const Bytes& bytes) {
  std::filesystem::create_directories(folder);
  std::ofstream out(folder / name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const std::filesystem::path root = argv[1];
  const Bytes px12 = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  const Bytes px16 = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  write(root / "tga", "type2_24.tga", tga(2, 2, 2, 24, px12));
  write(root / "tga", "type2_32.tga", tga(2, 2, 2, 32, px16));
  write(root / "tga", "type10_24.tga", tga(10, 3, 2, 24, {0x82, 9, 8, 7, 0x02, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  write(root / "tga", "type10_32.tga", tga(10, 2, 2, 32, {0x81, 1, 2, 3, 4, 0x01, 5, 6, 7, 8, 9, 10, 11, 12}));
  write(root / "tga", "odd_width.tga", tga(2, 5, 1, 24, Bytes(15, 0x40)));
  write(root / "pcx", "runs_4x2.pcx", pcx(4, 2, {0xC3, 0x05, 0x05, 0xC0, 0x05, 0xC4, 0x07}));
  write(root / "pcx", "literal_2x2.pcx", pcx(2, 2, {1, 2, 3, 4}));
  write(root / "pcx", "short_4x4.pcx", pcx(4, 4, {0xC5, 0x09}));
  write(root / "bmp", "width5.bmp", bmp(5, 2));
  write(root / "bmp", "topdown3.bmp", bmp(3, -2));
  write(root / "bmp", "core4.bmp", bmp(4, 3, true));
  for (int bits : {1, 4, 8, 16, 24, 32})
    write(root / "imagebutton", "depth" + std::to_string(bits) + ".bmp", bmp_depth(9, bits == 24 ? -3 : 3, bits));
  write(root / "imagebutton", "core4.bmp", bmp(4, 3, true));
  write(root / "regionscan", "three_by_two", scan(3, 2, 0, {255, 0, 255, 0, 1, 1, 1, 0, 255, 0, 255, 0,
                                                            2, 2, 2, 0, 255, 0, 255, 0, 3, 3, 3, 0}));
  write(root / "regionscan", "tolerance", scan(2, 1, 10, {250, 5, 250, 9, 240, 0, 250, 0}));
  write(root / "vorm", "box_point.vorm", vorm(false));
  write(root / "vorm", "box_comma.vorm", vorm(true));
  return 0;
}
