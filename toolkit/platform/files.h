// File access by the names the system writes (backslash separators, 8-bit text).
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace Palvento::platform {

// The name as the file system takes it: every backslash becomes '/'.
std::string native_path(const std::string& name);

// True when a regular file of that name exists (a directory does not count).
bool file_exists(const std::string& name);

// Opens the file (name converted by native_path); nullptr when it cannot be opened.
std::FILE* open_file(const std::string& name, const char* mode);

// Reads the whole file into `bytes`; false when it cannot be opened or read.
bool read_file_bytes(const std::string& name, std::vector<uint8_t>& bytes);

}  // namespace Palvento::platform
