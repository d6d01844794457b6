// Reading one model for the vorm tool: the model loader with its value watch for the warnings,
// its stop caught and kept as text, then the builder run against the emitter capture.
#include "model_report.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string_view>

#include <palvento/io/valuefile.h>
#include <palvento/model/loader.h>
#include <palvento/model/modeltable.h>
#include <palvento/capture/capture.h>
#include <palvento/io/files.h>

namespace vorm_tool {

const char* const KIND_TABLES[KINDS] = {"TRIANGLE", "QUAD", "CUBE", "JOINTTUBE",
                                        "MORPHTUBE", "SEMISPHERE", "SPHERE", "TORUS"};
const char* const KIND_NAMES[KINDS] = {"triangle", "quad", "box", "joint tube",
                                       "morph tube", "semisphere", "sphere", "torus"};
const char* const KIND_PLURALS[KINDS] = {"triangles", "quads", "boxes", "joint tubes",
                                         "morph tubes", "semispheres", "spheres", "tori"};

namespace {

using namespace VORM_Model;

constexpr LONGINT SCRATCH_SLOT = 0;
constexpr std::size_t LAST_READ_COLUMN = 18;  // values stand in columns 5 to 18
constexpr std::size_t SHOWN_TEXT = 40;        // of a line quoted in a warning

model_report* watching = nullptr;

std::string where(const char* table, const char* field, LONGINT element) {
  std::string at = watching->file + ":" + std::to_string(Palvento::FILELINENUMBER) + ": " + table + "." + field;
  if (element > 0) at += "[" + std::to_string(element) + "]";
  return at;
}

void warn(const char* table, const char* field, LONGINT element, const std::string& what) {
  watching->warnings.push_back(Palvento::escape_controls(where(table, field, element) + ": warning: " + what));
}

bool is_radius(std::string_view field) {
  for (const char* r : {"R", "TUBER", "RS1", "RS2", "RI1", "RI2"})
    if (field == r) return true;
  return false;
}

// Text after column 18 that begins like a number: a value written too far right, or a second
// value on the line; either way the loader never sees it.
bool number_after_column_18(const std::string& line) {
  if (line.size() <= LAST_READ_COLUMN) return false;
  std::size_t i = LAST_READ_COLUMN;
  bool cut = line[i - 1] != ' ' && line[i - 1] != '\t';  // the slice ends inside a word
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  if (i == line.size()) return false;
  if (line[i] == '+' || line[i] == '-') ++i;
  if (i < line.size() && (line[i] == '.' || line[i] == ',')) ++i;
  return i < line.size() && std::isdigit(static_cast<unsigned char>(line[i])) && (cut || i > LAST_READ_COLUMN);
}

void look_at_value(const char* table, const char* field, LONGINT element, bool integer, double value) {
  const std::string& line = Palvento::FILELINE;
  if (number_after_column_18(line)) {
    std::string after = line.substr(LAST_READ_COLUMN, SHOWN_TEXT);
    if (line.size() > LAST_READ_COLUMN + SHOWN_TEXT) after += "...";
    warn(table, field, element, "text after column 18 looks like a value: \"" + after + "\" (only columns 5 to 18 are read)");
  }
  if (integer && std::strncmp(field, "SET", 3) == 0 && value != 0 && value != 1)
    warn(table, field, element, "switch is " + std::to_string(static_cast<long>(value)) + ": only 1 switches on, 0 is usual for off");
  if (!integer && is_radius(field) && value < 0)
    warn(table, field, element, "negative radius " + std::to_string(value));
}

// A stop at the file's end inside a kind's elements: the count promised more than follows.
void note_short_count(model_report& r, const Palvento::FatalError& e) {
  if (e.message.rfind("Read beyond end of file", 0) != 0 || e.field.find('[') == std::string::npos) return;
  const TGLPRIMITIVEMODEL& m = VORMMDL[SCRATCH_SLOT];
  const LONGINT counts[KINDS] = {m.TRIANGLE.COUNT, m.QUAD.COUNT, m.CUBE.COUNT, m.JOINTTUBE.COUNT,
                                 m.MORPHTUBE.COUNT, m.SEMISPHERE.COUNT, m.SPHERE.COUNT, m.TORUS.COUNT};
  for (int k = 0; k < KINDS; ++k)
    if (e.field.rfind(std::string(KIND_TABLES[k]) + ".", 0) == 0)
      r.warnings.push_back(Palvento::escape_controls(r.file) + ": " + KIND_TABLES[k] + ".COUNT: warning: the count is " +
                           std::to_string(counts[k]) + ", more " + KIND_PLURALS[k] + " than follow in the file");
}

void take_bounds(model_report& r) {
  capture::model_mesh mesh = capture::capture_model(SCRATCH_SLOT);
  const TGLCONRECTION& c = VORMMDL[SCRATCH_SLOT].CONRECTION;
  // The drawer scales only when every factor is positive.
  const bool scaled = c.SX > 0 && c.SY > 0 && c.SZ > 0;
  const float offset[3] = {c.X, c.Y, c.Z};
  const float scale[3] = {scaled ? c.SX : 1, scaled ? c.SY : 1, scaled ? c.SZ : 1};
  for (int k = 0; k < KINDS; ++k) {
    for (const capture::batch& b : mesh.kinds[k]) {
      r.triangles[k] += b.vertices.size() / 3;
      for (const capture::vertex& v : b.vertices)
        for (int a = 0; a < 3; ++a) {
          float p = offset[a] + scale[a] * v.position[a];
          if (!std::isfinite(p)) continue;
          if (!r.has_bounds || p < r.low[a]) r.low[a] = p;
          if (!r.has_bounds || p > r.high[a]) r.high[a] = p;
          if (a == 2) r.has_bounds = true;
        }
    }
  }
}

}  // namespace

std::string counted(int n, int kind) {
  return std::to_string(n) + " " + (n == 1 ? KIND_NAMES[kind] : KIND_PLURALS[kind]);
}

model_report inspect_model(const std::string& file) {
  model_report r;
  r.file = file;
  if (!Palvento::platform::file_exists(file)) {
    r.error = Palvento::escape_controls(file) + ": no such file (or not a regular file)";
    return r;
  }
  std::memset(&VORMMDL[SCRATCH_SLOT], 0, sizeof(TGLPRIMITIVEMODEL));
  watching = &r;
  LOADMODELVORM_WATCH = look_at_value;
  try {
    LOADMODELVORM(file.c_str(), SCRATCH_SLOT);
    r.loaded = true;
  } catch (const Palvento::FatalError& e) {
    r.error = e.what();
    if (e.file.empty()) r.error = Palvento::escape_controls(file) + ": " + r.error;
    note_short_count(r, e);
  }
  LOADMODELVORM_WATCH = nullptr;
  watching = nullptr;
  if (!r.loaded) return r;

  const TGLPRIMITIVEMODEL& m = VORMMDL[SCRATCH_SLOT];
  const float placement[6] = {m.CONRECTION.X, m.CONRECTION.Y, m.CONRECTION.Z,
                              m.CONRECTION.SX, m.CONRECTION.SY, m.CONRECTION.SZ};
  std::copy(placement, placement + 6, r.placement);
  r.counts = {m.TRIANGLE.COUNT, m.QUAD.COUNT, m.CUBE.COUNT, m.JOINTTUBE.COUNT,
              m.MORPHTUBE.COUNT, m.SEMISPHERE.COUNT, m.SPHERE.COUNT, m.TORUS.COUNT};
  try {
    take_bounds(r);
  } catch (const Palvento::FatalError& e) {
    // The model reads but cannot be built (the builder's own limits).
    r.loaded = false;
    r.error = Palvento::escape_controls(file) + ": " + e.what();
  }
  return r;
}

}  // namespace vorm_tool
