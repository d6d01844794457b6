// The showcase's frame in an offscreen 800 x 600 context beside its floor, a frame that only
// clears and swaps (start-up is timed per fresh process by bench_startup). A third frame draws
// only the two textured arrow squares: what the least of a scene costs on this rasteriser,
// between the floor and the real frame. Run from the repository
// root (the data folders are relative) with SDL_VIDEODRIVER=offscreen.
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

// The two arrow squares at rest, as the real frame places them, and nothing else.
void arrows_frame() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  SETGLMSG();
  glLoadIdentity();
  glScalef(0.25f, 0.25f, 0.25f);
  glTranslatef(0, 0, -100);
  glDisable(GL_LIGHTING);
  TEXTURETGASELECTID(1);
  for (SINGLE x : {-40.0f, 40.0f}) {
    glPushMatrix();
    glTranslatef(x, 0, 0);
    ARROW_SQUARE();
    glPopMatrix();
  }
  glEnable(GL_LIGHTING);
  platform::swap_buffers(DCWINDOW);
}

void close_window() {
  DELETEOGLWINDOW();
  platform::reset_window_system();
}

// Frames drawn by `frame` after the whole scene is built (its building not timed).
void frames_of_built_scene(benchmark::State& state, void (*frame)()) {
  testsupport::MessageBoxRecorder quiet;
  start_showcase_window();
  OPENGL_CREATELIST();
  for (auto _ : state) {
    frame();
    glFinish();
  }
  DELETEGLTEXT();
  close_window();
}

void BM_ShowcaseFrame(benchmark::State& state) { frames_of_built_scene(state, showcase_frame); }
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

void BM_ArrowsOnlyFrame(benchmark::State& state) { frames_of_built_scene(state, arrows_frame); }
BENCHMARK(BM_ArrowsOnlyFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
