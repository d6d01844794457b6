// vorm export-showcase: the showcase's four cars as four .glb scenes, each piece a node placed by
// its drawer's calls, read from the same layout table the drawers use.
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <map>

#include <palvento/export/gltf.h>
#include <palvento/export/model_scene.h>
#include <palvento/export/output_files.h>
#include "cli.h"
#include <palvento/model/loader.h>
#include <palvento/io/files.h>
#include <palvento/core/fatal.h>
#include "variants.h"

namespace vorm_tool {

namespace {

std::vector<vorm_export::matrix_step> steps_of(const PlacedPiece& p) {
  std::vector<vorm_export::matrix_step> out;
  for (int k = 0; k < p.step_count; ++k) {
    const PieceStep& s = p.steps[k];
    const auto kind = s.kind == PieceStep::TRANSLATE ? vorm_export::matrix_step::TRANSLATE
                      : s.kind == PieceStep::ROTATE  ? vorm_export::matrix_step::ROTATE
                                                     : vorm_export::matrix_step::SCALE;
    out.push_back({kind, s.a, s.b, s.c, s.d});
  }
  return out;
}

// A file name of the scene ("modelli\x.vorm") as a path under FROM ("" is the current folder).
std::string source_path(const std::string& from, const char* name) {
  std::string relative = name;
  for (char& c : relative)
    if (c == '\\') c = '/';
  if (from.empty()) return relative;
  return from + (from.back() == '/' ? "" : "/") + relative;
}

std::string folder_hint(const std::string& from) {
  return from.empty() ? " in the current folder (--from DIR names the folder holding modelli and immagini)"
                      : " in '" + from + "' (the folder --from names)";
}

// The scene of one car, its files found under FROM; every source file read is added to `inputs`.
bool car_scene(const CarVariant& v, const std::string& from, vorm_export::scene& s, std::vector<std::string>& inputs,
               std::string& error) {
  s = {};
  vorm_export::node car;
  car.name = v.name;
  std::map<int, int> mesh_of_slot;
  for (int i = 0; i < v.layout->count; ++i) {
    const PlacedPiece& p = v.layout->pieces[i];
    const int slot = v.base + p.piece;
    if (!mesh_of_slot.count(slot)) {
      const std::string model = source_path(from, model_file_of(p.piece));
      const std::string image = source_path(from, image_of(p.piece, *v.images));
      const int index = vorm_export::add_image(s, image, error);
      if (index < 0) return false;
      VORM_Model::LOADMODELVORM(model.c_str(), slot);
      inputs.push_back(model);
      inputs.push_back(image);
      mesh_of_slot[slot] = vorm_export::add_model_mesh(s, slot, std::filesystem::path(model).stem().string(), index);
    }
    // Nodes after the model file and the piece: "ruota00 (front left wheel)", its placement
    // "ruota00 (front left wheel) placement".
    const int mesh = mesh_of_slot[slot];
    const std::string name = s.meshes[mesh].name + " (" + p.name + ")";
    const int placement = vorm_export::add_placement_node(s, slot, name + " placement", mesh);
    car.children.push_back(vorm_export::add_step_nodes(s, name, steps_of(p), placement));
  }
  s.nodes.push_back(car);
  s.roots.push_back(static_cast<int>(s.nodes.size()) - 1);
  return true;
}

// The first source file of the cars that is missing, named relative to FROM; "" when all exist.
std::string first_missing(const std::string& from) {
  for (const CarVariant& v : CAR_VARIANTS)
    for (int i = 0; i < v.layout->count; ++i) {
      const PlacedPiece& p = v.layout->pieces[i];
      for (const char* name : {model_file_of(p.piece), image_of(p.piece, *v.images)})
        if (!Palvento::platform::file_exists(source_path(from, name))) return source_path("", name);
    }
  return "";
}

}  // namespace

// Every source is read and every car built before anything is written; the four files are then
// written as one set, so a failure leaves the folder as it was.
int run_export_showcase(const args& words) {
  options o;
  std::string error;
  if (!read_options(words, {"--from"}, {}, o, error)) return usage_error("export-showcase", error);
  if (o.words.empty() || o.words[0].empty()) return usage_error("export-showcase", "no output folder given");
  if (o.words.size() > 1) return usage_error("export-showcase", "one output folder");
  const std::string& out = o.words[0];
  const std::string from = o.value("--from");
  const std::string missing = first_missing(from);
  if (!missing.empty())
    return fail("export-showcase", EXIT_IO, "no file '" + missing + "'" + folder_hint(from) + "; nothing was written");
  std::vector<std::string> inputs;
  std::vector<vorm_export::output_file> files;
  std::vector<vorm_export::export_stats> stats;
  for (const CarVariant& v : CAR_VARIANTS) {
    vorm_export::scene s;
    try {
      if (!car_scene(v, from, s, inputs, error)) return fail("export-showcase", EXIT_IO, error + "; nothing was written");
    } catch (const Palvento::FatalError& e) {
      return fail("export-showcase", EXIT_BAD_MODEL, std::string(v.name) + ": " + e.what() + "; nothing was written");
    }
    const std::string file = out + (out.back() == '/' ? "" : "/") + v.name + ".glb";
    stats.emplace_back();
    files.push_back({file, vorm_export::glb_bytes(s, &stats.back()), ""});
  }
  // The writer's refusals of a path already say that nothing was written; its write errors do not.
  if (!vorm_export::write_outputs(files, inputs, error))
    return fail("export-showcase", EXIT_IO,
                error.find("nothing was written") == std::string::npos ? error + "; nothing was written" : error);
  for (size_t i = 0; i < files.size(); ++i)
    std::printf("wrote %s (%zu bytes, %zu triangles, %zu vertices)\n", files[i].path.c_str(), files[i].bytes.size(),
                stats[i].triangles, stats[i].vertices);
  return EXIT_GOOD;
}

}  // namespace vorm_tool
