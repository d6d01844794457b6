// How the cost of a model grows with its elements: per element, at 1, 10 and 100 elements of
// one kind (and of each kind that has a back side, with it on), the time to load the model
// file, to build its lists, to draw it in a frame, and the heap (ours and the GL driver's) the
// loaded and built model holds. A frame draws the one model of n elements; its cost per element
// is its time above the empty frame's (frame/KIND/empty, the same round) over n, so a cost that
// grows faster than the elements (a step per frame) shows as a per-element cost that rises
// from 10 to 100. All sides alternate in rounds (rounds.h) in one 800 x 600 window; samples on
// stdout, frame samples per frame. Run with SDL_VIDEODRIVER=offscreen or under Xvfb.
//   bench_scaling [--rounds=N] [--sample-ms=MS] > samples.json
#include <GL/gl.h>
#include <malloc.h>

#include <cstdio>
#include <string>
#include <vector>

#include <palvento/Palvento.h>
#include <palvento/VORM_Model.h>
#include <palvento/io/regional.h>
#include "maximal_model.h"
#include "model_text.h"
#include "rounds.h"
#include "support/gl/gl_window.h"
#include "support/temp_files.h"

using namespace Palvento;
using namespace VORM_Model;

namespace {

struct Kind {
  const char* name;
  unsigned bit;
  bool back_sided;
  int file_index;  // the kind's place in the model file
};

const Kind KINDS[] = {
    {"triangles", bench::TRIANGLES, false, 0},         {"quads", bench::QUADS, false, 1},
    {"boxes", bench::BOXES, false, 2},                 {"joint_tubes", bench::JOINT_TUBES, false, 3},
    {"morph_tubes", bench::MORPH_TUBES, false, 4},     {"semispheres", bench::SEMISPHERES, false, 5},
    {"spheres", bench::SPHERES, false, 6},             {"tori", bench::TORI, false, 7},
    {"triangles_back", bench::TRIANGLES, true, 0},     {"quads_back", bench::QUADS, true, 1},
    {"joint_tubes_back", bench::JOINT_TUBES, true, 3}, {"morph_tubes_back", bench::MORPH_TUBES, true, 4},
    {"semispheres_back", bench::SEMISPHERES, true, 5},
};
const LONGINT SIZES[] = {1, 10, 100};
constexpr LONGINT LOAD_SLOT = 150;

// Heap in use, the driver's included (the process's allocator serves both).
double heap_in_use() {
  struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd);
}

void delete_lists(LONGINT slot) {
  const TGLPRIMITIVEMODEL& m = VORMMDL[slot];
  for (LONGWORD list : {m.TRIANGLE.TRIANGLE, m.QUAD.QUAD, m.CUBE.CUBE, m.JOINTTUBE.JOINTTUBE,
                        m.MORPHTUBE.MORPHTUBE, m.SEMISPHERE.SEMISPHERE, m.SPHERE.SPHERE, m.TORUS.TORUS})
    if (list) glDeleteLists(list, 1);
}

void set_view() {
  OPENGL_INIT(400, 0, 0, 0, 0);
  SETGLREFRACTIVE();
  SETGLLIGHT(GL_LIGHT0, 0, 0, 0, 0.1f);
}

// A frame with the slot's model on it, or an empty one (slot -1).
void draw_frame(LONGINT slot) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();
  glTranslatef(0, 0, -60);
  if (slot >= 0) PUTMODELVORM(slot);
  platform::swap_buffers(DCWINDOW);
  glFinish();
}

}  // namespace

int main(int argc, char** argv) {
  keep_heap_between_frames();  // as the showcase does
  const bench::RoundSettings settings = bench::round_settings(argc, argv);
  platform::set_number_separators('.', ',');
  testsupport::GlWindow window(800, 600);
  set_view();
  testsupport::TempDir dir;
  // The driver's first lists and the table's first use are no element's cost.
  bench::fill_model(LOAD_SLOT, 100, bench::ALL_KINDS, bench::ALL_KINDS);
  BUILDMODELVORM(LOAD_SLOT);
  glFinish();
  delete_lists(LOAD_SLOT);
  std::vector<bench::Side> sides;
  LONGINT slot = 0;
  for (const Kind& kind : KINDS)
    for (LONGINT n : SIZES) {
      const std::string tag = std::string(kind.name) + "/" + std::to_string(n);
      const double per = static_cast<double>(n);
      // Loading reads numbers only: the back side changes nothing there.
      if (!kind.back_sided) {
        int counts[8] = {};
        counts[kind.file_index] = static_cast<int>(n);
        const std::string file = dir.write(std::string(kind.name) + std::to_string(n) + ".vorm", bench::model_text(counts));
        sides.push_back({"load/" + tag, [file, per] { LOADMODELVORM(file.c_str(), LOAD_SLOT); }, {}, per});
      }
      // The model this size draws, and what it holds once built.
      const double before = heap_in_use();
      bench::fill_model(slot, n, kind.bit, kind.back_sided ? kind.bit : 0);
      BUILDMODELVORM(slot);
      glFinish();
      const double bytes = (heap_in_use() - before) / per;
      const LONGINT build_slot = 100 + slot;
      bench::fill_model(build_slot, n, kind.bit, kind.back_sided ? kind.bit : 0);
      sides.push_back({"build/" + tag,
                       [build_slot, per] {
                         BUILDMODELVORM(build_slot);
                         glFinish();
                         delete_lists(build_slot);
                       },
                       {{"bytes_per_element", bytes}}, per});
      // Each kind's empty frame runs beside its frames, so each difference is taken close in time.
      if (n == 1) sides.push_back({"frame/" + std::string(kind.name) + "/empty", [] { draw_frame(-1); }});
      sides.push_back({"frame/" + tag, [slot] { draw_frame(slot); }, {{"bytes_per_element", bytes}}});
      ++slot;
    }
  const bench::Samples samples = bench::run_rounds(sides, settings);
  bench::write_samples(stdout, argv[0], samples);
  return 0;
}
