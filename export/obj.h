// Wavefront OBJ output of an export scene: geometry baked into world space (OBJ has no nodes),
// a .mtl beside it with one material per look and image, and the images as PNG.
#pragma once
#include <string>

#include <palvento/export/scene.h>

namespace vorm_export {

// Writes PATH (an .obj), STEM.mtl and STEM_N.png in the same folder. False with `error` naming
// the file that could not be written.
bool write_obj(const scene& s, const std::string& path, std::string& error);

}  // namespace vorm_export
