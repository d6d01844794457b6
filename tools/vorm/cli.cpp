// The vorm tool's command-line conventions: prefix, usage errors, options, stop reports.
#include "cli.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include <palvento/export/scene.h>
#include <palvento/io/regional.h>

namespace vorm_tool {

// Splits TEXT at its newlines so that each line, such as the hint line stop_report adds, gets its
// own "vorm CMD: " prefix; an empty TEXT prints nothing, because getline then yields no line.
// stderr is flushed after every call.
void say(const std::string& cmd, const std::string& text) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) std::fprintf(stderr, "vorm %s: %s\n", cmd.c_str(), line.c_str());
  std::fflush(stderr);
}

int fail(const std::string& cmd, int code, const std::string& text) {
  say(cmd, text);
  return code;
}

int usage_error(const std::string& cmd, const std::string& text) {
  // The pointer to "vorm help CMD" is appended to the end of TEXT, so a TEXT of several lines
  // carries it on its last line only.
  return fail(cmd, EXIT_USAGE, text + " (vorm help " + cmd + ")");
}

namespace {

// How to fix what a stop says, when the stop alone does not make it plain.
std::string hint_for(const Palvento::FatalError& e) {
  // The stop's message is expected to quote the offending slice, starting with the quote in its
  // first character. The slice is then the text between that character and the last quote, e.g.
  // "\"12   \" is an invalid integer" gives the slice "12   ".
  const std::string& m = e.message;
  if (m.find("\" is an invalid integer") != std::string::npos) {
    // A slice of digits followed by blanks: the common left-aligned integer.
    const std::size_t close = m.rfind('"');
    const std::string slice = close != std::string::npos && close > 1 ? m.substr(1, close - 1) : "";
    const std::size_t last = slice.find_last_not_of(' ');
    // The slice's last non-blank character is a digit and blanks follow it, as in "12   " (last
    // non-blank index 1, size 5): the integer is left-aligned.
    if (last != std::string::npos && last + 1 < slice.size() && std::isdigit(static_cast<unsigned char>(slice[last])))
      return "hint: an integer must end in column 18: right-align it (blanks before the digits, none after)";
    return "hint: write a whole number, right-aligned so that it ends in column 18";
  }
  if (m.find("\" is an invalid float") != std::string::npos) {
    const std::string written = "this value is written with \"";
    const std::size_t at = e.note.find(written);
    // The note names the other separator right after the quoted phrase. The size test makes sure a
    // character follows before it is read.
    if (at != std::string::npos && at + written.size() < e.note.size()) {
      const char other = e.note[at + written.size()];
      return std::string("hint: --decimal ") + other + " reads the file as written with \"" + other + "\"";
    }
    return "hint: a float is one number in columns 5 to 18 (sign, digits, one decimal separator, exponent); no tabs or text";
  }
  // rfind with position 0 tests only whether the message starts with this text.
  if (m.rfind("Read beyond end of file", 0) == 0)
    return "hint: the file ends before the last value: a count is larger than the elements that follow, or lines are missing";
  return "";
}

}  // namespace

std::string stop_report(const Palvento::FatalError& e, const std::string& file) {
  std::string report = e.what();
  // A stop that knows no file gets `file` prefixed once, with its control characters escaped.
  if (e.file.empty()) report = Palvento::escape_controls(file) + ": " + report;
  const std::string hint = hint_for(e);
  if (!hint.empty()) report += "\n" + hint;
  return report;
}

bool read_options(const args& words, const std::vector<std::string>& with_value, const std::vector<std::string>& flags,
                  options& out, std::string& error) {
  bool plain_only = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    // A lone "-" and any word after "--" count as plain words.
    if (plain_only || w.size() < 2 || w[0] != '-') {
      out.words.push_back(w);
      continue;
    }
    if (w == "--") {
      plain_only = true;
      continue;
    }
    // Flags are looked up before options with a value. "--decimal" is accepted by every command
    // even when `with_value` does not name it.
    if (std::find(flags.begin(), flags.end(), w) != flags.end()) {
      out.flags.insert(w);
      continue;
    }
    const bool decimal = w == "--decimal";
    if (!decimal && std::find(with_value.begin(), with_value.end(), w) == with_value.end()) {
      error = "unknown option '" + w + "'";
      return false;
    }
    if (i + 1 >= words.size()) {
      error = "option '" + w + "' needs a value";
      return false;
    }
    // The next word is taken as the value even when it starts with "-".
    const std::string& v = words[++i];
    if (decimal) {
      if (v != "." && v != ",") {
        error = "--decimal takes \".\" or \",\", not '" + v + "'";
        return false;
      }
      // The separator is put in force while the words are still being read, so it stays in force
      // even when a later word fails. A repeated option overwrites the stored value.
      Palvento::platform::set_number_separators(v[0], v[0] == '.' ? ',' : '.', "--decimal " + v);
    }
    out.values[w] = v;
  }
  return true;
}

// Only the last ending counts: "car.tar.GZ" gives ".gz". Each byte is lower-cased through unsigned
// char.
std::string ending_of(const std::string& name) {
  std::string e = std::filesystem::path(name).extension().string();
  for (char& c : e) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return e;
}

std::size_t file_size_of(const std::string& name) {
  std::error_code ec;
  // The error_code overload does not throw, so an empty file and a missing one both give 0.
  const auto size = std::filesystem::file_size(name, ec);
  return ec ? 0 : static_cast<std::size_t>(size);
}

std::size_t triangles_of(const vorm_export::scene& s) {
  std::size_t n = 0;
  for (const vorm_export::mesh& m : s.meshes)
    for (const capture::batch& b : m.batches) n += b.vertices.size() / 3;
  return n;
}

}  // namespace vorm_tool
