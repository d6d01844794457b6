// Whole-file reads for the image readers.
#include "platform/filebytes.h"

#include <sys/stat.h>

#include <cstdio>

#include "platform/files.h"
#include "runtime/fatal.h"

namespace Palvento::platform {

bool read_whole_file(const std::string& name, std::vector<uint8_t>& bytes) {
  std::FILE* f = open_file(name, "rb");
  if (!f) return false;
  struct stat st {};
  if (fstat(fileno(f), &st) == 0 && S_ISDIR(st.st_mode)) {
    std::fclose(f);  // a directory is no file to read
    return false;
  }
  bytes.clear();
  if (st.st_size > 0) bytes.reserve(static_cast<size_t>(st.st_size));
  // The size is a hint only: the file is read to its end, however long it turns out to be.
  uint8_t chunk[65536];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
  bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) throw InOutError("Could not read file " + name);
  return true;
}

}  // namespace Palvento::platform
