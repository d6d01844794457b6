// File access: backslash names mapped to the native separator, existence, whole-file reads.
#include <palvento/io/files.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>

#include <palvento/io/filebytes.h>
#include <palvento/core/fatal.h>

namespace Palvento::platform {

std::string native_path(const std::string& name) {
  std::string path = name;
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

bool file_exists(const std::string& name) {
  if (name.empty()) return false;
  struct stat st;
  return stat(native_path(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool file_exists(const char* name) {
  if (!name || !*name) return false;
  // The native name fits on the stack for every name a path can have; a longer one cannot
  // name a file either, but is left to the system to refuse.
  char path[PATH_MAX];
  const size_t n = std::strlen(name);
  if (n >= sizeof path) return file_exists(std::string(name));
  for (size_t i = 0; i <= n; ++i) path[i] = name[i] == '\\' ? '/' : name[i];
  struct stat st;
  return stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

std::FILE* open_file(const std::string& name, const char* mode) {
  const bool read_only = mode[0] == 'r' && std::strchr(mode, '+') == nullptr;
  if (!read_only) return std::fopen(native_path(name).c_str(), mode);
  const int fd = open_regular_file(name, nullptr);
  if (fd < 0) return nullptr;
  std::FILE* f = fdopen(fd, mode);
  if (!f) close(fd);
  return f;
}

bool read_file_bytes(const std::string& name, std::vector<uint8_t>& bytes) {
  try {
    return read_whole_file(name, bytes);
  } catch (const InOutError&) {
    return false;
  }
}

}  // namespace Palvento::platform
