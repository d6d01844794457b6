// The showcase's frame, alone and with the maximal model on the turntable, and the memory a
// compiled display list of the maximal model takes, with whichever OpenGL the program is
// linked against: scripts/bench.sh builds it on the system's OpenGL and on the portable GL
// layer and runs the two alternately, so that each row compares the layer with the driver's
// own GL 1.1 in the same run. Memory is the growth of the process heap (malloc'd and mapped)
// across building the model's lists, which holds the driver's buffers as well as ours.
#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <palvento/Palvento.h>
#include <palvento/VORM_Model.h>
#include <palvento/winsys/window_system.h>
#include "frame.h"
#include "maximal_model.h"
#include "scene.h"
#include "support/message_boxes.h"

using namespace Palvento;

namespace {

constexpr LONGINT MAXIMAL_SLOT = 100;

void start_showcase_window() {
  OGLWINDOWSETTING(ARROW, "", GENERIC, "");
  CREATEOGLWINDOW("bench", 800, 600, 32, false);
  OPENGL_INIT(400.0, 0, 0, 0, 0);
  SETGLREFRACTIVE();
  SETGLLIGHT(GL_LIGHT0, 0, 0, 0, 0.1f);
}

void close_window() {
  DELETEOGLWINDOW();
  platform::reset_window_system();
}

double heap_bytes() {
  const struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd);
}

void frames(benchmark::State& state, bool maximal) {
  testsupport::MessageBoxRecorder quiet;
  start_showcase_window();
  OPENGL_CREATELIST();
  if (maximal) {
    bench::fill_maximal_model(MAXIMAL_SLOT);
    VORM_Model::BUILDMODELVORM(MAXIMAL_SLOT);
  }
  ROTOBJ = 0;
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT);
    SETGLMSG();
    OPENGL_DRAW();
    if (maximal) {
      glPushMatrix();
      glRotatef(35, 1, 0, 0);
      glRotatef(ROTOBJ, 0, 1, 0);
      VORM_Model::PUTMODELVORM(MAXIMAL_SLOT);
      glPopMatrix();
    }
    platform::swap_buffers(DCWINDOW);
    glFinish();
  }
  DELETEGLTEXT();
  close_window();
}

void BM_Frame(benchmark::State& state) { frames(state, false); }
BENCHMARK(BM_Frame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_FrameMaximal(benchmark::State& state) { frames(state, true); }
BENCHMARK(BM_FrameMaximal)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The maximal model's lists built once per iteration; the counter is the heap growth of the
// first build (the lists stay until the window goes).
void BM_ListMemory(benchmark::State& state) {
  testsupport::MessageBoxRecorder quiet;
  start_showcase_window();
  bench::fill_maximal_model(MAXIMAL_SLOT);
  glFinish();
  const double before = heap_bytes();
  VORM_Model::BUILDMODELVORM(MAXIMAL_SLOT);
  glFinish();
  state.counters["list_bytes"] = heap_bytes() - before;
  for (auto _ : state) {
    VORM_Model::BUILDMODELVORM(MAXIMAL_SLOT);
    glFinish();
  }
  close_window();
}
BENCHMARK(BM_ListMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
