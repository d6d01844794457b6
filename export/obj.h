// Wavefront OBJ output of an export scene: geometry baked into world space (OBJ has no nodes),
// a .mtl beside it with one material per look and image, and the images as PNG.
#pragma once
#include <string>
#include <vector>

#include <palvento/export/output_files.h>
#include <palvento/export/scene.h>

namespace vorm_export {

// The files of PATH (an .obj): its images (STEM_IMAGE.png, and STEM_IMAGE_opacity.png for the
// images of blended and cut-out looks that have an alpha channel) and STEM.mtl beside it, then PATH
// itself; `stats`, when given, receives what it holds.
std::vector<output_file> obj_files(const scene& s, const std::string& path, export_stats* stats = nullptr);

}  // namespace vorm_export
