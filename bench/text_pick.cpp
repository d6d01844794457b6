// Outline text and picking: INITTEXT flat and extruded beside FTGL's polygon and extrude fonts
// building the same glyphs from the same font file, and one pick of the two-square list.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <FTGL/ftgl.h>

#include <memory>
#include <string>

#include "Palvento.h"
#include "platform/encoding.h"
#include "platform/outline_font.h"
#include "support/gl/gl_window.h"

using namespace Palvento;

namespace {

// One context for the whole run (the SDL offscreen driver works without a display).
testsupport::GlWindow& window() {
  static testsupport::GlWindow w(800, 600);
  return w;
}

const std::string& font_path() {
  static const std::string path = platform::font_file(platform::create_font({0, 0, 700, false, false}));
  return path;
}

// The code points of codes 0..254 that have a shape (controls have none, in either library).
const std::wstring& glyph_text() {
  static const std::wstring text = [] {
    std::wstring t;
    for (int c = 0; c < 255; ++c) {
      char32_t cp = platform::cp1252_to_unicode(static_cast<uint8_t>(c));
      if (cp >= 0x20 && !(cp >= 0x7F && cp <= 0x9F)) t += static_cast<wchar_t>(cp);
    }
    return t;
  }();
  return text;
}

void bench_inittext(benchmark::State& state, float depth) {
  window();
  for (auto _ : state) {
    INITTEXT(depth, 0, 0, 0);
    state.PauseTiming();
    DELETEGLTEXT();
    state.ResumeTiming();
  }
  state.counters["glyphs"] = static_cast<double>(glyph_text().size());
}

// FTGL builds a glyph's display list the first time the glyph is needed; measuring the string
// of all glyphs needs every one of them.
template <class Font>
void bench_ftgl(benchmark::State& state, float depth) {
  window();
  for (auto _ : state) {
    auto font = std::make_unique<Font>(font_path().c_str());
    font->FaceSize(72);
    font->Depth(depth * 72);
    font->UseDisplayList(true);
    benchmark::DoNotOptimize(font->Advance(glyph_text().c_str()));
    state.PauseTiming();
    font.reset();
    state.ResumeTiming();
  }
  state.counters["glyphs"] = static_cast<double>(glyph_text().size());
}

void BM_INITTEXT_flat(benchmark::State& s) { bench_inittext(s, 0); }
void BM_FTGL_polygon(benchmark::State& s) { bench_ftgl<FTPolygonFont>(s, 0); }
void BM_INITTEXT_extruded(benchmark::State& s) { bench_inittext(s, 0.2f); }
void BM_FTGL_extrude(benchmark::State& s) { bench_ftgl<FTExtrudeFont>(s, 0.2f); }

// The showcase's pick: the scene matrix, a square at x = -40 and one at 40, the mouse on the
// left one.
void BM_SELECTOBJID_two_squares(benchmark::State& state) {
  window();
  OPENGL_INIT(400, 0, 0, 0, 0);
  glScalef(0.25f, 0.25f, 0.25f);
  glTranslatef(0, 0, -100);
  GLuint list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  for (auto [name, x] : {std::pair{100, -40.0f}, std::pair{200, 40.0f}}) {
    ADDNAMETOOBJ(name);
    glRectf(x - 5.5f, -5.5f, x + 5.5f, 5.5f);
  }
  glEndList();
  LONGINT hit = 0;
  for (auto _ : state) {
    hit = SELECTOBJID(110, 300, static_cast<LONGINT>(list));
    benchmark::DoNotOptimize(hit);
  }
  if (hit != 100) state.SkipWithError("the pick missed the left square");
  glDeleteLists(list, 1);
}

}  // namespace

BENCHMARK(BM_INITTEXT_flat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FTGL_polygon)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_INITTEXT_extruded)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FTGL_extrude)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SELECTOBJID_two_squares)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
