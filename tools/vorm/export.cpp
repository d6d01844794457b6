// vorm export: one model, captured from the builder, written as .glb, .gltf or .obj.
#include <exception>

#include <palvento/export/gltf.h>
#include <palvento/export/model_scene.h>
#include <palvento/export/obj.h>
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
  vorm_export::scene s;
  try {
    if (!vorm_export::model_scene(model, o.image, SLOT, s, error)) return fail(1, "export: " + error);
  } catch (const Palvento::FatalError& e) {
    return fail(1, "export: " + model + ": " + e.what());
  }
  bool written = true;
  if (ending == ".glb") {
    written = vorm_export::write_file(o.out, vorm_export::glb_bytes(s));
    if (!written) error = "cannot write '" + o.out + "'";
  } else if (ending == ".gltf") {
    written = vorm_export::write_gltf(s, o.out, error);
  } else {
    written = vorm_export::write_obj(s, o.out, error);
  }
  return written ? 0 : fail(1, "export: " + error);
}

}  // namespace vorm_tool
