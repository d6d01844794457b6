// Image decoding speed: our TGA, PCX and BMP readers against stb_image (TGA, BMP) and
// SDL2_image (TGA, PCX, BMP), on the same 1024 x 1024 images built in memory, decode only.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_TGA
#define STBI_ONLY_BMP
#include <stb/stb_image.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include <palvento/Palvento.h>
#include <palvento/image/bmp.h>
#include <palvento/core/messagebox.h>
#include "fixtures/image_files.h"

using fixtures::Bytes;

namespace {

// Every image is SIDE x SIDE pixels, and the row loops and checks below take both dimensions from
// this.
constexpr int SIDE = 1024;

// A picture with flat stretches (which run-length coding shortens) between noisy ones, as
// textures have: per row, segments of 1..64 pixels, half of them one colour.
std::vector<uint32_t> picture() {
  // The fixed seed makes each call of picture() give the same pixels, so images built from
  // separate calls hold the same picture.
  std::mt19937 rng(7);
  std::vector<uint32_t> px(size_t(SIDE) * SIDE);
  for (int y = 0; y < SIDE; ++y)
    for (int x = 0; x < SIDE;) {
      // The segment is clipped at the row's end: at x = 1000, a draw of 64 gives n = 24.
      int n = std::min<int>(1 + rng() % 64, SIDE - x);
      bool flat = rng() % 2;
      uint32_t c = rng();
      // A flat segment repeats c. A noisy one draws a fresh value for each pixel, and the ternary
      // draws only in that case.
      for (int i = 0; i < n; ++i, ++x) px[size_t(y) * SIDE + x] = flat ? c : uint32_t(rng());
    }
  return px;
}

// The picture's pixels as stored: the low `n` bytes of each value.
Bytes stored(const std::vector<uint32_t>& px, size_t n) {
  Bytes out(px.size() * n);
  // Copies the first n bytes of each value's in-memory representation, so n = 3 gives 1024 * 1024
  // * 3 bytes.
  for (size_t i = 0; i < px.size(); ++i) std::memcpy(&out[i * n], &px[i], n);
  return out;
}

Bytes tga(uint8_t type, int bpp) {
  // A bpp of 24 gives 3 bytes per pixel, and 32 gives 4.
  const size_t n = size_t(bpp) / 8;
  const Bytes px = stored(picture(), n);
  if (type == 2) return fixtures::tga(2, SIDE, SIDE, uint8_t(bpp), px, bpp == 32 ? 8 : 0);
  Bytes body;
  // Each row is run-length coded on its own, so no packet runs across the end of a row.
  for (size_t row = 0; row < SIDE; ++row) fixtures::tga_rle_row(body, &px[row * SIDE * n], SIDE, n);
  return fixtures::tga(10, SIDE, SIDE, uint8_t(bpp), body, bpp == 32 ? 8 : 0);
}

Bytes pcx() {
  // One byte per pixel serves as the palette index.
  const Bytes indices = stored(picture(), 1);
  Bytes data;
  for (size_t row = 0; row < SIDE; ++row) fixtures::pcx_rle_row(data, &indices[row * SIDE], SIDE);
  // The palette entry is derived from its index, with i * 7 wrapping modulo 256 through uint8_t.
  // For example, i = 40 gives (40, 24, 215).
  return fixtures::pcx(SIDE, SIDE, data, [](int i) {
    return std::array<uint8_t, 3>{uint8_t(i), uint8_t(i * 7), uint8_t(255 - i)};
  });
}

Bytes bmp() { return fixtures::bmp(SIDE, SIDE, 24, stored(picture(), 3)); }

struct Images {
  Bytes tga2_24 = tga(2, 24), tga2_32 = tga(2, 32), tga10_24 = tga(10, 24), tga10_32 = tga(10, 32);
  Bytes pcx8 = pcx(), bmp24 = bmp();
};

const Images& images() {
  // The images are built once, on first use. main reaches this through check_agreement before any
  // timing, so building is never timed.
  static const Images all;
  return all;
}

const Bytes& file(int which) {
  const Images& i = images();
  // The array's order must match the enum below, and `which` must be one of its values.
  const Bytes* files[] = {&i.tga2_24, &i.tga2_32, &i.tga10_24, &i.tga10_32, &i.pcx8, &i.bmp24};
  return *files[which];
}

enum { TGA2_24, TGA2_32, TGA10_24, TGA10_32, PCX8, BMP24 };

// main installs this as the message box handler, so a box raised while decoding prints its text
// and ends the program.
int fail_on_box(const char* text, const char*, unsigned) {
  std::fprintf(stderr, "decode failed: %s\n", text);
  std::abort();
}

void ours_tga(benchmark::State& state, int which) {
  const Bytes& f = file(which);
  for (auto _ : state) {
    Palvento::TGATEXTURE t{};
    // A failed decode aborts the whole run instead of timing an error path.
    if (!Palvento::decode_tga(t, f.data(), f.size()).ok) std::abort();
    benchmark::DoNotOptimize(t.IMAGEDATA);
    // The image is freed inside the loop, so each iteration times allocation and release as well,
    // as stb() does with stbi_image_free.
    Palvento::free_image_data(t);
  }
}

void ours_pcx(benchmark::State& state, int) {
  const Bytes& f = file(PCX8);
  for (auto _ : state) {
    Palvento::pcx_image image;
    if (!Palvento::decode_pcx(f.data(), f.size(), image).ok) std::abort();
    // `image` is declared inside the loop, so it is made anew on every iteration.
    benchmark::DoNotOptimize(image.pixels.get());
  }
}

// The reader alone gives the file's rows (B, G, R, bottom row first); the model texture
// loader then swaps each row to R, G, B, which is what stb_image hands back.
void ours_bmp(benchmark::State& state, int swap) {
  const Bytes& f = file(BMP24);
  for (auto _ : state) {
    Palvento::platform::bitmap_rows image;
    if (!Palvento::platform::read_bmp(f.data(), f.size(), image).ok) std::abort();
    if (swap) {
      // Rows are swapped in place, one stride apart. At width 1024 the stride is 3072 bytes.
      size_t row = Palvento::platform::bmp_row_bytes(image.width);
      for (int y = 0; y < image.height; ++y) Palvento::SWAPRGB(image.bits.data() + y * row, image.width);
    }
    benchmark::DoNotOptimize(image.bits.data());
  }
}

void stb(benchmark::State& state, int which) {
  const Bytes& f = file(which);
  for (auto _ : state) {
    int w, h, n;
    // A requested channel count of 0 makes stb return the file's own count in n.
    stbi_uc* p = stbi_load_from_memory(f.data(), int(f.size()), &w, &h, &n, 0);
    if (!p) std::abort();
    benchmark::DoNotOptimize(p);
    stbi_image_free(p);
  }
}

void sdl(benchmark::State& state, int which) {
  const Bytes& f = file(which);
  for (auto _ : state) {
    SDL_RWops* rw = SDL_RWFromConstMem(f.data(), int(f.size()));
    SDL_Surface* s = which == PCX8 ? IMG_LoadPCX_RW(rw) : which == BMP24 ? IMG_LoadBMP_RW(rw) : IMG_LoadTGA_RW(rw);
    // The stream is closed as soon as the surface is loaded, so it is not held while the pixels
    // are used.
    SDL_RWclose(rw);
    if (!s) std::abort();
    benchmark::DoNotOptimize(s->pixels);
    SDL_FreeSurface(s);
  }
}

// Before timing: every decoder must read every image to the same pixels.
void check_agreement() {
  // Returns a copy of stb's pixels and their channel count, and aborts if the size is not SIDE x
  // SIDE.
  auto stb_pixels = [](const Bytes& f, int& n) {
    int w, h;
    stbi_uc* p = stbi_load_from_memory(f.data(), int(f.size()), &w, &h, &n, 0);
    if (!p || w != SIDE || h != SIDE) std::abort();
    Bytes out(p, p + size_t(w) * h * n);
    stbi_image_free(p);
    return out;
  };
  for (int which : {TGA2_24, TGA2_32, TGA10_24, TGA10_32}) {
    Palvento::TGATEXTURE t{};
    const Bytes& f = file(which);
    if (!Palvento::decode_tga(t, f.data(), f.size()).ok) std::abort();
    int n;
    // stb turns bottom-up rows round; ours keep the file's order.
    Bytes theirs = stb_pixels(f, n), ours(size_t(SIDE) * SIDE * n);
    // Row y of ours goes to row SIDE - 1 - y, so the first decoded row lands at row 1023.
    for (int y = 0; y < SIDE; ++y)
      std::memcpy(&ours[size_t(SIDE - 1 - y) * SIDE * n], t.IMAGEDATA + size_t(y) * SIDE * n, size_t(SIDE) * n);
    Palvento::free_image_data(t);
    if (ours != theirs) std::abort();
  }
  // The PCX image is checked against SDL_image, because stb_image here is built for TGA and BMP
  // only.
  SDL_RWops* rw = SDL_RWFromConstMem(file(PCX8).data(), int(file(PCX8).size()));
  SDL_Surface* s = IMG_LoadPCX_RW(rw);
  SDL_RWclose(rw);
  Palvento::pcx_image image;
  if (!s || !Palvento::decode_pcx(file(PCX8).data(), file(PCX8).size(), image).ok) std::abort();
  for (int y = 0; y < SIDE; ++y)
    for (int x = 0; x < SIDE; ++x) {
      // SDL's surface holds one palette index per byte at y * pitch + x. Ours holds 4 bytes per
      // pixel, of which the first three are compared as R, G, B.
      SDL_Color c = s->format->palette->colors[static_cast<uint8_t*>(s->pixels)[y * s->pitch + x]];
      const uint8_t* p = image.pixels.get() + 4 * (size_t(y) * SIDE + x);
      if (p[0] != c.r || p[1] != c.g || p[2] != c.b) std::abort();
    }
  SDL_FreeSurface(s);
  Palvento::platform::bitmap_rows bits;
  int n;
  Bytes theirs = stb_pixels(file(BMP24), n);
  if (!Palvento::platform::read_bmp(file(BMP24).data(), file(BMP24).size(), bits).ok) std::abort();
  for (int y = 0; y < SIDE; ++y)
    for (int x = 0; x < SIDE; ++x) {
      // Our rows are stored bottom-up as B, G, R, each 3072 bytes with no padding. Reversing the
      // channels gives stb's top-down R, G, B.
      const uint8_t* o = &bits.bits[size_t(SIDE - 1 - y) * SIDE * 3 + 3 * x];
      const uint8_t* t = &theirs[(size_t(y) * SIDE + x) * 3];
      if (o[0] != t[2] || o[1] != t[1] || o[2] != t[0]) std::abort();
    }
}

}  // namespace

