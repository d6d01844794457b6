// Entry of the vorm tool: --help, --version, and dispatch to one subcommand by name.
#include <cstdio>
#include <cstring>

#include <palvento/core/heap.h>

#include "commands.h"

#ifndef PALVENTO_VERSION
#define PALVENTO_VERSION "0.0.0"
#endif

namespace {

void print_help(std::FILE* out) {
  std::fprintf(out, "usage: vorm COMMAND [ARGUMENTS]\n\ncommands:\n");
  for (const auto& c : vorm_tool::all_commands()) std::fprintf(out, "  vorm %s\n", c.synopsis);
  std::fprintf(out, "\n  vorm --help       this text\n  vorm --version    the version\n");
}

}  // namespace

int main(int argc, char** argv) {
  Palvento::keep_heap_between_frames();  // render draws frames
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
