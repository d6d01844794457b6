// vorm check FILE...: every file read as the loader reads it; a bad one is reported as
// FILE:LINE: FIELD: message with a hint, and the next one read; a good one with its counts and bounds.
#include <cstdio>
#include <string>

#include "cli.h"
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
  std::fflush(stdout);
}

}  // namespace

int run_check(const args& words) {
  options o;
  std::string error;
  if (!read_options(words, {}, {}, o, error)) return usage_error("check", error);
  if (o.words.empty()) return usage_error("check", "no file given");
  int code = EXIT_GOOD;
  for (const std::string& file : o.words) {
    model_report r = inspect_model(file);
    for (const std::string& w : r.warnings) say("check", w);
    if (r.loaded) {
      print_good(r);
    } else {
      say("check", r.error);
      if (r.missing) {
        if (code == EXIT_GOOD) code = EXIT_IO;
      } else {
        code = EXIT_BAD_MODEL;
      }
    }
  }
  return code;
}

}  // namespace vorm_tool
