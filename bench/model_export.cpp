// Exporting the maximal model (100 elements of every kind) against building its display lists:
// the capture of the builder's calls plus the whole .glb in memory, beside BUILDMODELVORM in an
// offscreen context. BM_ExportAgainstBuild times both in each iteration and reports their ratio.
// Run with SDL_VIDEODRIVER=offscreen.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <chrono>

#include <palvento/VORM_Model.h>
#include <palvento/capture/capture.h>
#include <palvento/export/gltf.h>
#include <palvento/export/scene.h>
#include "maximal_model.h"
#include "support/gl/gl_window.h"

namespace {

constexpr Palvento::LONGINT SLOT = 0;

// The slot's scene as `vorm export` makes it, written as .glb bytes; the size in bytes.
size_t export_glb() {
  vorm_export::scene s;
  const int mesh = vorm_export::add_model_mesh(s, SLOT, "maximal", -1);
  s.roots.push_back(vorm_export::add_placement_node(s, SLOT, "maximal", mesh));
  return vorm_export::glb_bytes(s).size();
}

// Builds the eight lists and waits for the driver to have them; the lists are then deleted so
// that every iteration compiles into fresh names as the first build does.
void build_lists() {
  VORM_Model::BUILDMODELVORM(SLOT);
  glFinish();
  const VORM_Model::TGLPRIMITIVEMODEL& m = VORM_Model::VORMMDL[SLOT];
  for (Palvento::LONGWORD name : {m.TRIANGLE.TRIANGLE, m.QUAD.QUAD, m.CUBE.CUBE, m.JOINTTUBE.JOINTTUBE,
                                  m.MORPHTUBE.MORPHTUBE, m.SEMISPHERE.SEMISPHERE, m.SPHERE.SPHERE, m.TORUS.TORUS})
    glDeleteLists(name, 1);
}

void BM_BuildLists(benchmark::State& state) {
  testsupport::GlWindow window(800, 600);
  bench::fill_maximal_model(SLOT);
  for (auto _ : state) build_lists();
}
BENCHMARK(BM_BuildLists)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_CaptureOnly(benchmark::State& state) {
  bench::fill_maximal_model(SLOT);
  size_t triangles = 0;
  for (auto _ : state) triangles = capture::triangle_count(capture::capture_model(SLOT));
  state.counters["triangles"] = static_cast<double>(triangles);
}
BENCHMARK(BM_CaptureOnly)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_ExportGlb(benchmark::State& state) {
  bench::fill_maximal_model(SLOT);
  size_t bytes = 0;
  for (auto _ : state) bytes = export_glb();
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ExportGlb)->Unit(benchmark::kMillisecond)->Iterations(30);

// Both in every iteration, on the same machine state; the reported time is their sum.
void BM_ExportAgainstBuild(benchmark::State& state) {
  testsupport::GlWindow window(800, 600);
  bench::fill_maximal_model(SLOT);
  using clock = std::chrono::steady_clock;
  double build = 0, exported = 0;
  for (auto _ : state) {
    const auto t0 = clock::now();
    build_lists();
    const auto t1 = clock::now();
    benchmark::DoNotOptimize(export_glb());
    const auto t2 = clock::now();
    build += std::chrono::duration<double, std::milli>(t1 - t0).count();
    exported += std::chrono::duration<double, std::milli>(t2 - t1).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["build_ms"] = build / n;
  state.counters["export_ms"] = exported / n;
  state.counters["export/build"] = exported / build;
}
BENCHMARK(BM_ExportAgainstBuild)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

