// The one writer of output files: a set of files written whole or not at all, and the checks an
// output path must pass (a regular file or absent, and none of the command's inputs).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace vorm_export {

// One file of a set: where it goes, its bytes, and how messages name it ("" names it by its
// path in quotes; a file derived from the one the user named says so, e.g.
// "'out/car.gltf' (its buffer car.bin)").
struct output_file {
  std::string path;
  std::vector<uint8_t> bytes;
  std::string shown;
};

// The name messages use for a file of a set.
std::string shown_name(const output_file& file);

// False with `error` set when PATH exists and is not a regular file (a folder, a FIFO, a device
// or a socket: writing would hang, reach a device or fail), is a link to nothing, or is the same
// file as one of INPUTS. `shown` is how the message names PATH.
bool check_output(const std::string& path, const std::string& shown, const std::vector<std::string>& inputs,
                  std::string& error);

// Writes the set: each file under a temporary name in its target's folder (missing folders are
// made), flushed to the disk, then all renamed into place. On any failure nothing new remains
// (temporary files and the folders made are removed) and every previous file is as it was;
// `error` then carries the file's name and the system's reason ("No space left on device").
// Every path is checked first as check_output does.
bool write_outputs(const std::vector<output_file>& files, const std::vector<std::string>& inputs, std::string& error);

// Convenience for one file named by its path.
bool write_output(const std::string& path, const std::vector<uint8_t>& bytes, const std::vector<std::string>& inputs,
                  std::string& error);

}  // namespace vorm_export
