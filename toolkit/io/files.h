// File access by the names the system writes (backslash separators, 8-bit text), and the
// toolkit's one way of reading data files: only regular files are opened (a FIFO, device, socket
// or directory counts as missing and is never opened in a way that could wait), and a reader
// takes only the bytes it asks for, after checking them against the file's real size.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace Palvento::platform {

// The name as the file system takes it: every backslash becomes '/'.
std::string native_path(const std::string& name);

// True when a regular file of that name exists (a directory does not count).
bool file_exists(const std::string& name);

// Opens the file (name converted by native_path); nullptr when it cannot be opened. A file
// opened only for reading must be a regular file: anything else is treated as missing and is
// never opened in a way that could wait (see open_regular_file).
std::FILE* open_file(const std::string& name, const char* mode);

// A data file open for reading, and its size when it was opened.
struct data_file {
  int fd = -1;
  uint64_t size = 0;
  std::string name;  // as the caller gave it, for messages
};

// Opens NAME (native_path) for reading; false, with nothing open, when it is missing, cannot
// be opened or is not a regular file. Never waits: the name is looked at before it is opened,
// and the opening itself does not block.
bool open_data_file(const std::string& name, data_file& file);

// The descriptor of NAME opened read-only (close-on-exec) under the same rules, or -1; its size
// goes to *size when given. For callers that read through a stream of their own.
int open_regular_file(const std::string& name, uint64_t* size);

// Closes the file (a closed one is left as it is).
void close_data_file(data_file& file);

// Reads up to N bytes at OFFSET into DST; the count that arrived, fewer only where the file
// ends. A read error of the system stops the program with an input/output error naming it.
size_t read_data(const data_file& file, uint64_t offset, uint8_t* dst, size_t n);

// True when NAME is a regular file that can be opened for reading (tested without waiting).
bool data_file_readable(const std::string& name);

// Reads the whole file into `bytes`: the size it has when opened, no more (a file that grows
// meanwhile adds nothing). False when it cannot be opened (see open_data_file). A read error
// stops the program with an input/output error naming the file.
bool read_whole_file(const std::string& name, std::vector<uint8_t>& bytes);

// The same, false instead of the stop when the file cannot be read.
bool read_file_bytes(const std::string& name, std::vector<uint8_t>& bytes);

}  // namespace Palvento::platform
