// Building a maximal model (100 elements of every kind) into display lists and drawing it,
// against replaying the same element frames in immediate mode, in an offscreen 800 x 600
// context. Run with SDL_VIDEODRIVER=offscreen.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include "VORM_Model.h"
#include "support/gl/gl_window.h"

using namespace Palvento;
using namespace VORM_Model;

namespace {

constexpr LONGINT SLOT = 0;

template <class TABLE>
void place(TABLE& t, LONGINT i) {
  t.X[i] = static_cast<SINGLE>(i % 10) * 3 - 15;
  t.Y[i] = static_cast<SINGLE>(i / 10) * 3 - 15;
  t.Z[i] = 0;
  t.RX[i] = static_cast<SINGLE>(i * 7);
  t.RY[i] = static_cast<SINGLE>(i * 11);
  if constexpr (requires { t.SX[i]; }) t.SX[i] = t.SY[i] = t.SZ[i] = 1;
  t.TSX[i] = t.TSY[i] = 1;
}

// 100 elements of each kind at the resolutions a car piece uses.
void fill_maximal_model() {
  TGLPRIMITIVEMODEL& m = VORMMDL[SLOT];
  m = {};
  m.CONRECTION = {0, 0, 0, 1, 1, 1};
  for (LONGINT i = 1; i <= 100; ++i) {
    place(m.TRIANGLE, i);
    m.TRIANGLE.TX2[i] = 2;
    m.TRIANGLE.X2[i] = 1;
    m.TRIANGLE.Y3[i] = 1;
    place(m.QUAD, i);
    m.QUAD.SETBACKFACE[i] = 1;
    m.QUAD.X2[i] = m.QUAD.X4[i] = 1;
    m.QUAD.Y1[i] = m.QUAD.Y2[i] = 1;
    place(m.CUBE, i);
    place(m.JOINTTUBE, i);
    m.JOINTTUBE.N[i] = 16;
    m.JOINTTUBE.DIVISION[i] = 1;
    m.JOINTTUBE.R[i] = 1;
    m.JOINTTUBE.H[i] = 2;
    place(m.MORPHTUBE, i);
    m.MORPHTUBE.N[i] = 16;
    m.MORPHTUBE.RS1[i] = m.MORPHTUBE.RS2[i] = 1;
    m.MORPHTUBE.RI1[i] = m.MORPHTUBE.RI2[i] = 1.5f;
    m.MORPHTUBE.H[i] = 1;
    place(m.SEMISPHERE, i);
    m.SEMISPHERE.R[i] = 1;
    m.SEMISPHERE.N[i] = 16;
    m.SEMISPHERE.ND1[i] = 1;
    m.SEMISPHERE.ND2[i] = 4;
    place(m.SPHERE, i);
    m.SPHERE.R[i] = 1;
    m.SPHERE.N[i] = 16;
    place(m.TORUS, i);
    m.TORUS.TUBER[i] = 0.3f;
    m.TORUS.R[i] = 1;
    m.TORUS.SIDES[i] = 8;
    m.TORUS.RINGS[i] = 16;
    m.CUBE.COUNT = m.TRIANGLE.COUNT = m.QUAD.COUNT = m.JOINTTUBE.COUNT = i;
    m.MORPHTUBE.COUNT = m.SEMISPHERE.COUNT = m.SPHERE.COUNT = m.TORUS.COUNT = i;
  }
}

void set_view() {
  OPENGL_INIT(400, 0, 0, 0, 0);
  SETGLREFRACTIVE();
  SETGLLIGHT(GL_LIGHT0, 0, 0, 0, 0.1f);
  glTranslatef(0, 0, -60);
}

void BM_BuildMaximalModel(benchmark::State& state) {
  testsupport::GlWindow window(800, 600);
  fill_maximal_model();
  for (auto _ : state) {
    BUILDMODELVORM(SLOT);
    glFinish();
  }
}
BENCHMARK(BM_BuildMaximalModel)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_DrawLists(benchmark::State& state) {
  testsupport::GlWindow window(800, 600);
  fill_maximal_model();
  set_view();
  BUILDMODELVORM(SLOT);
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    PUTMODELVORM(SLOT);
    glFinish();
  }
}
BENCHMARK(BM_DrawLists)->Unit(benchmark::kMillisecond)->Iterations(1000);

void BM_DrawImmediate(benchmark::State& state) {
  testsupport::GlWindow window(800, 600);
  fill_maximal_model();
  set_view();
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPushMatrix();
    emit_model_immediate(SLOT);
    glPopMatrix();
    glFinish();
  }
}
BENCHMARK(BM_DrawImmediate)->Unit(benchmark::kMillisecond)->Iterations(1000);

}  // namespace

BENCHMARK_MAIN();
