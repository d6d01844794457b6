// Outline text and picking: INITTEXT flat and extruded beside FTGL's polygon and extrude fonts
// building the same glyphs from the same font file, each with the triangles its glyph set
// draws (counted in OpenGL's feedback mode, so both are counted the same way), and one pick of
// the two-square list. Counting: this driver's feedback mode leaves out the quads of display
// lists (the walls of our extruded glyphs), while its clipping-input query counts a quad as one
// primitive; the quads the feedback missed are counted from the query, two triangles each.
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#include <benchmark/benchmark.h>

#include <FTGL/ftgl.h>

#include <memory>
#include <string>
#include <vector>

#include <palvento/Palvento.h>
#include <palvento/io/encoding.h>
#include <palvento/text/outline_font.h>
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

// Triangles that `draw` sends to the rasteriser, culling off, in an orthographic box that holds
// a line of text `length` long seen turned (a wall seen edge-on would count for nothing);
// -1 if the feedback buffer was too small.
template <class DRAW>
double triangles_drawn(double length, DRAW draw) {
  auto primitives = [&] {
    GLuint query = 0;
    glGenQueries(1, &query);
    glBeginQuery(GL_CLIPPING_INPUT_PRIMITIVES_ARB, query);
    draw();
    glEndQuery(GL_CLIPPING_INPUT_PRIMITIVES_ARB);
    GLuint64 n = 0;
    glGetQueryObjectui64v(query, GL_QUERY_RESULT, &n);
    glDeleteQueries(1, &query);
    return static_cast<double>(n);
  };
  std::vector<GLfloat> buffer(size_t(1) << 24);
  glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
  glRenderMode(GL_FEEDBACK);
  glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT);
  glDisable(GL_CULL_FACE);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(-2 * length, 2 * length, -2 * length, 2 * length, -2 * length, 2 * length);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glRotatef(30, 1, 0, 0);
  glRotatef(30, 0, 1, 0);
  draw();
  const GLint values = glRenderMode(GL_RENDER);
  const double queried = primitives();
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopAttrib();
  if (values < 0) return -1;
  double triangles = 0;
  for (GLint i = 0; i < values;) {
    const auto token = static_cast<GLint>(buffer[i++]);
    if (token == GL_POLYGON_TOKEN) {
      const auto n = static_cast<GLint>(buffer[i++]);
      triangles += n - 2;
      i += 3 * n;
    } else if (token == GL_POINT_TOKEN || token == GL_BITMAP_TOKEN || token == GL_DRAW_PIXEL_TOKEN ||
               token == GL_COPY_PIXEL_TOKEN) {
      i += 3;
    } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
      i += 6;
    } else {
      i += 1;  // pass-through: one value
    }
  }
  return queried > triangles ? triangles + 2 * (queried - triangles) : triangles;
}

// The glyph set's triangles: every glyph, laid out in one line.
double inittext_triangles(float depth) {
  INITTEXT(depth, 0, 0, 0);
  const std::wstring& text = glyph_text();
  std::string codes;
  for (int c = 0; c < 255; ++c) {
    char32_t cp = platform::cp1252_to_unicode(static_cast<uint8_t>(c));
    if (text.find(static_cast<wchar_t>(cp)) != std::wstring::npos) codes += static_cast<char>(c);
  }
  double t = triangles_drawn(codes.size() * 1.5, [&] { PUTGLTEXT3D(0, 0, 0, 1, codes); });
  DELETEGLTEXT();
  return t;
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
  state.counters["triangles"] = inittext_triangles(depth);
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
  Font font(font_path().c_str());
  font.FaceSize(72);
  font.Depth(depth * 72);
  // The same meshes drawn directly: this driver's feedback mode fails on FTGL's glyph lists.
  font.UseDisplayList(false);
  state.counters["triangles"] = triangles_drawn(glyph_text().size() * 72 * 1.5, [&] { font.Render(glyph_text().c_str()); });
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

