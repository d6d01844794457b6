// What the vorm tool learns of one model file: it is read by the model loader itself, into a
// scratch slot, and built by the model builder against the emitter capture.
#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace vorm_tool {

constexpr int KINDS = 8;
// The tables in file order, as stops and reports name them.
extern const char* const KIND_TABLES[KINDS];
// Their plain names, singular and plural, for reports.
extern const char* const KIND_NAMES[KINDS];
extern const char* const KIND_PLURALS[KINDS];

struct model_report {
  std::string file;
  bool loaded = false;
  bool missing = false;                 // the file cannot be read at all
  std::string error;                    // the loader's stop, "FILE:LINE: FIELD: message", and a hint
  std::vector<std::string> warnings;    // "FILE:LINE: FIELD: warning: ..." each
  float placement[6] = {};              // X, Y, Z, SX, SY, SZ
  std::array<int, KINDS> counts{};
  std::array<std::size_t, KINDS> triangles{};  // what the build emits, per kind
  bool has_bounds = false;
  float low[3] = {}, high[3] = {};      // as drawn: element transforms and placement applied
};

// Reads FILE with the model loader (slot `slot`), catching its stop; when it loads, builds it
// against the capture for triangles and bounds. Looks for what loads but is surely a mistake.
model_report inspect_model(const std::string& file);

// "1 box" / "3 boxes".
std::string counted(int n, int kind);

}  // namespace vorm_tool
