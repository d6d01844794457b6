// vorm info FILE: a model's placement, counts, bounds and the triangles its build emits.
#include <cstdio>
#include <string>

#include "cli.h"
#include "commands.h"
#include "model_report.h"

namespace vorm_tool {

// Takes exactly one file name. Every warning from `inspect_model` is printed before the result is
// checked, so a model that fails to load still shows its warnings. A missing file exits with
// EXIT_IO; any other failure exits with EXIT_BAD_MODEL.
int run_info(const args& words) {
  options o;
  std::string error;
  if (!read_options(words, {}, {}, o, error)) return usage_error("info", error);
  if (o.words.empty()) return usage_error("info", "no file given");
  if (o.words.size() > 1) return usage_error("info", "one file at a time");
  model_report r = inspect_model(o.words[0]);
  for (const std::string& w : r.warnings) say("info", w);
  if (!r.loaded) return fail("info", r.missing ? EXIT_IO : EXIT_BAD_MODEL, r.error);
  const float* p = r.placement;
  std::printf("file:       %s\n", r.file.c_str());
  // Placement holds offset x, y, z and then scale x, y, z. If any scale factor is 0 or below, a
  // note says it is drawn at unit scale, the same rule `take_bounds` uses for the bounds.
  std::printf("placement:  at (%g, %g, %g), scale (%g, %g, %g)%s\n", p[0], p[1], p[2], p[3], p[4], p[5],
              p[3] > 0 && p[4] > 0 && p[5] > 0 ? "" : " (not all positive: drawn at unit scale)");
  std::size_t total = 0;
  std::printf("elements:\n");
  // Prints one line per kind, in KIND_TABLES order, and sums the triangles into the closing total.
  for (int k = 0; k < KINDS; ++k) {
    std::printf("  %-11s %4d   triangles %zu\n", KIND_TABLES[k], r.counts[k], r.triangles[k]);
    total += r.triangles[k];
  }
  // `has_bounds` stays false when the build captured no vertex with a finite position.
  if (r.has_bounds)
    std::printf("bounds:     (%g, %g, %g) to (%g, %g, %g)\n", r.low[0], r.low[1], r.low[2], r.high[0], r.high[1],
                r.high[2]);
  else
    std::printf("bounds:     none (nothing is drawn)\n");
  std::printf("triangles:  %zu\n", total);
  return EXIT_GOOD;
}

}  // namespace vorm_tool
