// Capture of a whole model slot: the builder run against the capture, its eight lists read back
// as meshes, the slot's own list names put back.
#include <palvento/capture/capture.h>

#include <utility>

#include <palvento/model/modeltable.h>

namespace VORM_Model {
// The builder of the capture's compilation (capture_gl.h renames it).
void capture_BUILDMODELVORM(Palvento::LONGINT NUM);
}  // namespace VORM_Model

namespace capture {

using namespace VORM_Model;

model_mesh capture_model(Palvento::LONGINT NUM) {
  TGLPRIMITIVEMODEL& m = VORMMDL[NUM];
  LONGWORD* fields[KIND_COUNT] = {&m.TRIANGLE.TRIANGLE, &m.QUAD.QUAD,
                                  &m.CUBE.CUBE,         &m.JOINTTUBE.JOINTTUBE,
                                  &m.MORPHTUBE.MORPHTUBE, &m.SEMISPHERE.SEMISPHERE,
                                  &m.SPHERE.SPHERE,     &m.TORUS.TORUS};
  LONGWORD kept[KIND_COUNT];
  for (int k = 0; k < KIND_COUNT; ++k) kept[k] = *fields[k];
  begin();
  model_mesh mesh;
  try {
    capture_BUILDMODELVORM(NUM);
    for (int k = 0; k < KIND_COUNT; ++k) mesh.kinds[k] = take_list(*fields[k]);
  } catch (...) {
    for (int k = 0; k < KIND_COUNT; ++k) *fields[k] = kept[k];
    throw;
  }
  for (int k = 0; k < KIND_COUNT; ++k) *fields[k] = kept[k];
  begin();  // the recorded lists are copied out; free them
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
