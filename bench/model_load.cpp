// Loading a maximal model file (100 elements of every kind, 17,815 marker lines) with
// LOADMODELVORM, against the floor: the same file read whole at once and each value slice
// converted with std::from_chars; and the two side by side in one run, as a ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <chrono>

#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include <palvento/VORM_Model.h>
#include <palvento/io/regional.h>
#include "model_text.h"
#include "support/temp_files.h"

namespace {

constexpr int ELEMENTS = 100;
constexpr int MARKER_LINES = 17815;

// Header, placement, then every kind with 100 elements; a comment line now and then.
std::string maximal_model() {
  const int counts[8] = {ELEMENTS, ELEMENTS, ELEMENTS, ELEMENTS, ELEMENTS, ELEMENTS, ELEMENTS, ELEMENTS};
  std::string text = bench::model_text(counts);
  if (bench::marker_lines(text) != MARKER_LINES) throw std::logic_error("maximal model has the wrong size");
  return text;
}

struct ModelFile {
  testsupport::TempDir dir;
  std::string name = dir.write("maximal.vorm", maximal_model());
};

const ModelFile& model_file() {
  static const ModelFile file;
  return file;
}

void BM_LOADMODELVORM(benchmark::State& state) {
  Palvento::platform::set_number_separators('.', ',');
  const std::string& name = model_file().name;
  for (auto _ : state) {
    VORM_Model::LOADMODELVORM(name.c_str(), 1);
    benchmark::DoNotOptimize(VORM_Model::VORMMDL[1].TORUS.RINGS[ELEMENTS]);
  }
  if (VORM_Model::VORMMDL[1].TORUS.COUNT != ELEMENTS) state.SkipWithError("model not loaded");
  state.counters["values"] = MARKER_LINES - 1;
}

// The floor: the whole file read at once, then every value slice (columns 5 to 18) of a marker
// line after the header converted with std::from_chars, the fastest conversion there is.
float whole_file_from_chars(const std::string& name, std::string& text) {
  std::FILE* in = std::fopen(name.c_str(), "rb");
  if (!in) throw std::runtime_error("cannot open the model file");
  std::fseek(in, 0, SEEK_END);
  text.resize(static_cast<std::size_t>(std::ftell(in)));
  std::fseek(in, 0, SEEK_SET);
  std::size_t got = std::fread(text.data(), 1, text.size(), in);
  std::fclose(in);
  if (got != text.size()) throw std::runtime_error("short read of the model file");
  const char* p = text.data();
  const char* end = p + text.size();
  bool header = true;
  float sum = 0;
  while (p < end) {
    const char* eol = static_cast<const char*>(std::memchr(p, '\n', end - p));
    if (!eol) eol = end;
    if (eol - p >= 2 && p[1] == '[') {
      if (header) {
        header = false;
      } else if (eol - p > 4) {
        const char* v = p + 4;
        const char* past = std::min(eol, v + 14);
        while (v < past && *v == ' ') ++v;
        float f = 0;
        std::from_chars(v, past, f);
        sum += f;
      }
    }
    p = eol + 1;
  }
  return sum;
}

void BM_WholeFileFromChars(benchmark::State& state) {
  const std::string& name = model_file().name;
  std::string text;
  for (auto _ : state) benchmark::DoNotOptimize(whole_file_from_chars(name, text));
  state.counters["values"] = MARKER_LINES - 1;
}

// This thread's processor time: the machine is shared, and waiting for it is no one's cost.
std::chrono::nanoseconds thread_time() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

// Both in the same run, alternating, so that the ratio sees the same machine state: the time
// of LOADMODELVORM over the floor's (goal: at most 1.5).
void BM_LoaderOverFloor(benchmark::State& state) {
  Palvento::platform::set_number_separators('.', ',');
  const std::string& name = model_file().name;
  std::string text;
  std::chrono::nanoseconds loader{}, floor{};
  for (auto _ : state) {
    auto t0 = thread_time();
    VORM_Model::LOADMODELVORM(name.c_str(), 1);
    auto t1 = thread_time();
    benchmark::DoNotOptimize(whole_file_from_chars(name, text));
    auto t2 = thread_time();
    loader += t1 - t0;
    floor += t2 - t1;
  }
  state.counters["ratio"] = static_cast<double>(loader.count()) / static_cast<double>(floor.count());
}

}  // namespace

BENCHMARK(BM_LOADMODELVORM)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WholeFileFromChars)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoaderOverFloor)->Unit(benchmark::kMicrosecond);

