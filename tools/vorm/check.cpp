// vorm check FILE...: every file read as the loader reads it; a bad one is reported as
// FILE:LINE: FIELD: message and the next one read; a good one with its counts and bounds.
#include <cstdio>
#include <string>

#include "commands.h"
#include "model_report.h"

namespace vorm_tool {

namespace {

void print_good(const model_report& r) {
  std::string counts;
  for (int k = 0; k < KINDS; ++k) counts += (k ? ", " : "") + counted(r.counts[k], k);
  std::printf("%s: good: %s\n", r.file.c_str(), counts.c_str());
  if (r.has_bounds)
    std::printf("%s: bounds: (%g, %g, %g) to (%g, %g, %g)\n", r.file.c_str(), r.low[0], r.low[1], r.low[2],
                r.high[0], r.high[1], r.high[2]);
  else
    std::printf("%s: bounds: none (nothing is drawn)\n", r.file.c_str());
}

}  // namespace

int run_check(const args& words) {
  std::vector<std::string> files;
  for (const std::string& w : words) {
    if (w == "--help" || w == "-h") {
      std::printf("usage: vorm check FILE...\n"
                  "Reads each .vorm file as the model loader does and goes on after a bad one.\n"
                  "A bad file:  FILE:LINE: FIELD: what is wrong\n"
                  "A good file: its counts per kind and its bounds (placement applied).\n"
                  "Warnings (the file still counts as good) point at what loads but is surely a mistake.\n"
                  "Exit status: 0 when every file is good, 1 otherwise, 2 for a usage error.\n");
      return 0;
    }
    if (w.size() > 1 && w[0] == '-' && w != "--") {
      std::fprintf(stderr, "vorm check: unknown option '%s' (vorm check --help)\n", w.c_str());
      return 2;
    }
    if (w != "--") files.push_back(w);
  }
  if (files.empty()) {
    std::fprintf(stderr, "vorm check: no file given (usage: vorm check FILE...)\n");
    return 2;
  }
  int bad = 0;
  for (const std::string& file : files) {
    model_report r = inspect_model(file);
    for (const std::string& w : r.warnings) std::printf("%s\n", w.c_str());
    if (r.loaded) {
      print_good(r);
    } else {
      std::printf("%s\n", r.error.c_str());
      ++bad;
    }
    std::fflush(stdout);
  }
  return bad == 0 ? 0 : 1;
}

}  // namespace vorm_tool
