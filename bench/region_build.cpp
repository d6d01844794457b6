// Shaped-button regions: BITMAPTOREGION on checkerboards of single pixels (the most runs an
// image can have: one rectangle per opaque pixel, every batch of 2000 united into the result),
// from the BMP file through the scan to the finished region, at 256, 512 and 1024 pixels square.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <palvento/winsys/gdi.h>
#include <palvento/window/imagebutton.h>

namespace {

// A 24-bit BMP of side x side pixels, magenta where x + y is odd and black elsewhere.
std::string checkerboard_file(int side) {
  const size_t row = (size_t(side) * 3 + 3) & ~size_t{3};
  std::vector<uint8_t> b(54 + row * side, 0);
  auto put = [&b](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
  };
  b[0] = 'B', b[1] = 'M';
  put(2, uint32_t(b.size()));
  put(10, 54);
  put(14, 40);
  put(18, uint32_t(side));
  put(22, uint32_t(side));
  b[26] = 1, b[28] = 24;
  for (int y = 0; y < side; ++y)
    for (int x = (y + 1) % 2; x < side; x += 2) {
      uint8_t* p = &b[54 + size_t(y) * row + size_t(x) * 3];
      p[0] = 255, p[2] = 255;
    }
  const std::string name = "/tmp/palvento-bench-checker-" + std::to_string(getpid()) + "-" + std::to_string(side) + ".bmp";
  std::FILE* f = std::fopen(name.c_str(), "wb");
  if (!f || std::fwrite(b.data(), 1, b.size(), f) != b.size() || std::fclose(f) != 0) std::abort();
  return name;
}

void BM_CheckerboardRegion(benchmark::State& state) {
  const int side = int(state.range(0));
  const std::string name = checkerboard_file(side);
  size_t rects = 0;
  for (auto _ : state) {
    const Palvento::LONGWORD region = Palvento::BITMAPTOREGION(name, 16711935, 1);
    if (region == 0) std::abort();
    state.PauseTiming();
    std::vector<Palvento::platform::RECT> r;
    Palvento::platform::get_region_rects(region, &r);
    rects = r.size();
    Palvento::platform::delete_object(region);
    state.ResumeTiming();
  }
  std::remove(name.c_str());
  state.counters["rectangles"] = double(rects);
}
BENCHMARK(BM_CheckerboardRegion)->Arg(256)->Arg(512)->Arg(1024)->Unit(benchmark::kMillisecond);

}  // namespace

