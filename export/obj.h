// Wavefront OBJ output of an export scene: geometry baked into world space (OBJ has no nodes),
// a .mtl beside it with one material per look and image, and the images as PNG.
#pragma once
#include <string>
#include <vector>

#include <palvento/export/output_files.h>
#include <palvento/export/scene.h>

namespace vorm_export {

// The files of PATH (an .obj): its images and STEM.mtl beside it, then PATH itself.
std::vector<output_file> obj_files(const scene& s, const std::string& path);

}  // namespace vorm_export
