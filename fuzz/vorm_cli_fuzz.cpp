// Fuzz target: the vorm tool's command line, its arguments and output paths, run in-process in
// a scratch folder that holds a model, the three image kinds, FIFOs and a link to a device under
// output names, and a folder. The input's lines are the words; the first byte picks the command
// (render and view are left out: they open a window for every run). Words that name anything
// outside the scratch folder (an absolute path, a ".." step) are dropped, so a run can only write
// there; the folder is made afresh for every run.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "commands.h"
#include "fuzz_support.h"

namespace {

namespace fs = std::filesystem;

void write(const fs::path& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

// A model of one box, in the value column.
std::string box_model() {
  std::string m = " [ VORM model: one box\n";
  for (const char* v : {"0.0", "0.0", "0.0", "1.0", "1.0", "1.0", "0", "0", "1", "0", "0", "0.0", "0.0", "1.0", "1.0",
                        "0.0", "0.0", "0.0", "0.0", "0.0", "45.0", "0.0", "1.0", "2.0", "1.0", "0", "0", "0", "0", "0"}) {
    std::string value = v;
    m += " [  " + std::string(14 - value.size(), ' ') + value + "\n";
  }
  return m;
}

// A 2 x 2 24-bit TGA, a 2 x 2 24-bit BMP and a 2 x 2 PCX.
std::string tga() { return std::string("\0\0\2\0\0\0\0\0\0\0\0\0\2\0\2\0\x18\0", 18) + std::string(12, '\x7f'); }
std::string bmp() {
  std::string b = std::string("BM", 2) + std::string(4, '\0') + std::string(4, '\0') + std::string("\x36\0\0\0", 4);
  b += std::string("\x28\0\0\0\2\0\0\0\2\0\0\0\1\0\x18\0", 16) + std::string(24, '\0');
  b += std::string(16, '\x40');
  return b;
}
std::string pcx() {
  std::string p(128, '\0');
  p[0] = 10, p[1] = 5, p[2] = 1, p[3] = 8, p[8] = 1, p[10] = 1, p[65] = 1, p[66] = 2;
  p += std::string("\xC4\x01", 2);
  p += '\x0C' + std::string(768, '\x20');
  return p;
}

fs::path scratch() {
  static const fs::path base = [] {
    const char* tmp = std::getenv("TMPDIR");
    return fs::path(tmp && *tmp ? tmp : "/tmp") / ("vorm_cli_fuzz_" + std::to_string(getpid()));
  }();
  return base;
}

void make_scratch() {
  const fs::path d = scratch();
  std::error_code ignored;
  fs::remove_all(d, ignored);
  fs::create_directories(d / "folder.glb");
  write(d / "model.vorm", box_model());
  write(d / "image.tga", tga());
  write(d / "image.bmp", bmp());
  write(d / "image.pcx", pcx());
  for (const char* fifo : {"fifo.glb", "fifo.gltf", "fifo.obj", "fifo.png", "fifo.vorm"})
    mkfifo((d / fifo).c_str(), 0600);
  fs::create_symlink("/dev/null", d / "null.glb", ignored);
  fs::create_symlink("/dev/zero", d / "zero.vorm", ignored);
}

// False for a word that could reach outside the scratch folder (the file layer reads a
// backslash as a slash), or that names the standard input, which a run would wait on.
bool stays_inside(std::string w) {
  if (w == "-") return false;
  for (char& ch : w)
    if (ch == '\\') ch = '/';
  if (w.empty()) return true;
  if (w[0] == '/' || w[0] == '~') return false;
  for (const auto& part : fs::path(w))
    if (part == "..") return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  fuzzsupport::quiet_message_boxes();
  std::vector<const vorm_tool::command*> commands;
  for (const auto& c : vorm_tool::all_commands())
    if (std::string(c.name) != "render" && std::string(c.name) != "view") commands.push_back(&c);
  const vorm_tool::command& c = *commands[data[0] % commands.size()];

  vorm_tool::args words;
  std::string word;
  for (size_t i = 1; i < size && words.size() < 16; ++i) {
    if (data[i] == '\n') {
      words.push_back(word);
      word.clear();
    } else if (word.size() < 256) {
      word += static_cast<char>(data[i]);
    }
  }
  if (!word.empty() && words.size() < 16) words.push_back(word);
  for (const std::string& w : words)
    if (!stays_inside(w)) return 0;

  static const fs::path home = fs::current_path();
  make_scratch();
  fs::current_path(scratch());
  fuzzsupport::handled([&] { c.run(words); });
  fs::current_path(home);
  return 0;
}
