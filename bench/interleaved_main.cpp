// The entry of the Google Benchmark programs: their benchmarks run in rounds, every benchmark
// once per round (one run of its usual length), the order reversed every other round, so that
// the two sides of a ratio always run close together and see the same load. The first round
// only warms up. Writes every round's result as a sample (bench_samples.h):
//
//   bench_NAME [--rounds=N] [--benchmark_filter=REGEX] [--benchmark_min_time=S] > samples.json
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_samples.h"

namespace {

// Keeps the runs of each call; prints nothing.
class Collector : public benchmark::BenchmarkReporter {
 public:
  std::vector<Run> runs;
  bool ReportContext(const Context&) override { return true; }
  void ReportRuns(const std::vector<Run>& reported) override {
    for (const Run& r : reported)
      if (r.run_type == Run::RT_Iteration) runs.push_back(r);
  }
};

// A regular expression matching exactly `name`.
std::string exactly(const std::string& name) {
  std::string re = "^";
  for (char c : name) {
    if (std::strchr("\\^$.|?*+()[]{}", c)) re += '\\';
    re += c;
  }
  return re + "$";
}

// The name without the run settings Google Benchmark appends (/min_time:0.300, /iterations:30).
std::string plain_name(std::string name) {
  for (const char* setting : {"/min_time:", "/iterations:", "/repeats:"}) {
    const size_t at = name.find(setting);
    if (at == std::string::npos) continue;
    const size_t end = name.find('/', at + 1);
    name.erase(at, end == std::string::npos ? std::string::npos : end - at);
  }
  return name;
}

double milliseconds(const benchmark::BenchmarkReporter::Run& r) {
  const double per_second = benchmark::GetTimeUnitMultiplier(r.time_unit);
  return r.GetAdjustedRealTime() / per_second * 1e3;
}

}  // namespace

// A program's own preparation before the rounds, if it has one.
void bench_prepare() __attribute__((weak));

int main(int argc, char** argv) {
  int rounds = 7;
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--rounds=", 9) == 0) rounds = std::max(1, std::atoi(argv[i] + 9));
    else args.push_back(argv[i]);
  }
  int n = static_cast<int>(args.size());
  benchmark::Initialize(&n, args.data());
  if (bench_prepare) bench_prepare();
  bench::Samples samples;

  // The warm-up round, in the programs' order, names the benchmarks.
  Collector first;
  benchmark::RunSpecifiedBenchmarks(&first);
  std::vector<std::string> names;
  for (const auto& r : first.runs) names.push_back(r.benchmark_name());

  for (int round = 1; round <= rounds; ++round) {
    for (size_t k = 0; k < names.size(); ++k) {
      const std::string& name = names[round % 2 ? names.size() - 1 - k : k];
      Collector one;
      benchmark::RunSpecifiedBenchmarks(&one, exactly(name));
      for (const auto& r : one.runs) {
        bench::Sample s{plain_name(name), round, r.error_occurred ? -1.0 : milliseconds(r), {}};
        for (const auto& [counter, value] : r.counters) s.counters.emplace_back(counter, value.value);
        if (r.error_occurred) std::fprintf(stderr, "%s: %s\n", name.c_str(), r.error_message.c_str());
        samples.push_back(std::move(s));
      }
    }
  }
  bench::write_samples(stdout, argv[0], samples);
  benchmark::Shutdown();
  return 0;
}
