// Whole-file reads for the image readers, which tell a file that cannot be opened (theirs to
// report) from a read error of the system (a fatal input/output stop).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Palvento::platform {

// Reads the whole file into `bytes`; false when it cannot be opened. A read error stops the
// program with an input/output error naming the file.
bool read_whole_file(const std::string& name, std::vector<uint8_t>& bytes);

}  // namespace Palvento::platform
