// vorm fmt FILE...: models rewritten in the canonical layout (values right-aligned in columns
// 5-18, the field's name after column 18, whole numbers without a separator, one separator),
// checked by reading the result back: every value must come out the same, bit for bit.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <palvento/VORM_Model.h>
#include <palvento/export/output_files.h>
#include <palvento/io/files.h>
#include <palvento/io/regional.h>

#include "cli.h"
#include "commands.h"
#include "model_text.h"

namespace vorm_tool {

namespace {

using namespace VORM_Model;

constexpr LONGINT SLOT = 0;
constexpr std::size_t SLICE_FIRST = 4, SLICE_LENGTH = 14;  // columns 5 to 18, from 0
constexpr const char* LINE_START = " [  ";                 // columns 1 to 4 of a value line
constexpr const char* NAME_GAP = "   ";
constexpr int EXIT_WOULD_CHANGE = 1;  // --check: a file is not in the canonical layout

// One value as the loader read it.
struct read_value {
  long line;
  std::string table, field;
  long element;
  bool integer;
  double value;
};

std::vector<read_value>* recording = nullptr;

void record(const char* table, const char* field, LONGINT element, bool integer, double value) {
  recording->push_back({Palvento::FILELINENUMBER, table, field, element, integer, value});
}

// Loads FILE under the separators in force, recording every value; false with the stop's report.
bool load_recorded(const std::string& file, const std::string& shown, std::vector<read_value>& values, std::string& stop) {
  values.clear();
  std::memset(&VORMMDL[SLOT], 0, sizeof(TGLPRIMITIVEMODEL));
  recording = &values;
  LOADMODELVORM_WATCH = record;
  bool loaded = true;
  try {
    LOADMODELVORM(file.c_str(), SLOT);
  } catch (const Palvento::FatalError& e) {
    stop = stop_report(e, shown);
    loaded = false;
  }
  LOADMODELVORM_WATCH = nullptr;
  recording = nullptr;
  return loaded;
}

bool same_values(const std::vector<read_value>& a, const std::vector<read_value>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k)
    if (a[k].line != b[k].line || a[k].table != b[k].table || a[k].field != b[k].field ||
        a[k].element != b[k].element || a[k].integer != b[k].integer ||
        std::memcmp(&a[k].value, &b[k].value, sizeof(double)) != 0)
      return false;
  return true;
}

bool blank_or_control(char c) { return static_cast<unsigned char>(c) <= ' '; }

// The value's text in the canonical form: no blanks, no "+", `write` as the separator, and a
// whole number without separator or zero decimals.
std::string canonical_value(const std::string& line, bool integer, char read, char write) {
  std::string v = line.size() > SLICE_FIRST ? line.substr(SLICE_FIRST, SLICE_LENGTH) : "";
  std::size_t first = 0, past = v.size();
  while (first < past && blank_or_control(v[first])) ++first;
  while (past > first && blank_or_control(v[past - 1])) --past;
  v = v.substr(first, past - first);
  if (v.size() > 1 && v[0] == '+' && v[1] != '+' && v[1] != '-') v.erase(0, 1);
  if (integer) return v;
  const std::size_t point = v.find(read);
  if (point == std::string::npos) return v;
  v[point] = write;
  if (v.find_first_of("eE") != std::string::npos) return v;
  if (v.find_first_not_of('0', point + 1) != std::string::npos) return v;
  v.erase(point);
  if (v.empty() || v == "-") v += "0";
  return v;
}

// What follows the value: the field's name, kept as the author wrote it when it names this
// field, and any further note. A name of another field is replaced and reported in `renamed`.
std::string canonical_name(const std::string& line, const read_value& r, std::string& renamed) {
  written_name n;
  const std::string display = r.element > 0 ? r.table + "." + r.field + "[" + std::to_string(r.element) + "]"
                                             : r.table + "." + r.field;
  if (name_after_column_18(line, n)) {
    if (name_fits(n, r.table, r.field, r.element)) return n.rest.empty() ? n.word : n.word + NAME_GAP + n.rest;
    renamed = "line " + std::to_string(r.line) + ": the name \"" + n.word + "\" after column 18 is not the field read (" +
              display + "); written as " + r.field;
    return n.rest.empty() ? r.field : r.field + NAME_GAP + n.rest;
  }
  std::string note = line.size() > 18 ? line.substr(18) : "";
  std::size_t first = 0, past = note.size();
  while (first < past && (note[first] == ' ' || note[first] == '\t')) ++first;
  while (past > first && (note[past - 1] == ' ' || note[past - 1] == '\t')) --past;
  note = note.substr(first, past - first);
  return note.empty() ? r.field : r.field + NAME_GAP + note;
}

std::string right_aligned(const std::string& v) {
  return v.size() >= SLICE_LENGTH ? v : std::string(SLICE_LENGTH - v.size(), ' ') + v;
}

struct separators_kept {
  Palvento::platform::regional_separators was = Palvento::platform::number_separators();
  std::string origin = Palvento::platform::number_separators_origin();
};

void use_decimal(char d, const std::string& origin) {
  Palvento::platform::set_number_separators(d, d == '.' ? ',' : '.', origin);
}

// Formats one file; the exit code of that file.
int format_file(const std::string& file, bool check_only, char chosen) {
  std::string text;
  if (!Palvento::platform::file_exists(file) || !read_whole_file(file, text))
    return fail("fmt", EXIT_IO, file + ": no such file (or not a regular file)");
  const separators_kept kept;
  const char in_force = kept.was.decimal;
  char read = in_force;
  std::vector<read_value> values;
  std::string stop;
  if (!load_recorded(file, file, values, stop)) {
    // A file written with the other separator is read with it.
    const char other = in_force == '.' ? ',' : '.';
    std::string ignored;
    use_decimal(other, "the file's own");
    const bool loads = load_recorded(file, file, values, ignored);
    use_decimal(kept.was.decimal, kept.origin);
    if (!loads) return fail("fmt", EXIT_BAD_MODEL, stop);
    read = other;
  }
  const char write = chosen ? chosen : read;

  model_lines m = split_lines(text);
  std::size_t changed = 0;
  for (const read_value& r : values) {
    std::string& line = m.lines[static_cast<std::size_t>(r.line - 1)];
    std::string renamed;
    const std::string formatted =
        LINE_START + right_aligned(canonical_value(line, r.integer, read, write)) + NAME_GAP + canonical_name(line, r, renamed);
    if (!renamed.empty()) say("fmt", file + ": " + renamed);
    if (formatted != line) {
      line = formatted;
      ++changed;
    }
  }
  const std::string result = join_lines(m);

  // The result is read back under the separator it is written with before anything is kept.
  const std::string proof = (std::filesystem::temp_directory_path() / ("vorm-fmt-" + std::to_string(getpid()) + ".vorm")).string();
  std::vector<read_value> again;
  bool proven = false;
  {
    std::ofstream out(proof, std::ios::binary | std::ios::trunc);
    out << result;
    out.close();
    use_decimal(write, "--decimal");
    proven = out && load_recorded(proof, file, again, stop) && same_values(values, again);
    use_decimal(kept.was.decimal, kept.origin);
    std::remove(proof.c_str());
  }
  if (!proven) return fail("fmt", EXIT_BAD_MODEL, file + ": left as it is: the canonical layout would not read back the same");

  if (result == text) {
    std::printf("%s: canonical\n", file.c_str());
    return EXIT_GOOD;
  }
  if (check_only) {
    std::printf("%s: would change %zu line%s\n", file.c_str(), changed, changed == 1 ? "" : "s");
    return EXIT_WOULD_CHANGE;
  }
  // Through the one writer of files: whole or not at all, the model's permissions kept. The
  // model is its own output here, so it is not named as an input.
  std::string error;
  if (!vorm_export::write_output(file, std::vector<uint8_t>(result.begin(), result.end()), {}, error))
    return fail("fmt", EXIT_IO, error);
  std::printf("%s: formatted, %zu line%s changed\n", file.c_str(), changed, changed == 1 ? "" : "s");
  return EXIT_GOOD;
}

}  // namespace

int run_fmt(const args& words) {
  options o;
  std::string error;
  if (!read_options(words, {}, {"--check"}, o, error)) return usage_error("fmt", error);
  if (o.words.empty()) return usage_error("fmt", "no file given");
  const std::string decimal = o.value("--decimal");
  const char chosen = decimal.empty() ? 0 : decimal[0];
  int code = EXIT_GOOD;
  for (const std::string& file : o.words) {
    std::fflush(stdout);
    const int c = format_file(file, o.has("--check"), chosen);
    if (c > code) code = c;
  }
  std::fflush(stdout);
  return code;
}

}  // namespace vorm_tool
