// A scratch folder for fixture files that tests and benchmarks write; removed with its content.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace testsupport {

struct TempDir {
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "palvento-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a scratch folder");
    path = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // Writes `bytes` exactly as given into the named file of the folder; returns its full name.
  std::string write(const std::string& name, const std::string& bytes) const {
    std::string full = path + "/" + name;
    std::ofstream out(full, std::ios::binary);
    out << bytes;
    if (!out) throw std::runtime_error("cannot write " + full);
    return full;
  }

  std::string path;
};

}  // namespace testsupport
