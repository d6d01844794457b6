// Fuzz target: the value-file reader through LOADMODELVORM. The input is written to a scratch
// file (the loader reads by name); its first byte chooses the regional separators, so both
// the "." and the "," decimal settings are explored.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "VORM_Model.h"
#include "fuzz_support.h"
#include "platform/regional.h"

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

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* dir = std::getenv("TMPDIR");
  scratch = std::string(dir && *dir ? dir : "/tmp") + "/palvento-fuzz-" + std::to_string(getpid()) + ".vorm";
  std::atexit(remove_scratch);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  if (data[0] & 1) Palvento::platform::set_number_separators(',', '.');
  else Palvento::platform::set_number_separators('.', ',');
  if (!write_scratch(data + 1, size - 1)) std::abort();
  fuzzsupport::handled([] { VORM_Model::LOADMODELVORM(scratch.c_str(), 0); });
  return 0;
}
