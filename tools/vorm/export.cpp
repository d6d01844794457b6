// vorm export: one model, captured from the builder, written as .glb, .gltf or .obj.
#include <cstdio>

#include <palvento/core/fatal.h>
#include <palvento/export/gltf.h>
#include <palvento/export/model_scene.h>
#include <palvento/export/obj.h>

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
  const std::string out = o.value("-o");
  if (o.words.empty()) return usage_error("export", "no model given");
  if (o.words.size() > 1) return usage_error("export", "one model at a time");
  if (out.empty()) return usage_error("export", "no output file given (-o OUT)");
  const std::string ending = ending_of(out);
  if (ending != ".glb" && ending != ".gltf" && ending != ".obj")
    return usage_error("export", "'" + out + "' does not end in .glb, .gltf or .obj");
  const std::string& model = o.words[0];
  vorm_export::scene s;
  try {
    if (!vorm_export::model_scene(model, o.value("--image"), SLOT, s, error)) return fail("export", EXIT_IO, error);
  } catch (const Palvento::FatalError& e) {
    return fail("export", EXIT_BAD_MODEL, stop_report(e, model));
  }
  bool written = true;
  if (ending == ".glb") {
    written = vorm_export::write_file(out, vorm_export::glb_bytes(s));
    if (!written) error = "cannot write '" + out + "'";
  } else if (ending == ".gltf") {
    written = vorm_export::write_gltf(s, out, error);
  } else {
    written = vorm_export::write_obj(s, out, error);
  }
  if (!written) return fail("export", EXIT_IO, error);
  std::printf("wrote %s (%zu bytes, %zu triangles)\n", out.c_str(), file_size_of(out), triangles_of(s));
  return EXIT_GOOD;
}

}  // namespace vorm_tool