BENCHMARK_CAPTURE(ours_tga, tga2_24, TGA2_24);
BENCHMARK_CAPTURE(stb, tga2_24, TGA2_24);
BENCHMARK_CAPTURE(sdl, tga2_24, TGA2_24);
BENCHMARK_CAPTURE(ours_tga, tga2_32, TGA2_32);
BENCHMARK_CAPTURE(stb, tga2_32, TGA2_32);
BENCHMARK_CAPTURE(sdl, tga2_32, TGA2_32);
BENCHMARK_CAPTURE(ours_tga, tga10_24, TGA10_24);
BENCHMARK_CAPTURE(stb, tga10_24, TGA10_24);
BENCHMARK_CAPTURE(sdl, tga10_24, TGA10_24);
BENCHMARK_CAPTURE(ours_tga, tga10_32, TGA10_32);
BENCHMARK_CAPTURE(stb, tga10_32, TGA10_32);
BENCHMARK_CAPTURE(sdl, tga10_32, TGA10_32);
BENCHMARK_CAPTURE(ours_pcx, pcx8, PCX8);
BENCHMARK_CAPTURE(sdl, pcx8, PCX8);
// An argument of 0 times the reader alone, and 1 adds the per-row swap to R, G, B.
BENCHMARK_CAPTURE(ours_bmp, bmp24, 0);
BENCHMARK_CAPTURE(ours_bmp, bmp24_rgb, 1);
BENCHMARK_CAPTURE(stb, bmp24, BMP24);
BENCHMARK_CAPTURE(sdl, bmp24, BMP24);

int main(int argc, char** argv) {
  // The handler is set before check_agreement, so a message box during the check also aborts.
  Palvento::platform::set_message_box_handler(fail_on_box);
  // The agreement check runs before any benchmark, so a disagreeing decoder stops the run before
  // it is timed.
  check_agreement();
  benchmark::Initialize(&argc, argv);
  // Arguments that Google Benchmark does not recognise end the program with status 1.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
