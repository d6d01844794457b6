// One result per benchmark and round, and the JSON the benchmark programs print them as:
// {"program": ..., "samples": [{"name", "round", "ms", "counters": {...}}, ...]}.
// scripts/bench.sh pairs the samples of two names round by round.
#pragma once
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace bench {

struct Sample {
  std::string name;
  int round;
  double ms;  // time of one repetition of the measured work; negative when it failed
  std::vector<std::pair<std::string, double>> counters;
};
using Samples = std::vector<Sample>;

inline void write_samples(std::FILE* out, const std::string& program, const Samples& samples) {
  std::fprintf(out, "{\"program\": \"%s\", \"samples\": [", program.c_str());
  for (size_t i = 0; i < samples.size(); ++i) {
    const Sample& s = samples[i];
    std::fprintf(out, "%s\n  {\"name\": \"%s\", \"round\": %d, \"ms\": %.6g, \"counters\": {", i ? "," : "",
                 s.name.c_str(), s.round, s.ms);
    for (size_t k = 0; k < s.counters.size(); ++k)
      std::fprintf(out, "%s\"%s\": %.6g", k ? ", " : "", s.counters[k].first.c_str(), s.counters[k].second);
    std::fprintf(out, "}}");
  }
  std::fprintf(out, "\n]}\n");
}

}  // namespace bench
