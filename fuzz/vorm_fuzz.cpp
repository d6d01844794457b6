// Fuzz target: the value-file reader through LOADMODELVORM, then the builder into a recording
// GL stand-in. The input is written to a scratch file (the loader reads by name); its first
// byte chooses the regional separators, so both the "." and the "," decimal settings are
// explored. Findings beyond the sanitizers': a model the builder accepts whose count is over
// the bound or differs from what it emits, and any infinite or NaN value handed to GL.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <palvento/VORM_Model.h>
#include "fuzz_support.h"
#include <palvento/io/regional.h>
#include "support/unit/gl_recorder.h"

namespace {

// This process's scratch file, named once at start and removed when the fuzzer exits.
std::string scratch;

void remove_scratch() { std::remove(scratch.c_str()); }

bool write_scratch(const uint8_t* data, size_t size) {
  std::FILE* out = std::fopen(scratch.c_str(), "wb");
  if (!out) return false;
  bool ok = std::fwrite(data, 1, size, out) == size;
  return std::fclose(out) == 0 && ok;
}

// Models up to this many vertices are built as well as measured: larger ones (up to the bound)
// would spend seconds per input on sines and cosines under the sanitizers.
constexpr long long BUILD_BUDGET = 50'000;

// Measures slot 0 and, when small enough, builds it and holds the build to its count.
void measure_and_build() {
  const long long count = VORM_Model::model_vertex_count(0);
  if (count > VORM_Model::MAX_MODEL_VERTICES) std::abort();  // the count must have stopped
  if (count > BUILD_BUDGET) return;
  testsupport::gl_reset();
  bool built = false;
  fuzzsupport::handled([&] {
    VORM_Model::BUILDMODELVORM(0);
    built = true;
  });
  const testsupport::GlTally tally = testsupport::gl_tally();
  if (!tally.finite) std::abort();
  if (built && static_cast<long long>(tally.vertices + tally.empty_primitives) != count) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* dir = std::getenv("TMPDIR");
  scratch = std::string(dir && *dir ? dir : "/tmp") + "/palvento-fuzz-" + std::to_string(getpid()) + ".vorm";
  std::atexit(remove_scratch);
  testsupport::gl_keep_calls(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  if (data[0] & 1) Palvento::platform::set_number_separators(',', '.');
  else Palvento::platform::set_number_separators('.', ',');
  if (!write_scratch(data + 1, size - 1)) std::abort();
  VORM_Model::VORMMDL[0] = {};
  bool loaded = false;
  fuzzsupport::handled([&] {
    VORM_Model::LOADMODELVORM(scratch.c_str(), 0);
    loaded = true;
  });
  if (loaded) fuzzsupport::handled(measure_and_build);
  return 0;
}
