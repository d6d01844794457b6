// Option reading and errors shared by the export and render subcommands.
#include "export_common.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

namespace vorm_tool {

// Walks the words once, left to right. A word longer than one character that starts with '-' is an
// option: it must be among `allowed`, and the word after it becomes its value. Every other word, a
// lone "-" included, goes to `words` in order. A repeated option keeps its last value.
bool read_options(const args& words, const std::vector<std::string>& allowed, export_options& out,
                  std::string& error) {
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    if (w.size() > 1 && w[0] == '-') {
      if (std::find(allowed.begin(), allowed.end(), w) == allowed.end()) {
        error = "unknown option '" + w + "'";
        return false;
      }
      // An option as the last word has no value to take, so reading stops here with `error` set.
      if (i + 1 >= words.size()) {
        error = "option '" + w + "' needs a value";
        return false;
      }
      // The value is consumed by advancing `i`, so it is never seen as an option or a plain word.
      // For example, "-o -x" sets `out` to "-x".
      const std::string& v = words[++i];
      if (w == "--image") out.image = v;
      else if (w == "-o") out.out = v;
      else if (w == "--size") out.size = v;
      else if (w == "--yaw") out.yaw = v;
      else if (w == "--pitch") out.pitch = v;
      else if (w == "--from") out.from = v;
    } else {
      out.words.push_back(w);
    }
  }
  return true;
}

int fail(int code, const std::string& text) {
  std::fprintf(stderr, "vorm: %s\n", text.c_str());
  return code;
}

// Only the last dot counts, and case is folded: "car.GLB" gives ".glb", "a.tar.gz" gives ".gz",
// and "readme" gives "".
std::string ending_of(const std::string& name) {
  std::string e = std::filesystem::path(name).extension().string();
  for (char& c : e) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return e;
}

}  // namespace vorm_tool
