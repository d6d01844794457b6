// The showcase's frame, alone and with the maximal model on the turntable, and the memory of
// compiled display lists (each piece of the showcase's first car, and the maximal model), with
// whichever OpenGL the program is linked against: scripts/bench.sh builds it on the system's
// OpenGL and on the portable GL layer and runs the two alternately, so that each row compares
// the layer with the driver's own GL 1.1 in the same run.
//
// A list's memory is the growth of the process while the same model is built into more slots
// (100 copies, 8 of the maximal model), divided by their number (one copy is built first, so that what the driver makes once per
// context is not counted): "heap" counts the bytes allocated and not freed (malloc'd and mapped;
// it holds the driver's buffers, ours and the lists' recorded commands), "rss" the resident
// memory after the freed pages have been given back.
#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>

#include <palvento/Palvento.h>
#include <palvento/VORM_Model.h>
#include <palvento/winsys/window_system.h>
#include "carpieces.h"
#include "frame.h"
#include "maximal_model.h"
#include "scene.h"
#include "support/message_boxes.h"

using namespace Palvento;

namespace {

constexpr LONGINT MAXIMAL_SLOT = 100;
// Slots of the copies whose lists are measured (the showcase's cars hold 0 to 27).
constexpr LONGINT FIRST_COPY = 30;

void close_window() {
  DELETEOGLWINDOW();
  platform::reset_window_system();
}

double heap_bytes() {
  const struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd);
}

double resident_bytes() {
  malloc_trim(0);
  long pages = 0, resident = 0;
  FILE* f = std::fopen("/proc/self/statm", "r");
  if (f) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

void frames(benchmark::State& state, bool maximal) {
  testsupport::MessageBoxRecorder quiet;
  open_showcase_window("bench", false);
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

// The lists of one model (a piece of the showcase's first car, loaded as the showcase loads
// it, or the maximal model when `piece` is -1), built into `copies` slots.
void BM_ListMemory(benchmark::State& state, int piece) {
  const int copies = piece < 0 ? 8 : 100;
  testsupport::MessageBoxRecorder quiet;
  open_showcase_window("bench", false);
  OPENGL_CREATELIST();
  LONGINT source = piece;
  if (piece < 0) {
    source = MAXIMAL_SLOT;
    bench::fill_maximal_model(MAXIMAL_SLOT);
  }
  for (LONGINT k = 0; k <= copies; ++k) VORM_Model::VORMMDL[FIRST_COPY + k] = VORM_Model::VORMMDL[source];
  VORM_Model::BUILDMODELVORM(FIRST_COPY + copies);
  glFinish();
  for (auto _ : state) {
    const double heap = heap_bytes(), resident = resident_bytes();
    for (LONGINT k = 0; k < copies; ++k) VORM_Model::BUILDMODELVORM(FIRST_COPY + k);
    glFinish();
    state.counters["heap"] = (heap_bytes() - heap) / copies;
    state.counters["rss"] = (resident_bytes() - resident) / copies;
  }
  DELETEGLTEXT();
  close_window();
}
BENCHMARK_CAPTURE(BM_ListMemory, body, static_cast<int>(BODY))->Iterations(1);
BENCHMARK_CAPTURE(BM_ListMemory, front_bumper, static_cast<int>(FRONT_BUMPER))->Iterations(1);
BENCHMARK_CAPTURE(BM_ListMemory, rear_bumper, static_cast<int>(REAR_BUMPER))->Iterations(1);
BENCHMARK_CAPTURE(BM_ListMemory, left_door, static_cast<int>(LEFT_DOOR))->Iterations(1);
BENCHMARK_CAPTURE(BM_ListMemory, right_door, static_cast<int>(RIGHT_DOOR))->Iterations(1);
BENCHMARK_CAPTURE(BM_ListMemory, windows, static_cast<int>(WINDOWS))->Iterations(1);
BENCHMARK_CAPTURE(BM_ListMemory, wheel, static_cast<int>(WHEEL))->Iterations(1);
BENCHMARK_CAPTURE(BM_ListMemory, maximal, -1)->Iterations(1);

}  // namespace

