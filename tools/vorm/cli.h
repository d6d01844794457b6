// The vorm tool's command-line conventions, shared by every subcommand: the "vorm CMD: " prefix
// on stderr, the exit codes, option reading (with --decimal for every command), stop reports.
#pragma once
#include <cstddef>
#include <map>
#include <set>
#include <string>

#include <palvento/core/fatal.h>

#include "commands.h"

namespace vorm_export {
struct scene;
}

namespace vorm_tool {

// Exit codes of every subcommand.
constexpr int EXIT_GOOD = 0;       // done; every model read was good
constexpr int EXIT_USAGE = 1;      // a wrong command line
constexpr int EXIT_IO = 1;         // a file that cannot be read or written
constexpr int EXIT_BAD_MODEL = 2;  // a model that does not load or build

// Writes TEXT on stderr, every line of it after "vorm CMD: ".
void say(const std::string& cmd, const std::string& text);

// say(), then returns `code`.
int fail(const std::string& cmd, int code, const std::string& text);

// A wrong command line: TEXT and where to read the command's usage; returns EXIT_USAGE.
int usage_error(const std::string& cmd, const std::string& text);

// A model's stop as one report: "FILE:LINE: FIELD: message" (the file named once, by the stop
// when it knows it, else by `file`), its note, and a hint of how to fix it when one is known.
std::string stop_report(const Palvento::FatalError& e, const std::string& file);

// The words of a command line: plain words, options with a value, flags.
struct options {
  std::vector<std::string> words;
  std::map<std::string, std::string> values;
  std::set<std::string> flags;

  std::string value(const std::string& name) const {
    auto it = values.find(name);
    return it == values.end() ? std::string() : it->second;
  }
  bool has(const std::string& flag) const { return flags.count(flag) != 0; }
};

// Reads WORDS: options named in `with_value` take the next word, those in `flags` none, and
// "--decimal . | ," (every command) puts that decimal separator in force for the files read.
// "--" ends the options. False with `error` set for an unknown option, a missing value or a
// separator other than "." and ",".
bool read_options(const args& words, const std::vector<std::string>& with_value, const std::vector<std::string>& flags,
                  options& out, std::string& error);

// The ending of a file name, lower-cased, with its dot ("" when there is none).
std::string ending_of(const std::string& name);

// The size of a written file in bytes, 0 when it cannot be found.
std::size_t file_size_of(const std::string& name);

// The triangles of every mesh of an export scene.
std::size_t triangles_of(const vorm_export::scene& s);

}  // namespace vorm_tool
