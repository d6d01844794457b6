// Reading one model for the vorm tool: the model loader with its value watch for the warnings,
// its stop caught and kept as text, then the builder run against the emitter capture.
#include "model_report.h"

#include "cli.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string_view>

#include <map>

#include <palvento/io/valuefile.h>
#include <palvento/model/loader.h>
#include <palvento/model/modeltable.h>
#include <palvento/capture/capture.h>
#include <palvento/io/files.h>
#include <palvento/model/tubes.h>
#include <palvento/render/solids.h>

#include "model_text.h"

namespace vorm_tool {

// These three tables share one order. Index k names the same kind in each of them and in a
// report's `counts` and `triangles`. Kind 2 is read from the CUBE table but shown as "box".
const char* const KIND_TABLES[KINDS] = {"TRIANGLE", "QUAD", "CUBE", "JOINTTUBE",
                                        "MORPHTUBE", "SEMISPHERE", "SPHERE", "TORUS"};
const char* const KIND_NAMES[KINDS] = {"triangle", "quad", "box", "joint tube",
                                       "morph tube", "semisphere", "sphere", "torus"};
const char* const KIND_PLURALS[KINDS] = {"triangles", "quads", "boxes", "joint tubes",
                                         "morph tubes", "semispheres", "spheres", "tori"};

namespace {

using namespace VORM_Model;

// Every inspection zeroes this slot and loads into it, so any model held there before is
// overwritten.
constexpr LONGINT SCRATCH_SLOT = 0;
// Used as a 0-based index, so line[18] is column 19, the first column the loader does not read.
constexpr std::size_t LAST_READ_COLUMN = 18;  // values stand in columns 5 to 18
constexpr std::size_t SHOWN_TEXT = 40;        // of a line quoted in a warning

// Set only while the loader runs inside `inspect_model`. `warn`, and through it `look_at_value`,
// dereference it, so the watch must not fire at any other time.
model_report* watching = nullptr;

// What the watch learns while the loader reads: the line of each value read, the last value's
// line, and the names after column 18 that name another field than the one read.
struct watch_notes {
  // Keyed by `key()`. A key read twice keeps the later line. `warn_at` and `builder_stop_report`
  // use it to place messages at a line.
  std::map<std::string, long> line_of;  // "CUBE.SX[1]" -> physical line
  long last_line = 0;
  // Counts every misnamed line, but only the first is warned about where it occurs. The rest are
  // summed up in one closing warning.
  long misnamed = 0;                    // lines named otherwise, the first one warned about
};
// Global so the watch callback can reach it. `inspect_model` resets it before each load.
watch_notes notes;

// Element 0 means a field without an index: ("CUBE", "COUNT", 0) gives "CUBE.COUNT", and ("CUBE",
// "SX", 1) gives "CUBE.SX[1]".
std::string key(const char* table, const char* field, LONGINT element) {
  std::string k = std::string(table) + "." + field;
  if (element > 0) k += "[" + std::to_string(element) + "]";
  return k;
}

// Reads the loader's current line number, so it is correct only while the loader is reading that
// value.
std::string where(const char* table, const char* field, LONGINT element) {
  std::string at = watching->file + ":" + std::to_string(Palvento::FILELINENUMBER) + ": " + table + "." + field;
  if (element > 0) at += "[" + std::to_string(element) + "]";
  return at;
}

// Control characters are escaped across the whole line, file name included, so the warning prints
// as a single line.
void warn(const char* table, const char* field, LONGINT element, const std::string& what) {
  watching->warnings.push_back(Palvento::escape_controls(where(table, field, element) + ": warning: " + what));
}

// The fields checked for a negative length.
bool is_radius(std::string_view field) {
  for (const char* r : {"R", "TUBER", "RS1", "RS2", "RI1", "RI2"})
    if (field == r) return true;
  return false;
}

// Text after column 18 that begins like a number: a value written too far right, or a second
// value on the line; either way the loader never sees it.
bool number_after_column_18(const std::string& line) {
  // Example: if column 18 holds the '2' of "12" and "   7" follows, `cut` is true, the blanks are
  // skipped, and '7' is a digit, so the result is true. If a field name such as "SX" follows
  // instead, no digit is found and the result is false.
  if (line.size() <= LAST_READ_COLUMN) return false;
  std::size_t i = LAST_READ_COLUMN;
  bool cut = line[i - 1] != ' ' && line[i - 1] != '\t';  // the slice ends inside a word
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  if (i == line.size()) return false;
  if (line[i] == '+' || line[i] == '-') ++i;
  if (i < line.size() && (line[i] == '.' || line[i] == ',')) ++i;
  return i < line.size() && std::isdigit(static_cast<unsigned char>(line[i])) && (cut || i > LAST_READ_COLUMN);
}

bool number_character(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.' || c == ',';
}

// A number begun left of column 5 ("[" in column 2, digits from column 3 or 4) that runs on
// into the slice: the loader reads only its columns 5 to 18, another number.
void look_at_start(const char* table, const char* field, LONGINT element, const std::string& line) {
  // Line[4] is column 5 and line[3] is column 4. The check fires only when a number character in
  // column 4 runs on into a non-blank column 5. Example: " [ 12.5" gives from = 3, written "12.5"
  // and read "2.5". The warning says the value starts in column 4.
  if (line.size() < 5 || line[4] == ' ' || line[4] == '\t' || !number_character(line[3])) return;
  const std::size_t from = number_character(line[2]) ? 2 : 3;
  std::string written = line.substr(from, LAST_READ_COLUMN - from);
  std::string read = line.substr(4, LAST_READ_COLUMN - 4);
  auto trim = [](std::string& t) {
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.pop_back();
  };
  trim(written);
  trim(read);
  warn(table, field, element,
       "the value starts in column " + std::to_string(from + 1) + ": \"" + written + "\" is read as \"" + read +
           "\" (only columns 5 to 18 are read); hint: right-align the value so that it ends in column 18");
}

// A field's name after column 18 that is not the field read: the values above have shifted.
void look_at_name(const char* table, const char* field, LONGINT element, const std::string& line) {
  // Every mismatch is counted, but only the first produces a warning here, since one missing line
  // shifts every name below it.
  written_name n;
  if (!name_after_column_18(line, n) || name_fits(n, table, field, element)) return;
  if (notes.misnamed++ > 0) return;
  warn(table, field, element,
       "the name after column 18 is \"" + n.word + "\" but this line is read as " + key(table, field, element) +
           ": a line may be missing or doubled above; hint: compare the lines above with the value order of the format guide");
}

// The loader's watch, called once for each value read while FILELINE and FILELINENUMBER hold that
// value's line. The line is recorded before the checks, so `last_line` ends at the last value
// read.
void look_at_value(const char* table, const char* field, LONGINT element, bool integer, double value) {
  const std::string& line = Palvento::FILELINE;
  notes.line_of[key(table, field, element)] = Palvento::FILELINENUMBER;
  notes.last_line = Palvento::FILELINENUMBER;
  look_at_start(table, field, element, line);
  look_at_name(table, field, element, line);
  if (number_after_column_18(line)) {
    std::string after = line.substr(LAST_READ_COLUMN, SHOWN_TEXT);
    if (line.size() > LAST_READ_COLUMN + SHOWN_TEXT) after += "...";
    warn(table, field, element, "text after column 18 looks like a value: \"" + after +
                                    "\" (only columns 5 to 18 are read); hint: one value per line, right-aligned to end in column 18");
  }
  // Any integer field whose name starts with "SET" is treated as a switch, and only 0 and 1 pass.
  if (integer && std::strncmp(field, "SET", 3) == 0 && value != 0 && value != 1)
    warn(table, field, element, "switch is " + std::to_string(static_cast<long>(value)) +
                                    ": only 1 switches on, 0 is usual for off; hint: write 1 or 0");
  if (!integer && is_radius(field) && value < 0)
    warn(table, field, element, "negative radius " + std::to_string(value) + "; hint: write the length, and turn the element to flip it");
  if (integer && std::strcmp(field, "COUNT") == 0 && value < 0)
    warn(table, field, element, "the count is " + std::to_string(static_cast<long>(value)) +
                                    ": nothing is read for this kind; hint: write 0 for none");
}

// A warning at a line the watch recorded for TABLE.FIELD[ELEMENT].
void warn_at(model_report& r, const std::string& field_key, const std::string& what) {
  auto it = notes.line_of.find(field_key);
  const long line = it == notes.line_of.end() ? 0 : it->second;
  r.warnings.push_back(Palvento::escape_controls(r.file) + ":" + std::to_string(line) + ": " + field_key + ": warning: " + what);
}

// The vertices of one strip of a tube; fewer than 3 draw no triangle. Values that overflow the
// count draw plenty (the builder stops on them itself).
template <class COUNT>
bool strip_draws(COUNT count) {
  // A count that stops with FatalError is taken as drawing, so no warning appears here. The
  // builder raises the stop again in `take_bounds`, where it becomes the report's error.
  try {
    return count() >= 3;
  } catch (const Palvento::FatalError&) {
    return true;
  }
}

// Elements that load but draw nothing, or not what their author surely meant.
void look_at_elements(model_report& r, const TGLPRIMITIVEMODEL& m) {
  auto at = [](const char* table, const char* field, LONGINT i) { return key(table, field, i); };
  // Only the first 100 elements of each kind are checked.
  for (LONGINT i = 1; i <= std::min<LONGINT>(m.JOINTTUBE.COUNT, 100); ++i) {
    const LONGINT n = m.JOINTTUBE.N[i], division = m.JOINTTUBE.DIVISION[i], start = m.JOINTTUBE.START[i],
                  fine = m.JOINTTUBE.FINE[i];
    // The field blamed is chosen like this: N=0 names N; N=12 with DIVISION=0 names DIVISION; N=12
    // with DIVISION=1 but a strip under 3 vertices names N.
    if (n == 0 || division == 0 || !strip_draws([&] { return giutotubo_vertex_count(n, division, start, fine); }))
      warn_at(r, at("JOINTTUBE", n == 0 || division != 0 ? "N" : "DIVISION", i),
              "this joint tube draws nothing (N " + std::to_string(n) + ", DIVISION " + std::to_string(division) + ", START " +
                  std::to_string(start) + ", FINE " + std::to_string(fine) +
                  "); hint: N is the segments of a full turn (12 to 24 look round), DIVISION 1 the full pipe, and START below N - FINE");
  }
  for (LONGINT i = 1; i <= std::min<LONGINT>(m.MORPHTUBE.COUNT, 100); ++i) {
    const LONGINT n = m.MORPHTUBE.N[i], start = m.MORPHTUBE.START[i], fine = m.MORPHTUBE.FINE[i];
    // A SETPLANETEXTURE of 1 selects the disc vertex count; any other value selects the cone
    // count.
    const bool disc = m.MORPHTUBE.SETPLANETEXTURE[i] == 1;
    const bool draws = disc ? strip_draws([&] { return disco_vertex_count(n, start, fine); })
                            : strip_draws([&] { return conotronco_vertex_count(n, start, fine); });
    if (n == 0 || !draws)
      warn_at(r, at("MORPHTUBE", "N", i),
              "this morph tube draws nothing (N " + std::to_string(n) + ", START " + std::to_string(start) + ", FINE " +
                  std::to_string(fine) + "); hint: N is the segments of a full turn, and START below N - FINE");
  }
  // `v` starts at 2, so a count that stops counts as drawing. A result of 1 or less warns. The
  // odd-N check is reached only for a sphere that draws.
  auto cap = [&](const char* table, const char* what, LONGINT i, SINGLE radius, LONGINT n, LONGINT nd1, LONGINT nd2,
                 LONGINT nds, LONGINT ndi) {
    long long v = 2;
    try {
      v = Palvento::calotta_vertex_count(radius, n, nd1, nd2, nds, ndi);
    } catch (const Palvento::FatalError&) {
    }
    if (v <= 1)
      warn_at(r, at(table, "N", i),
              std::string("this ") + what + " draws nothing (R " + std::to_string(radius) + ", N " + std::to_string(n) +
                  "); hint: N is the segments of a full turn, at least 4 (below that a single point is drawn), R above 0" +
                  (std::strcmp(table, "SEMISPHERE") == 0 ? ", ND1 and ND2 not 0, and NDS, NDI leaving a band" : ""));
    else if (std::strcmp(table, "SPHERE") == 0 && n % 2 != 0)
      warn_at(r, at(table, "N", i),
              "N is " + std::to_string(n) + ": an odd N leaves the sphere open at the bottom; hint: use an even number");
  };
  for (LONGINT i = 1; i <= std::min<LONGINT>(m.SEMISPHERE.COUNT, 100); ++i)
    cap("SEMISPHERE", "semisphere", i, m.SEMISPHERE.R[i], m.SEMISPHERE.N[i], m.SEMISPHERE.ND1[i], m.SEMISPHERE.ND2[i],
        m.SEMISPHERE.NDS[i], m.SEMISPHERE.NDI[i]);
  for (LONGINT i = 1; i <= std::min<LONGINT>(m.SPHERE.COUNT, 100); ++i)
    cap("SPHERE", "sphere", i, m.SPHERE.R[i], m.SPHERE.N[i], 1, 2, 0, 0);
  for (LONGINT i = 1; i <= std::min<LONGINT>(m.TORUS.COUNT, 100); ++i) {
    const LONGINT sides = m.TORUS.SIDES[i], rings = m.TORUS.RINGS[i];
    if (sides <= 0 || rings <= 0)
      warn_at(r, at("TORUS", sides <= 0 ? "SIDES" : "RINGS", i),
              "this torus draws nothing (SIDES " + std::to_string(sides) + ", RINGS " + std::to_string(rings) +
                  "); hint: SIDES and RINGS are segment counts, above 0");
  }
}

// Before the loader: what makes it skip or shift lines without a word.
void look_at_lines(model_report& r, const model_lines& m) {
  // Runs on the raw text before loading. If the file could not be read, `m` is empty and nothing
  // is reported.
  const std::string shown = Palvento::escape_controls(r.file);
  if (!m.lines.empty() && m.lines[0].rfind("\xEF\xBB\xBF", 0) == 0)
    r.warnings.push_back(shown + ":1: warning: the file begins with a UTF-8 byte-order mark: its header line is not a " +
                         "marker line, so the next marker line is taken as the header and every value shifts by one line; " +
                         "hint: save the file without a byte-order mark");
  for (std::size_t k = 0; k < m.lines.size(); ++k) {
    const std::string& l = m.lines[k];
    // A '[' in column 2 marks a marker line, which is skipped here. A '[' in column 1 or 3 is
    // warned about only if the line holds a digit; without one it is taken as a heading.
    if (l.size() < 2 || l[1] == '[') continue;
    const bool column1 = l[0] == '[', column3 = l.size() > 2 && l[2] == '[';
    if (!column1 && !column3) continue;
    if (l.find_first_of("0123456789") == std::string::npos) continue;  // a heading, not a value
    r.warnings.push_back(shown + ":" + std::to_string(k + 1) + ": warning: \"[\" stands in column " +
                         (column1 ? "1" : "3") + ", not 2: the line is not a marker line and is skipped; " +
                         "hint: put \"[\" in column 2");
  }
}

// After the loader: marker lines that nothing reads.
void look_after_last_value(model_report& r, const model_lines& m) {
  long first = 0, count = 0;
  for (std::size_t k = static_cast<std::size_t>(notes.last_line); k < m.lines.size(); ++k)
    if (m.lines[k].size() >= 2 && m.lines[k][1] == '[') {
      if (!first) first = static_cast<long>(k) + 1;
      ++count;
    }
  if (count)
    r.warnings.push_back(Palvento::escape_controls(r.file) + ":" + std::to_string(first) + ": warning: " +
                         std::to_string(count) + " marker line" + (count == 1 ? "" : "s") +
                         " after the last element, never read; hint: a count above may be too small, or the lines are left over");
  // This runs only after a successful load; `inspect_model` gives the same summary when loading
  // stops. So exactly one of the two reports it.
  if (notes.misnamed > 1)
    r.warnings.push_back(Palvento::escape_controls(r.file) + ": warning: " + std::to_string(notes.misnamed - 1) +
                         " more line" + (notes.misnamed == 2 ? "" : "s") + " named after another field follow the first one");
}

// A stop at the file's end inside a kind's elements: the count promised more than follows.
void note_short_count(model_report& r, const Palvento::FatalError& e) {
  // Only a "Read beyond end of file" stop whose field has an element index, such as "CUBE.SX[3]",
  // means a kind's COUNT promised more elements than the file holds.
  if (e.message.rfind("Read beyond end of file", 0) != 0 || e.field.find('[') == std::string::npos) return;
  // The counts come from the partly loaded scratch slot. It was zeroed first, so a kind not yet
  // reached shows 0.
  const TGLPRIMITIVEMODEL& m = VORMMDL[SCRATCH_SLOT];
  const LONGINT counts[KINDS] = {m.TRIANGLE.COUNT, m.QUAD.COUNT, m.CUBE.COUNT, m.JOINTTUBE.COUNT,
                                 m.MORPHTUBE.COUNT, m.SEMISPHERE.COUNT, m.SPHERE.COUNT, m.TORUS.COUNT};
  // The kind is matched by the "TABLE." prefix of the stopped field, and the warning is placed at
  // that kind's COUNT line.
  for (int k = 0; k < KINDS; ++k)
    if (e.field.rfind(std::string(KIND_TABLES[k]) + ".", 0) == 0)
      warn_at(r, std::string(KIND_TABLES[k]) + ".COUNT",
              "the count is " + std::to_string(counts[k]) + ", more " + KIND_PLURALS[k] +
                  " than follow in the file; hint: lower the count, or add the missing elements");
}

// A builder's stop names the model and the element ("model \"F\", torus 3: ..."); the report
// puts it at the element's first line, as the loader's stops are placed.
std::string builder_stop_report(const model_report& r, const Palvento::FatalError& e) {
  const std::string& m = e.message;
  for (int k = 0; k < KINDS; ++k) {
    const std::string kind = std::string(", ") + (k == 2 ? "cube" : KIND_NAMES[k]) + " ";
    const std::size_t at = m.find(kind);
    if (at == std::string::npos || m.rfind("model ", 0) != 0) continue;
    const std::size_t number = at + kind.size();
    const std::size_t colon = m.find(": ", number);
    if (colon == std::string::npos) continue;
    const std::string element = m.substr(number, colon - number);
    if (element.empty() || element.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::string field = std::string(KIND_TABLES[k]) + "[" + element + "]";
    auto line = notes.line_of.find(std::string(KIND_TABLES[k]) + ".SETBLEND[" + element + "]");
    if (line == notes.line_of.end()) continue;
    return Palvento::escape_controls(r.file + ":" + std::to_string(line->second) + ": " + field + ": " + m.substr(colon + 2));
  }
  return stop_report(e, r.file);
}

// Builds the loaded model through the capture emitter. Each batch's vertex count divided by 3 adds
// to that kind's triangles. Each coordinate is mapped as offset plus scale times position, as the
// drawer places it. Coordinates that are not finite are skipped.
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
          // Bounds count as present only once some vertex has a finite z. Until then, each finite
          // x or y simply overwrites low and high.
          if (a == 2) r.has_bounds = true;
        }
    }
  }
}

}  // namespace

