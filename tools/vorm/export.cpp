// vorm export: one model, captured from the builder, written as .glb, .gltf or .obj.
#include <exception>
#include <vector>

#include <palvento/export/gltf.h>
#include <palvento/export/model_scene.h>
#include <palvento/export/obj.h>
#include <palvento/export/output_files.h>
#include "export_common.h"
#include <palvento/core/fatal.h>

namespace vorm_tool {

namespace {
constexpr const char* USAGE = "usage: vorm export MODEL [--image IMAGE] -o OUT(.glb|.gltf|.obj)";
// The tool loads every model it exports into this slot.
constexpr int SLOT = 0;
}  // namespace

int run_export(const args& words) {
  export_options o;
  std::string error;
  if (!read_options(words, {"--image", "-o"}, o, error)) return fail(2, "export: " + error + "\n" + USAGE);
  if (o.words.size() != 1 || o.out.empty()) return fail(2, std::string("export: ") + USAGE);
  const std::string ending = ending_of(o.out);
  if (ending != ".glb" && ending != ".gltf" && ending != ".obj")
    return fail(2, "export: '" + o.out + "' does not end in .glb, .gltf or .obj");
  const std::string& model = o.words[0];
  std::vector<std::string> inputs = {model};
  if (!o.image.empty()) inputs.push_back(o.image);
  // A path that cannot take the file is refused before any work is done.
  if (!vorm_export::check_output(o.out, "'" + o.out + "'", inputs, error)) return fail(1, "export: " + error);
  vorm_export::scene s;
  try {
    if (!vorm_export::model_scene(model, o.image, SLOT, s, error)) return fail(1, "export: " + error);
  } catch (const Palvento::FatalError& e) {
    return fail(1, "export: " + model + ": " + e.what());
  }
  std::vector<vorm_export::output_file> files;
  if (ending == ".glb") files.push_back({o.out, vorm_export::glb_bytes(s), ""});
  else if (ending == ".gltf") files = vorm_export::gltf_files(s, o.out);
  else files = vorm_export::obj_files(s, o.out);
  if (!vorm_export::write_outputs(files, inputs, error)) return fail(1, "export: " + error);
  return 0;
}

}  // namespace vorm_tool
