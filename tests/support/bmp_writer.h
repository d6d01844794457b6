// Small BMP files written by tests: 24-bit true colour and 8-bit with a colour table, pixels
// given top row first.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

struct rgb {
  uint8_t r, g, b;
};

bool write_bmp24(const std::string& path, int width, int height, const std::function<rgb(int x, int y)>& pixel);
bool write_bmp8(const std::string& path, int width, int height, const std::vector<rgb>& table,
                const std::function<uint8_t(int x, int y)>& index);

}  // namespace testsupport
