// The subcommands of the vorm tool. Each takes the words after its own name and returns the
// process's exit code; each prints its own errors as "vorm: ..." on stderr.
#pragma once
#include <string>
#include <vector>

namespace vorm_tool {

using args = std::vector<std::string>;

struct command {
  const char* name;
  const char* synopsis;  // one line for --help, after "vorm "
  int (*run)(const args& words);
};

// Every subcommand the tool knows, in the order --help lists them.
const std::vector<command>& all_commands();

}  // namespace vorm_tool
