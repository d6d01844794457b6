// Writes the small seed inputs of the fuzz targets into FOLDER/<target>/: well-formed images
// of each kind the readers accept, a few near misses, and model files in both decimal
// settings. The showcase's own data is added beside them by scripts/fuzz.sh.
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/image_files.h"

namespace {

using fixtures::Bytes;

// Palette entry i of the seeds' PCX files: a grey-ish ramp.
std::array<uint8_t, 3> ramp(int i) { return {uint8_t(i), uint8_t(255 - i), uint8_t(i / 2)}; }

// A 24-bit BMP of patterned rows with a 40-byte info header (or the 12-byte core header);
// height < 0 is top-down.
Bytes bmp(int width, int height, bool core = false) {
  const size_t rows = size_t(height < 0 ? -height : height);
  Bytes pixels(fixtures::bmp_row_size(width, 24) * rows);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 37);
  if (core) return fixtures::bmp_core(uint16_t(width), uint16_t(height), 24, pixels);
  return fixtures::bmp(width, height, 24, pixels);
}

// An uncompressed BMP of 1, 4, 8, 16 or 32 bits: a colour table of magenta, black and grey
// ramps up to 8 bits, pixels cycling through the values the depth holds.
Bytes bmp_depth(int width, int height, int bits) {
  const size_t rows = size_t(height < 0 ? -height : height);
  std::vector<fixtures::rgb> table;
  for (uint32_t i = 0; bits <= 8 && i < (1u << bits); ++i)
    table.push_back(i == 0 ? fixtures::rgb{255, 0, 255} : fixtures::rgb{uint8_t(i), uint8_t(i * 3), uint8_t(i * 7)});
  Bytes pixels(fixtures::bmp_row_size(width, bits) * rows);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 29 + (i & 1 ? 0 : 0xF0));
  return fixtures::bmp(width, height, uint16_t(bits), pixels, 0, table);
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
  fixtures::write_file((folder / name).string(), bytes);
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
  write(root / "tga", "type2_24.tga", fixtures::tga(2, 2, 2, 24, px12));
  write(root / "tga", "type2_32.tga", fixtures::tga(2, 2, 2, 32, px16));
  write(root / "tga", "type10_24.tga", fixtures::tga(10, 3, 2, 24, {0x82, 9, 8, 7, 0x02, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  write(root / "tga", "type10_32.tga", fixtures::tga(10, 2, 2, 32, {0x81, 1, 2, 3, 4, 0x01, 5, 6, 7, 8, 9, 10, 11, 12}));
  write(root / "tga", "odd_width.tga", fixtures::tga(2, 5, 1, 24, Bytes(15, 0x40)));
  write(root / "pcx", "runs_4x2.pcx", fixtures::pcx(4, 2, {0xC3, 0x05, 0x05, 0xC0, 0x05, 0xC4, 0x07}, ramp));
  write(root / "pcx", "literal_2x2.pcx", fixtures::pcx(2, 2, {1, 2, 3, 4}, ramp));
  write(root / "pcx", "short_4x4.pcx", fixtures::pcx(4, 4, {0xC5, 0x09}, ramp));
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
