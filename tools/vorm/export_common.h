// Shared by the export and render subcommands: option reading and the error line.
#pragma once
#include <string>

#include "commands.h"

namespace vorm_tool {

// Options of the form NAME VALUE and one or more plain words, in any order.
struct export_options {
  std::vector<std::string> words;  // the words that are not options
  std::string image, out, size, yaw, pitch, from;
};

// Reads the options `allowed` names (e.g. {"--image", "-o"}); false with `error` set for an
// unknown option or one without its value.
bool read_options(const args& words, const std::vector<std::string>& allowed, export_options& out,
                  std::string& error);

// Writes "vorm: TEXT" on stderr and returns `code`.
int fail(int code, const std::string& text);

// The ending of a file name, lower-cased, with its dot ("" when there is none).
std::string ending_of(const std::string& name);

}  // namespace vorm_tool
