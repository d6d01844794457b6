// glTF 2.0 output of an export scene: binary .glb with everything inside, or .gltf JSON with its
// buffer (.bin) and images (.png) beside it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <palvento/export/output_files.h>
#include <palvento/export/scene.h>

namespace vorm_export {

// The whole .glb file; `stats`, when given, receives what it holds.
std::vector<uint8_t> glb_bytes(const scene& s, export_stats* stats = nullptr);

// The files of PATH (a .gltf): its images and its buffer (STEM.bin) beside it, then PATH itself.
std::vector<output_file> gltf_files(const scene& s, const std::string& path, export_stats* stats = nullptr);

}  // namespace vorm_export
