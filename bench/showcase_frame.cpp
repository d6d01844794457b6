// The showcase's frame and start-up in an offscreen 800 x 600 context, each beside its floor:
// a frame that only clears and swaps, and a bare window-and-context start-up to its first
// frame. Run from the repository root (the data folders are relative) with
// SDL_VIDEODRIVER=offscreen.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include "Palvento.h"
#include "frame.h"
#include "platform/window_system.h"
#include "scene.h"
#include "support/message_boxes.h"

using namespace Palvento;

namespace {

// The entry's start-up, without the question (answered No).
void start_showcase_window() {
  OGLWINDOWSETTING(ARROW, "", GENERIC, "");
  CREATEOGLWINDOW("bench", 800, 600, 32, false);
  OPENGL_INIT(400.0, 0, 0, 0, 0);
  SETGLREFRACTIVE();
  SETGLLIGHT(GL_LIGHT0, 0, 0, 0, 0.1f);
}

void showcase_frame() {
  glClear(GL_COLOR_BUFFER_BIT);
  SETGLMSG();
  OPENGL_DRAW();
  platform::swap_buffers(DCWINDOW);
}

void floor_frame() {
  glClear(GL_COLOR_BUFFER_BIT);
  SETGLMSG();
  platform::swap_buffers(DCWINDOW);
}

void close_window() {
  DELETEOGLWINDOW();
  platform::reset_window_system();
}

void BM_ShowcaseFrame(benchmark::State& state) {
  testsupport::MessageBoxRecorder quiet;
  start_showcase_window();
  OPENGL_CREATELIST();
  for (auto _ : state) {
    showcase_frame();
    glFinish();
  }
  DELETEGLTEXT();
  close_window();
}
BENCHMARK(BM_ShowcaseFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_FloorFrame(benchmark::State& state) {
  start_showcase_window();
  for (auto _ : state) {
    floor_frame();
    glFinish();
  }
  close_window();
}
BENCHMARK(BM_FloorFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_ShowcaseStartUpToFirstFrame(benchmark::State& state) {
  testsupport::MessageBoxRecorder quiet;
  for (auto _ : state) {
    start_showcase_window();
    OPENGL_CREATELIST();
    showcase_frame();
    glFinish();
    state.PauseTiming();
    DELETEGLTEXT();
    close_window();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ShowcaseStartUpToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_BareStartUpToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    start_showcase_window();
    floor_frame();
    glFinish();
    state.PauseTiming();
    close_window();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BareStartUpToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
