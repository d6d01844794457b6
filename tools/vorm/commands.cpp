// The table of the vorm tool's subcommands.
#include "commands.h"

namespace vorm_tool {

// Each subcommand's file defines its run function.
int run_check(const args& words);
int run_info(const args& words);
int run_export(const args& words);
int run_export_showcase(const args& words);
int run_render(const args& words);

const std::vector<command>& all_commands() {
  static const std::vector<command> table = {
      {"check", "check FILE...      read each model as the loader would; report every fault", run_check},
      {"info", "info FILE          placement, counts, bounds and triangles of one model", run_info},
      {"export", "export MODEL [--image IMAGE] -o OUT   as glTF 2.0 (.glb, .gltf) or OBJ (.obj), by OUT's ending",
       run_export},
      {"export-showcase", "export-showcase OUTDIR [--from DIR]   the showcase's four cars as .glb scenes",
       run_export_showcase},
      {"render", "render MODEL [--image IMAGE] -o OUT.png [--size WxH] [--yaw DEG] [--pitch DEG]   a picture, offscreen",
       run_render},
  };
  return table;
}

}  // namespace vorm_tool
