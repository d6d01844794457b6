// Every data file of the showcase, by its path under the data folder, and the routine that
// writes them all. Each file's bytes depend on nothing but this code.
#pragma once
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>

#include "car_images.h"
#include "car_models.h"

namespace showcase_data {

// Path (with "/") -> bytes.
inline std::map<std::string, std::string> all_files() {
  std::map<std::string, std::string> files;
  for (const Model& m : car_models()) files["modelli/" + m.file] = model_text(m);
  for (const Livery& l : liveries()) {
    files["immagini/" + l.name + ".bmp"] = bmp_bytes(body_image(l));
    // Door-and-window images: 32 bits for the glass's alpha, run-length encoded (large
    // areas of one colour).
    files["immagini/" + l.name + "_2.tga"] = tga_bytes(door_image(l), 32, true);
  }
  files["immagini/ruota01.tga"] = tga_bytes(wheel_image(false), 24, false);
  files["immagini/ruota01B.tga"] = tga_bytes(wheel_image(true), 24, true);
  // Slot 0 is the hover image, slot 1 the one shown at rest.
  files["immagini/Arrow00.tga"] = tga_bytes(arrow_image(true), 32, false);
  files["immagini/Arrow00_2.tga"] = tga_bytes(arrow_image(false), 32, true);
  return files;
}

// Writes every file under `folder`, making modelli/ and immagini/ as needed.
inline void write_all(const std::filesystem::path& folder) {
  for (const auto& [name, bytes] : all_files()) {
    std::filesystem::path path = folder / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
  }
}

}  // namespace showcase_data
