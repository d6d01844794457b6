// File access: backslash names mapped to the native separator, existence, whole-file reads.
#include "platform/files.h"

#include <sys/stat.h>

namespace Palvento::platform {

// Only the separator changes, so "maps\\a.txt" becomes "maps/a.txt" and a name without backslashes
// comes back as given.
std::string native_path(const std::string& name) {
  std::string path = name;
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

bool file_exists(const std::string& name) {
  // An empty name is refused before stat is called.
  if (name.empty()) return false;
  struct stat st;
  // S_ISREG leaves out directories and other non-regular entries.
  return stat(native_path(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::FILE* open_file(const std::string& name, const char* mode) {
  return std::fopen(native_path(name).c_str(), mode);
}

bool read_file_bytes(const std::string& name, std::vector<uint8_t>& bytes) {
  std::FILE* f = open_file(name, "rb");
  if (!f) return false;
  bytes.clear();
  uint8_t chunk[65536];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
  // fread returns 0 both at the end and on an error, so ferror tells the two apart; after an error
  // `bytes` may hold part of the file.
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

}  // namespace Palvento::platform
