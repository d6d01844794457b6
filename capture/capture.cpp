// Capture of a whole model slot: the builder run with the recording calls in the GL seam, its
// eight lists read back as meshes, the slot's own list names and the seam's calls put back.
#include <palvento/capture/capture.h>

#include <utility>

#include "gl_recording.h"
#include <palvento/model/builder.h>
#include <palvento/model/modeltable.h>
#include <palvento/render/gl_seam.h>

namespace capture {

using namespace VORM_Model;

model_mesh capture_model(Palvento::LONGINT NUM) {
  TGLPRIMITIVEMODEL& m = VORMMDL[NUM];
  LONGWORD* fields[KIND_COUNT] = {&m.TRIANGLE.TRIANGLE, &m.QUAD.QUAD,
                                  &m.CUBE.CUBE,         &m.JOINTTUBE.JOINTTUBE,
                                  &m.MORPHTUBE.MORPHTUBE, &m.SEMISPHERE.SEMISPHERE,
                                  &m.SPHERE.SPHERE,     &m.TORUS.TORUS};
  // Puts back the slot's list names and the seam's calls however the build ends.
  struct restore {
    LONGWORD* const* fields;
    LONGWORD kept[KIND_COUNT];
    const Palvento::gl_calls* kept_gl = Palvento::gl;
    ~restore() {
      for (int k = 0; k < KIND_COUNT; ++k) *fields[k] = kept[k];
      Palvento::gl = kept_gl;
      begin();  // the recorded lists are moved out or dropped; free them
    }
  } restore_after{fields, {}};
  for (int k = 0; k < KIND_COUNT; ++k) restore_after.kept[k] = *fields[k];
  begin();
  Palvento::gl = &recording_calls();
  BUILDMODELVORM(NUM);
  model_mesh mesh;
  for (int k = 0; k < KIND_COUNT; ++k) mesh.kinds[k] = take_list(*fields[k]);
  return mesh;
}

namespace {

// Appends b to the batch of its look in `out`, or moves it there as a new one.
template <class BATCH>
void join(std::vector<batch>& out, BATCH&& b) {
  for (batch& o : out)
    if (o.state == b.state) {
      o.vertices.insert(o.vertices.end(), b.vertices.begin(), b.vertices.end());
      return;
    }
  out.push_back(std::forward<BATCH>(b));
}

}  // namespace

std::vector<batch> merged(const model_mesh& mesh) {
  std::vector<batch> out;
  for (const auto& kind : mesh.kinds)
    for (const batch& b : kind) join(out, b);
  return out;
}

std::vector<batch> merged(model_mesh&& mesh) {
  std::vector<batch> out;
  for (auto& kind : mesh.kinds)
    for (batch& b : kind) join(out, std::move(b));
  return out;
}

std::size_t triangle_count(const model_mesh& mesh) {
  std::size_t n = 0;
  for (const auto& kind : mesh.kinds)
    for (const batch& b : kind) n += b.vertices.size() / 3;
  return n;
}

}  // namespace capture
