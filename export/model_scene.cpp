// One .vorm model as an export scene: loaded by the model loader, captured from the builder.
#include <palvento/export/model_scene.h>

#include <filesystem>

#include <palvento/model/loader.h>
#include <palvento/io/files.h>

namespace vorm_export {

// Images and image_names stay parallel: both grow together only after a successful read, so a
// name's position is its image's index and a failed read adds nothing.
int add_image(scene& s, const std::string& image, std::string& error) {
  for (size_t i = 0; i < s.image_names.size(); ++i)
    if (s.image_names[i] == image) return static_cast<int>(i);
  rgba_image pixels;
  if (!read_model_image(image, pixels, error)) return -1;
  s.images.push_back(std::move(pixels));
  s.image_names.push_back(image);
  return static_cast<int>(s.images.size()) - 1;
}

bool model_scene(const std::string& model, const std::string& image, int NUM, scene& out, std::string& error) {
  // Cleared first, so nothing from an earlier scene in `out` survives.
  out = {};
  if (!Palvento::platform::file_exists(model)) {
    error = "no model file '" + model + "'";
    return false;
  }
  int image_index = -1;
  if (!image.empty()) {
    image_index = add_image(out, image, error);
    if (image_index < 0) return false;
  }
  // Fills slot NUM, which the mesh and placement below are built from, so it must come first.
  VORM_Model::LOADMODELVORM(model.c_str(), NUM);
  // "models/ship.vorm" gives "ship".
  const std::string name = std::filesystem::path(model).stem().string();
  const int mesh = add_model_mesh(out, NUM, name, image_index);
  out.roots.push_back(add_placement_node(out, NUM, name, mesh));
  return true;
}

}  // namespace vorm_export
