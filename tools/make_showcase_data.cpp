// Writes the showcase's data files (the car's seven models and its twelve images) into
// modelli/ and immagini/ under the folder given, or under the current folder.
#include <cstdio>
#include <cstring>
#include <exception>

#include "showcase_data/showcase_data.h"

#ifndef PALVENTO_VERSION
#define PALVENTO_VERSION "0.0.0"
#endif

int main(int argc, char** argv) {
  constexpr const char* USAGE = "usage: make_showcase_data [FOLDER] | --version | --help\n"
                                "Writes modelli/ and immagini/ under FOLDER (default: the current folder).\n";
  if (argc == 2 && !std::strcmp(argv[1], "--version")) {
    std::printf("make_showcase_data %s\n", PALVENTO_VERSION);
    return 0;
  }
  if (argc == 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))) {
    std::printf("%s", USAGE);
    return 0;
  }
  // A word that begins with "-" is an option this program does not know, never a folder to make.
  if (argc > 2 || (argc == 2 && argv[1][0] == '-')) {
    if (argc == 2) std::fprintf(stderr, "make_showcase_data: unknown option '%s'\n", argv[1]);
    std::fprintf(stderr, "%s", USAGE);
    return 2;
  }
  try {
    showcase_data::write_all(argc == 2 ? argv[1] : ".");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_showcase_data: %s\n", e.what());
    return 1;
  }
  return 0;
}
