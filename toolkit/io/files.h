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
// The same test without building a string on the heap (a per-frame caller's form).
bool file_exists(const char* name);

// Opens the file (name converted by native_path); nullptr when it cannot be opened. A file
// opened only for reading must be a regular file: anything else is treated as missing and is
// never opened in a way that could wait (see open_regular_file in filebytes.h).
std::FILE* open_file(const std::string& name, const char* mode);

// Reads the whole file into `bytes` (read_whole_file); false when it cannot be opened or read.
bool read_file_bytes(const std::string& name, std::vector<uint8_t>& bytes);

}  // namespace Palvento::platform
