// File access: backslash names mapped to the native separator, existence; data files opened
// only when regular and without waiting, read at offsets up to their real size.
#include <palvento/io/files.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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

int open_regular_file(const std::string& name, uint64_t* size) {
  if (name.empty()) return -1;
  const std::string path = native_path(name);
  // Looked at first, so a device or FIFO is not even opened (opening one can wait or act).
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  // O_NONBLOCK keeps the open from waiting should the name have become a FIFO meanwhile; the
  // descriptor is then checked again.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return -1;
  }
  const int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  if (size) *size = static_cast<uint64_t>(st.st_size);
  return fd;
}

bool open_data_file(const std::string& name, data_file& file) {
  file = {};
  const int fd = open_regular_file(name, &file.size);
  if (fd < 0) return false;
  file.fd = fd;
  file.name = name;
  return true;
}

void close_data_file(data_file& file) {
  if (file.fd >= 0) close(file.fd);
  file.fd = -1;
}

size_t read_data(const data_file& file, uint64_t offset, uint8_t* dst, size_t n) {
  size_t got = 0;
  while (got < n) {
    const ssize_t r = pread(file.fd, dst + got, n - got, static_cast<off_t>(offset + got));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) throw InOutError("Could not read file " + file.name);
    if (r == 0) break;
    got += static_cast<size_t>(r);
  }
  return got;
}

bool data_file_readable(const std::string& name) {
  const int fd = open_regular_file(name, nullptr);
  if (fd < 0) return false;
  close(fd);
  return true;
}

bool read_whole_file(const std::string& name, std::vector<uint8_t>& bytes) {
  data_file file;
  if (!open_data_file(name, file)) return false;
  try {
    bytes.resize(static_cast<size_t>(file.size));
    bytes.resize(read_data(file, 0, bytes.data(), bytes.size()));
  } catch (...) {
    close_data_file(file);
    throw;
  }
  close_data_file(file);
  return true;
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
