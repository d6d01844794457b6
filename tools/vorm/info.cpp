// vorm info FILE: a model's placement, counts, bounds and the triangles its build emits.
#include <cstdio>
#include <string>

#include "commands.h"
#include "model_report.h"

namespace vorm_tool {

int run_info(const args& words) {
  std::string file;
  for (const std::string& w : words) {
    if (w == "--help" || w == "-h") {
      std::printf("usage: vorm info FILE\n"
                  "Placement, element counts, bounds (placement applied) and the number of\n"
                  "triangles the model's build emits, per kind and in all.\n");
      return 0;
    }
    if (w.size() > 1 && w[0] == '-') {
      std::fprintf(stderr, "vorm info: unknown option '%s' (vorm info --help)\n", w.c_str());
      return 2;
    }
    if (!file.empty()) {
      std::fprintf(stderr, "vorm info: one file at a time (usage: vorm info FILE)\n");
      return 2;
    }
    file = w;
  }
  if (file.empty()) {
    std::fprintf(stderr, "vorm info: no file given (usage: vorm info FILE)\n");
    return 2;
  }
  model_report r = inspect_model(file);
  for (const std::string& w : r.warnings) std::fprintf(stderr, "%s\n", w.c_str());
  if (!r.loaded) {
    std::fprintf(stderr, "%s\n", r.error.c_str());
    return 1;
  }
  const float* p = r.placement;
  std::printf("file:       %s\n", r.file.c_str());
  std::printf("placement:  at (%g, %g, %g), scale (%g, %g, %g)%s\n", p[0], p[1], p[2], p[3], p[4], p[5],
              p[3] > 0 && p[4] > 0 && p[5] > 0 ? "" : " (not all positive: drawn at unit scale)");
  std::size_t total = 0;
  std::printf("elements:\n");
  for (int k = 0; k < KINDS; ++k) {
    std::printf("  %-11s %4d   triangles %zu\n", KIND_TABLES[k], r.counts[k], r.triangles[k]);
    total += r.triangles[k];
  }
  if (r.has_bounds)
    std::printf("bounds:     (%g, %g, %g) to (%g, %g, %g)\n", r.low[0], r.low[1], r.low[2], r.high[0], r.high[1],
                r.high[2]);
  else
    std::printf("bounds:     none (nothing is drawn)\n");
  std::printf("triangles:  %zu\n", total);
  return 0;
}

}  // namespace vorm_tool
