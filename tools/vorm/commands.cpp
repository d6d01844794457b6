// The table of the vorm tool's subcommands.
#include "commands.h"

namespace vorm_tool {

// Each subcommand's file defines its run function.
int run_check(const args& words);
int run_info(const args& words);

const std::vector<command>& all_commands() {
  static const std::vector<command> table = {
      {"check", "check FILE...      read each model as the loader would; report every fault", run_check},
      {"info", "info FILE          placement, counts, bounds and triangles of one model", run_info},
  };
  return table;
}

}  // namespace vorm_tool
