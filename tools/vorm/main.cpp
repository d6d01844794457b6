// Entry of the vorm tool: help, version, and dispatch to one subcommand by name, run through the
// toolkit's program entry so that a fatal stop or running out of memory ends in one line and exit
// code 2, never an abort.
#include <cstdio>
#include <string>

#include <palvento/core/fatal.h>

#include "cli.h"
#include "commands.h"

#ifndef PALVENTO_VERSION
#define PALVENTO_VERSION "0.0.0"
#endif

namespace {

bool asks_for_help(const std::string& word) { return word == "--help" || word == "-h"; }

// "vorm help [COMMAND]".
int run_help(const vorm_tool::args& words) {
  if (words.empty()) {
    vorm_tool::print_overview(stdout);
    return vorm_tool::EXIT_GOOD;
  }
  const vorm_tool::command* c = words.size() == 1 ? vorm_tool::find_command(words[0]) : nullptr;
  if (!c) return vorm_tool::fail("help", vorm_tool::EXIT_USAGE, "no command '" + words[0] + "' (vorm help lists them)");
  vorm_tool::print_command_help(*c, stdout);
  return vorm_tool::EXIT_GOOD;
}

// The command line, for the body run by the program entry (which takes no arguments).
int argument_count = 0;
char** arguments = nullptr;

int vorm() {
  const int argc = argument_count;
  char** const argv = arguments;
  if (argc < 2) {
    vorm_tool::print_overview(stderr);
    return vorm_tool::EXIT_USAGE;
  }
  const std::string first = argv[1];
  const vorm_tool::args words(argv + 2, argv + argc);
  if (asks_for_help(first)) return run_help({});
  if (first == "help") return run_help(words);
  if (first == "--version") {
    std::printf("vorm %s\n", PALVENTO_VERSION);
    return vorm_tool::EXIT_GOOD;
  }
  const vorm_tool::command* c = vorm_tool::find_command(first);
  if (!c) {
    std::fprintf(stderr, first[0] == '-' ? "vorm: unknown option '%s' (vorm help)\n"
                                         : "vorm: unknown command '%s' (vorm help lists them)\n",
                 first.c_str());
    return vorm_tool::EXIT_USAGE;
  }
  for (const std::string& w : words) {
    if (w == "--") break;
    if (asks_for_help(w)) {
      vorm_tool::print_command_help(*c, stdout);
      return vorm_tool::EXIT_GOOD;
    }
  }
  return c->run(words);
}

}  // namespace

int main(int argc, char** argv) {
  argument_count = argc;
  arguments = argv;
  return Palvento::run_program("vorm", vorm);
}
