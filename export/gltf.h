// glTF 2.0 output of an export scene: binary .glb with everything inside, or .gltf JSON with its
// buffer (.bin) and images (.png) beside it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <palvento/export/scene.h>

namespace vorm_export {

// The whole .glb file.
std::vector<uint8_t> glb_bytes(const scene& s);

// Writes PATH (a .gltf), its buffer STEM.bin and its images STEM_N.png in the same folder.
// False with `error` naming the file that could not be written.
bool write_gltf(const scene& s, const std::string& path, std::string& error);

}  // namespace vorm_export
