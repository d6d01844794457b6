// Export scenes of .vorm models: one model with its image, placed as the drawer places it.
#pragma once
#include <string>

#include <palvento/export/scene.h>

namespace vorm_export {

// Reads MODEL into slot NUM (0..150) and makes its scene: one root node named after the file,
// with the model's placement and its captured mesh, textured by IMAGE unless IMAGE is empty.
// False with `error` set when the model file or the image cannot be read; a malformed model
// file stops with the loader's fatal error.
bool model_scene(const std::string& model, const std::string& image, int NUM, scene& out, std::string& error);

// Adds IMAGE to the scene (once per name) and returns its index; -1 with `error` set when it
// cannot be read.
int add_image(scene& s, const std::string& image, std::string& error);

}  // namespace vorm_export
