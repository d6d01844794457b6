// In-process alternation of the measured sides: every side runs once per round for about the
// same time, the order reversed every other round, so that any two sides of a ratio run close
// together and see the same load. The first round is untimed: it warms up and fixes each
// side's repeat count. Results are samples (bench_samples.h), one per side and round.
#pragma once
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bench_samples.h"

namespace bench {

struct Side {
  std::string name;
  std::function<void()> once;  // one repetition of the measured work, finished (glFinish) when GL
  std::vector<std::pair<std::string, double>> counters = {};
  double per = 1;  // the sample is the time of one repetition divided by this (per element, ...)
};

struct RoundSettings {
  int rounds = 7;
  double sample_ms = 150;  // time each side runs per round
  std::string filter;      // only the sides whose name contains this (all when empty)
};

// --rounds=N, --sample-ms=MS and --filter=TEXT from the command line.
inline RoundSettings round_settings(int argc, char** argv) {
  RoundSettings s;
  for (int i = 1; i < argc; ++i) {
    if (!std::strncmp(argv[i], "--rounds=", 9)) s.rounds = std::max(1, std::atoi(argv[i] + 9));
    if (!std::strncmp(argv[i], "--sample-ms=", 12)) s.sample_ms = std::max(1.0, std::atof(argv[i] + 12));
    if (!std::strncmp(argv[i], "--filter=", 9)) s.filter = argv[i] + 9;
  }
  return s;
}

inline double ms_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

inline Samples run_rounds(const std::vector<Side>& all_sides, const RoundSettings& settings) {
  std::vector<Side> sides;
  for (const Side& s : all_sides)
    if (s.name.find(settings.filter) != std::string::npos) sides.push_back(s);
  std::vector<long> repeats(sides.size(), 1);
  // Warm-up: each side at least three times and until about one sample's time has passed.
  for (size_t i = 0; i < sides.size(); ++i) {
    const auto start = std::chrono::steady_clock::now();
    long n = 0;
    while (n < 3 || ms_since(start) < settings.sample_ms) {
      sides[i].once();
      ++n;
    }
    repeats[i] = std::max(1L, static_cast<long>(n * settings.sample_ms / std::max(ms_since(start), 1e-3)));
  }
  Samples samples;
  for (int round = 1; round <= settings.rounds; ++round) {
    for (size_t k = 0; k < sides.size(); ++k) {
      const size_t i = round % 2 ? sides.size() - 1 - k : k;
      const auto start = std::chrono::steady_clock::now();
      for (long r = 0; r < repeats[i]; ++r) sides[i].once();
      samples.push_back({sides[i].name, round, ms_since(start) / static_cast<double>(repeats[i]) / sides[i].per,
                         sides[i].counters});
    }
    std::fprintf(stderr, "round %d of %d\n", round, settings.rounds);
  }
  return samples;
}

}  // namespace bench
