// The subcommands of the vorm tool. Each takes the words after its own name and returns the
// process's exit code (cli.h); each writes its stops and warnings on stderr after "vorm CMD: "
// and, on success, a one-line summary on stdout.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

namespace vorm_tool {

using args = std::vector<std::string>;

struct command {
  const char* name;
  const char* synopsis;  // the usage line after "vorm "
  const char* summary;   // one line for the list of commands
  const char* help;      // "vorm help NAME": what it does
  const char* options;   // and its own options, one per line ("" for none)
  int (*run)(const args& words);
};

// Every subcommand the tool knows, in the order "vorm help" lists them.
const std::vector<command>& all_commands();

// The command named NAME, or nullptr.
const command* find_command(const std::string& name);

// "vorm help": usage, every command with its summary, the exit codes.
void print_overview(std::FILE* out);

// "vorm help NAME" and "vorm NAME --help".
void print_command_help(const command& c, std::FILE* out);

}  // namespace vorm_tool
