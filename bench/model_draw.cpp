// Building a maximal model (100 elements of every kind) into display lists and drawing it,
// against replaying the same element frames in immediate mode, in an offscreen 800 x 600
// context. Run with SDL_VIDEODRIVER=offscreen.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <palvento/VORM_Model.h>
#include "maximal_model.h"
#include "support/gl/gl_window.h"

using namespace Palvento;
using namespace VORM_Model;

namespace {

constexpr LONGINT SLOT = 0;

void set_view() {
  OPENGL_INIT(400, 0, 0, 0, 0);
  SETGLREFRACTIVE();
  SETGLLIGHT(GL_LIGHT0, 0, 0, 0, 0.1f);
  glTranslatef(0, 0, -60);
}

void BM_BuildMaximalModel(benchmark::State& state) {
  testsupport::GlWindow window(800, 600);
  bench::fill_maximal_model(SLOT);
  for (auto _ : state) {
    BUILDMODELVORM(SLOT);
    glFinish();
  }
}
BENCHMARK(BM_BuildMaximalModel)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_DrawLists(benchmark::State& state) {
  testsupport::GlWindow window(800, 600);
  bench::fill_maximal_model(SLOT);
  set_view();
  BUILDMODELVORM(SLOT);
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    PUTMODELVORM(SLOT);
    glFinish();
  }
}
BENCHMARK(BM_DrawLists)->Unit(benchmark::kMillisecond)->MinTime(0.3);

void BM_DrawImmediate(benchmark::State& state) {
  testsupport::GlWindow window(800, 600);
  bench::fill_maximal_model(SLOT);
  set_view();
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPushMatrix();
    emit_model_immediate(SLOT);
    glPopMatrix();
    glFinish();
  }
}
BENCHMARK(BM_DrawImmediate)->Unit(benchmark::kMillisecond)->MinTime(0.3);

}  // namespace

