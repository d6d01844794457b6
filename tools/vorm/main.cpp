// Entry of the vorm tool: --help, --version, and dispatch to one subcommand by name, run through
// the toolkit's program entry so that a fatal stop or running out of memory ends in one line and
// exit code 2, never an abort.
#include <cstdio>
#include <cstring>

#include <palvento/core/fatal.h>

#include "commands.h"

#ifndef PALVENTO_VERSION
#define PALVENTO_VERSION "0.0.0"
#endif

namespace {

// The command line, for the body run by the program entry (which takes no arguments).
int argument_count = 0;
char** arguments = nullptr;

void print_help(std::FILE* out) {
  std::fprintf(out, "usage: vorm COMMAND [ARGUMENTS]\n\ncommands:\n");
  for (const auto& c : vorm_tool::all_commands()) std::fprintf(out, "  vorm %s\n", c.synopsis);
  std::fprintf(out, "\n  vorm --help       this text\n  vorm --version    the version\n");
}

int vorm() {
  const int argc = argument_count;
  char** const argv = arguments;
  if (argc < 2) {
    print_help(stderr);
    return 2;
  }
  if (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) {
    print_help(stdout);
    return 0;
  }
  if (!std::strcmp(argv[1], "--version")) {
    std::printf("vorm %s\n", PALVENTO_VERSION);
    return 0;
  }
  for (const auto& c : vorm_tool::all_commands()) {
    if (!std::strcmp(argv[1], c.name)) return c.run(vorm_tool::args(argv + 2, argv + argc));
  }
  if (argv[1][0] == '-') std::fprintf(stderr, "vorm: unknown option '%s' (vorm --help)\n", argv[1]);
  else std::fprintf(stderr, "vorm: unknown command '%s' (vorm --help lists them)\n", argv[1]);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  argument_count = argc;
  arguments = argv;
  return Palvento::run_program("vorm", vorm);
}
