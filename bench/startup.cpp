// Start-up per fresh process: the showcase from its start to its first presented frame,
// beside a bare window + context + first frame (bench_startup_bare), each run as a new
// process, alternately, with Mesa's shader disk cache off (cold: every shader variant is
// compiled) and on (warm: a private cache filled by one untimed run of each). The first frame
// is seen through the preloaded probe (startup_probe.cpp), which ends the process there, so
// the time runs from just before the process is spawned to the byte the probe writes.
// Prints every run as a sample (bench_samples.h): names showcase/cold, bare/cold, showcase/warm,
// bare/warm, the round numbering the pairs (run r of the showcase beside run r of the bare one).
//
//   bench_startup SHOWCASE BARE PROBE DATA_DIR RUNS LABEL
//
// DATA_DIR is where the showcase finds its data folders; LABEL names the display the runs see
// (e.g. offscreen, xvfb) and ends up in the result names. The environment (SDL_VIDEODRIVER,
// DISPLAY) is passed on.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_samples.h"

extern char** environ;

namespace {

constexpr int FIRST_FRAME_LIMIT_MS = 300000;  // a loaded machine compiling every shader is slow

struct Program {
  std::string name, path;
};

// The environment of this process with the probe preloaded, the descriptor named, and the
// cache set as `cache` says ("off" or a folder).
std::vector<std::string> child_environment(const std::string& probe, int fd, const std::string& cache) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string v = *e;
    for (const char* drop : {"LD_PRELOAD=", "PALVENTO_FIRST_FRAME_FD=", "MESA_SHADER_CACHE_DISABLE=",
                             "MESA_SHADER_CACHE_DIR=", "MESA_DISK_CACHE_SINGLE_FILE="})
      if (v.rfind(drop, 0) == 0) v.clear();
    if (!v.empty()) env.push_back(v);
  }
  env.push_back("LD_PRELOAD=" + probe);
  env.push_back("PALVENTO_FIRST_FRAME_FD=" + std::to_string(fd));
  if (cache == "off") {
    env.push_back("MESA_SHADER_CACHE_DISABLE=true");
  } else {
    env.push_back("MESA_SHADER_CACHE_DISABLE=false");
    env.push_back("MESA_SHADER_CACHE_DIR=" + cache);
  }
  return env;
}

// Milliseconds from spawning `program` to its first presented frame; negative on failure.
double time_to_first_frame(const Program& program, const std::string& probe, const std::string& dir,
                           const std::string& cache) {
  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) return -1;
  // The child's end survives exec under a number of its own.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const int child_fd = 100;
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], child_fd);
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> env = child_environment(probe, child_fd, cache);
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string path = program.path;
  char* argv[] = {path.data(), nullptr};

  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_fds[1]);
  if (spawned != 0) {
    close(pipe_fds[0]);
    std::fprintf(stderr, "startup: cannot start %s: %s\n", path.c_str(), std::strerror(spawned));
    return -1;
  }
  pollfd wait_for{pipe_fds[0], POLLIN, 0};
  char byte = 0;
  bool framed = poll(&wait_for, 1, FIRST_FRAME_LIMIT_MS) == 1 && read(pipe_fds[0], &byte, 1) == 1;
  const auto end = std::chrono::steady_clock::now();
  close(pipe_fds[0]);
  if (!framed) kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!framed || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "startup: %s showed no first frame (status %d)\n", program.name.c_str(), status);
    return -1;
  }
  return std::chrono::duration<double, std::milli>(end - start).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7) {
    std::fprintf(stderr, "usage: %s SHOWCASE BARE PROBE DATA_DIR RUNS LABEL\n", argv[0]);
    return 2;
  }
  // The programs start in DATA_DIR: their paths must not depend on this one.
  const std::vector<Program> programs = {{"showcase", std::filesystem::absolute(argv[1]).string()},
                                         {"bare", std::filesystem::absolute(argv[2]).string()}};
  const std::string probe = std::filesystem::absolute(argv[3]).string();
  const std::string dir = argv[4];
  const int runs = std::max(1, std::atoi(argv[5]));
  const std::string label = argv[6];

  char cache_template[] = "/tmp/palvento-startup-cache-XXXXXX";
  if (!mkdtemp(cache_template)) return 1;
  const std::string warm_cache = cache_template;

  bench::Samples samples;
  bool failed = false;
  for (const std::string& cache : {std::string("off"), warm_cache}) {
    const std::string mode = cache == "off" ? "cold" : "warm";
    // Fill the private cache with what each program compiles.
    if (mode == "warm")
      for (const Program& p : programs) failed |= time_to_first_frame(p, probe, dir, cache) < 0;
    std::vector<std::vector<double>> times(programs.size());
    for (int r = 0; r < runs && !failed; ++r)
      for (size_t k = 0; k < programs.size(); ++k) {
        // Alternate which goes first, so neither always follows the other.
        size_t i = r % 2 ? programs.size() - 1 - k : k;
        double ms = time_to_first_frame(programs[i], probe, dir, cache);
        if (ms < 0) failed = true;
        times[i].push_back(ms);
        samples.push_back({programs[i].name + "/" + mode, r + 1, ms, {}});
      }
    if (failed) break;
    for (size_t i = 0; i < programs.size(); ++i)
      std::fprintf(stderr, "%-16s %s %-10s median %8.1f ms of %d runs\n", programs[i].name.c_str(), mode.c_str(),
                   label.c_str(), median(times[i]), runs);
  }
  std::filesystem::remove_all(warm_cache);
  if (failed) return 1;
  bench::write_samples(stdout, "bench_startup " + label, samples);
  return 0;
}
