// vorm export-showcase: the showcase's four cars as four .glb scenes, each piece a node placed by
// its drawer's calls, read from the same layout table the drawers use.
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <map>

#include <palvento/export/gltf.h>
#include <palvento/export/model_scene.h>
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

bool car_scene(const CarVariant& v, vorm_export::scene& s, std::string& error) {
  s = {};
  vorm_export::node car;
  car.name = v.name;
  std::map<int, int> mesh_of_slot;
  for (int i = 0; i < v.layout->count; ++i) {
    const PlacedPiece& p = v.layout->pieces[i];
    const int slot = v.base + p.piece;
    if (!mesh_of_slot.count(slot)) {
      const char* model = model_file_of(p.piece);
      if (!Palvento::platform::file_exists(model)) {
        error = std::string("no model file '") + model + "'";
        return false;
      }
      const int image = vorm_export::add_image(s, image_of(p.piece, *v.images), error);
      if (image < 0) return false;
      VORM_Model::LOADMODELVORM(model, slot);
      mesh_of_slot[slot] = vorm_export::add_model_mesh(s, slot, std::filesystem::path(model).stem().string(), image);
      // The file names are the scene's own ("modelli\x.vorm"): the stem keeps the folder.
      std::string& name = s.meshes.back().name;
      name = name.substr(name.find_last_of('\\') + 1);
    }
    const int placement = vorm_export::add_placement_node(s, slot, std::string(p.name) + " model", mesh_of_slot[slot]);
    car.children.push_back(vorm_export::add_step_nodes(s, p.name, steps_of(p), placement));
  }
  s.nodes.push_back(car);
  s.roots.push_back(static_cast<int>(s.nodes.size()) - 1);
  return true;
}

// Writes the four cars as OUT/NAME.glb; the exit code.
int write_cars(const std::filesystem::path& out, const std::string& shown_out) {
  std::string error;
  std::size_t bytes = 0, triangles = 0;
  for (const CarVariant& v : CAR_VARIANTS) {
    vorm_export::scene s;
    try {
      if (!car_scene(v, s, error)) return fail("export-showcase", EXIT_IO, error);
    } catch (const Palvento::FatalError& e) {
      return fail("export-showcase", EXIT_BAD_MODEL, std::string(v.name) + ": " + e.what());
    }
    const std::string file = (out / (std::string(v.name) + ".glb")).string();
    if (!vorm_export::write_file(file, vorm_export::glb_bytes(s)))
      return fail("export-showcase", EXIT_IO, "cannot write '" + file + "'");
    bytes += file_size_of(file);
    triangles += triangles_of(s);
  }
  std::printf("wrote %zu cars in %s (%zu bytes, %zu triangles)\n", std::size(CAR_VARIANTS), shown_out.c_str(), bytes,
              triangles);
  return EXIT_GOOD;
}

}  // namespace

int run_export_showcase(const args& words) {
  options o;
  std::string error;
  if (!read_options(words, {"--from"}, {}, o, error)) return usage_error("export-showcase", error);
  if (o.words.empty()) return usage_error("export-showcase", "no output folder given");
  if (o.words.size() > 1) return usage_error("export-showcase", "one output folder");
  const std::string from = o.value("--from");
  std::error_code ec;
  const std::filesystem::path out = std::filesystem::absolute(o.words[0], ec);
  std::filesystem::create_directories(out, ec);
  if (!std::filesystem::is_directory(out))
    return fail("export-showcase", EXIT_IO, "cannot make the folder '" + o.words[0] + "'");
  // The scene names its files relative to the folder holding modelli and immagini; the
  // working folder is given back when the cars are written.
  const std::filesystem::path was = std::filesystem::current_path(ec);
  if (!from.empty()) {
    std::filesystem::current_path(from, ec);
    if (ec) return fail("export-showcase", EXIT_IO, "cannot enter '" + from + "'");
  }
  const int code = write_cars(out, o.words[0]);
  std::filesystem::current_path(was, ec);
  return code;
}

}  // namespace vorm_tool
