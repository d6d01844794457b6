// Loading a maximal model file (100 elements of every kind, 17,815 marker lines) with
// LOADMODELVORM, against the floor: reading the same file's lines and converting each value
// slice with strtof.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "VORM_Model.h"
#include "platform/regional.h"
#include "support/temp_files.h"

namespace {

constexpr int ELEMENTS = 100;
constexpr int MARKER_LINES = 17815;

// The values of one element of each kind in file order: 'i' integer, 'f' float.
const char* const KIND_VALUES[8] = {
    "iii" "fffffffffffffffffffff",                 // triangle, 24
    "iii" "fffffffffffffffffffffff",               // quad, 26
    "ii" "ffffffffffffff",                         // box, 16
    "iii" "ffffffffffffff" "iiii" "ffff",          // joint tube, 25
    "iiii" "ffffffffffffff" "iii" "fffff",         // morph tube, 26
    "iii" "ffffffffffffff" "f" "iiiii",            // semisphere, 23
    "ii" "ffffffffffffff" "f" "i",                 // sphere, 18
    "ii" "ffffffffffffff" "ff" "ii",               // torus, 20
};

void add_value(std::string& text, bool integer, int n) {
  char line[40];
  if (integer) std::snprintf(line, sizeof line, " [  %d\n", n % 7);
  else std::snprintf(line, sizeof line, " [  %.4f\n", (n % 2003) * 0.0137 - 13.0);
  text += line;
}

// Header, placement, then every kind with 100 elements; a comment line now and then.
std::string maximal_model() {
  std::string text = "; maximal model\n [ header\n";
  int n = 0, markers = 1;
  for (int k = 0; k < 6; ++k, ++markers) add_value(text, false, n++);
  for (const char* kind : KIND_VALUES) {
    text += "; next kind\n";
    text += " [  " + std::to_string(ELEMENTS) + "\n";
    ++markers;
    for (int e = 0; e < ELEMENTS; ++e)
      for (const char* v = kind; *v; ++v, ++markers) add_value(text, *v == 'i', n++);
  }
  if (markers != MARKER_LINES) throw std::logic_error("maximal model has the wrong size");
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

// The floor: every line read, every value slice (columns 5 to 18) of a marker line after the
// header converted with strtof.
void BM_LinesAndStrtof(benchmark::State& state) {
  const std::string& name = model_file().name;
  char* line = nullptr;
  size_t capacity = 0;
  for (auto _ : state) {
    std::FILE* in = std::fopen(name.c_str(), "rb");
    if (!in) {
      state.SkipWithError("cannot open the model file");
      break;
    }
    bool header = true;
    float sum = 0;
    ssize_t length;
    while ((length = getline(&line, &capacity, in)) >= 0) {
      if (length < 2 || line[1] != '[') continue;
      if (header) {
        header = false;
        continue;
      }
      char slice[15] = {};
      if (length > 4) std::memcpy(slice, line + 4, std::min<size_t>(14, length - 4));
      sum += std::strtof(slice, nullptr);
    }
    std::fclose(in);
    benchmark::DoNotOptimize(sum);
  }
  std::free(line);
  state.counters["values"] = MARKER_LINES - 1;
}

}  // namespace

BENCHMARK(BM_LOADMODELVORM)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LinesAndStrtof)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
