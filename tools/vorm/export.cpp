// vorm export: one model, captured from the builder, written as .glb, .gltf or .obj.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <vector>

#include <palvento/core/fatal.h>
#include <palvento/export/gltf.h>
#include <palvento/export/model_scene.h>
#include <palvento/export/obj.h>
#include <palvento/export/output_files.h>

#include "cli.h"

namespace vorm_tool {

namespace {
// The tool loads every model it exports into this slot.
constexpr int SLOT = 0;
}  // namespace

int run_export(const args& words) {
  options o;
  std::string error;
  if (!read_options(words, {"--image", "-o"}, {}, o, error)) return usage_error("export", error);
  const std::string out = o.value("-o"), image = o.value("--image");
  if (o.words.empty()) return usage_error("export", "no model given");
  if (o.words.size() > 1) return usage_error("export", "one model at a time");
  if (out.empty()) return usage_error("export", "no output file given (-o OUT)");
  const std::string ending = ending_of(out);
  if (ending != ".glb" && ending != ".gltf" && ending != ".obj")
    return usage_error("export", "'" + out + "' does not end in .glb, .gltf or .obj");
  const std::string& model = o.words[0];
  std::vector<std::string> inputs = {model};
  if (!image.empty()) inputs.push_back(image);
  // A path that cannot take the file is refused before any work is done.
  if (!vorm_export::check_output(out, "'" + out + "'", inputs, error)) return fail("export", EXIT_IO, error);
  vorm_export::scene s;
  try {
    if (!vorm_export::model_scene(model, image, SLOT, s, error)) return fail("export", EXIT_IO, error);
  } catch (const Palvento::FatalError& e) {
    return fail("export", EXIT_BAD_MODEL, stop_report(e, model));
  }
  std::vector<vorm_export::output_file> files;
  vorm_export::export_stats stats;
  if (ending == ".glb") files.push_back({out, vorm_export::glb_bytes(s, &stats), ""});
  else if (ending == ".gltf") files = vorm_export::gltf_files(s, out, &stats);
  else files = vorm_export::obj_files(s, out, &stats);
  if (!vorm_export::write_outputs(files, inputs, error)) return fail("export", EXIT_IO, error);
  // One line: the file named, what was written beside it, the size of all and what they hold.
  size_t bytes = 0;
  std::string beside;
  for (const vorm_export::output_file& f : files) {
    bytes += f.bytes.size();
    if (f.path != out) beside += (beside.empty() ? " with " : ", ") + std::filesystem::path(f.path).filename().string();
  }
  std::printf("wrote %s%s (%zu bytes, %zu triangles, %zu vertices)\n", out.c_str(), beside.c_str(), bytes,
              stats.triangles, stats.vertices);
  return EXIT_GOOD;
}

}  // namespace vorm_tool