// counted(1, 2) gives "1 box"; counted(3, 7) gives "3 tori".
std::string counted(int n, int kind) {
  return std::to_string(n) + " " + (n == 1 ? KIND_NAMES[kind] : KIND_PLURALS[kind]);
}

// The order matters: existence, then the raw-line checks, then a zeroed slot and fresh notes, then
// a watched load, then unhooking. After that come the post-load checks, placement and counts, and
// finally the build. Only a missing file sets `missing`, which lets callers tell an I/O failure
// from a bad model.
model_report inspect_model(const std::string& file) {
  model_report r;
  r.file = file;
  if (!Palvento::platform::file_exists(file)) {
    r.error = Palvento::escape_controls(file) + ": no such file (or not a regular file)";
    r.missing = true;
    return r;
  }
  std::string text;
  model_lines lines;
  // If reading fails, `lines` stays empty: the line checks find nothing, but the loader still runs
  // and reports.
  if (read_whole_file(file, text)) lines = split_lines(text);
  look_at_lines(r, lines);
  std::memset(&VORMMDL[SCRATCH_SLOT], 0, sizeof(TGLPRIMITIVEMODEL));
  notes = {};
  watching = &r;
  LOADMODELVORM_WATCH = look_at_value;
  try {
    LOADMODELVORM(file.c_str(), SCRATCH_SLOT);
    r.loaded = true;
  } catch (const Palvento::FatalError& e) {
    r.error = stop_report(e, file);
    note_short_count(r, e);
  }
  // The watch and `watching` are cleared after both success and a caught stop, so no later load
  // writes into this report.
  LOADMODELVORM_WATCH = nullptr;
  watching = nullptr;
  // The load stopped, so `look_after_last_value` will not run; the misnamed summary is given here
  // instead.
  if (notes.misnamed > 1 && !r.loaded)
    r.warnings.push_back(Palvento::escape_controls(r.file) + ": warning: " + std::to_string(notes.misnamed - 1) +
                         " more line" + (notes.misnamed == 2 ? "" : "s") + " named after another field follow the first one");
  if (!r.loaded) return r;
  look_after_last_value(r, lines);
  look_at_elements(r, VORMMDL[SCRATCH_SLOT]);

  const TGLPRIMITIVEMODEL& m = VORMMDL[SCRATCH_SLOT];
  const float placement[6] = {m.CONRECTION.X, m.CONRECTION.Y, m.CONRECTION.Z,
                              m.CONRECTION.SX, m.CONRECTION.SY, m.CONRECTION.SZ};
  std::copy(placement, placement + 6, r.placement);
  r.counts = {m.TRIANGLE.COUNT, m.QUAD.COUNT, m.CUBE.COUNT, m.JOINTTUBE.COUNT,
              m.MORPHTUBE.COUNT, m.SEMISPHERE.COUNT, m.SPHERE.COUNT, m.TORUS.COUNT};
  // The builder can stop on a model that loaded. The report then counts as not loaded, but
  // placement and counts are already filled in.
  try {
    take_bounds(r);
  } catch (const Palvento::FatalError& e) {
    // The model reads but cannot be built (the builder's own limits).
    r.loaded = false;
    r.error = builder_stop_report(r, e);
  }
  return r;
}

}  // namespace vorm_tool
