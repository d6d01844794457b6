// Keeps docs/architecture.md true: reads the document's "May include" table, then every #include
// of the tree's sources, and fails on an include the table does not allow, on a source file in
// no folder of the table, and on an include of ours that names no file.
//
// Usage: include_check ROOT DOC. Prints each offending line as FILE:LINE: ...; exit status 1
// when there is one, 2 when the table cannot be read.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct rule {
  bool anything = false;             // the cell says "anything"
  std::set<std::string> allowed;     // folders ("toolkit/core/") and libraries ("OpenGL")
};

std::vector<std::string> cells_of(const std::string& line) {
  std::vector<std::string> cells;
  std::string cell;
  std::istringstream in(line.substr(1));
  while (std::getline(in, cell, '|')) cells.push_back(cell);
  if (!cells.empty() && cells.back().find_first_not_of(" \t\r") == std::string::npos) cells.pop_back();
  return cells;
}

std::vector<std::string> quoted(const std::string& cell) {
  std::vector<std::string> out;
  static const std::regex tick("`([^`]+)`");
  for (std::sregex_iterator it(cell.begin(), cell.end(), tick), end; it != end; ++it) out.push_back((*it)[1]);
  return out;
}

// The table whose header has a "May include" column: folder in the first column, the allowed
// folders and libraries (in backquotes) in that column.
std::map<std::string, rule> read_table(const fs::path& doc) {
  std::map<std::string, rule> table;
  std::ifstream in(doc);
  std::string line;
  int column = -1;
  while (std::getline(in, line)) {
    if (line.rfind("|", 0) != 0) {
      if (column >= 0 && !table.empty()) break;  // the table ended
      column = -1;
      continue;
    }
    const std::vector<std::string> cells = cells_of(line);
    if (column < 0) {
      for (size_t i = 0; i < cells.size(); ++i)
        if (cells[i].find("May include") != std::string::npos) column = static_cast<int>(i);
      continue;
    }
    if (line.find("---") != std::string::npos && line.find('`') == std::string::npos) continue;
    if (static_cast<int>(cells.size()) <= column) continue;
    rule r;
    r.anything = cells[column].find("anything") != std::string::npos;
    for (const std::string& q : quoted(cells[column])) r.allowed.insert(q);
    for (const std::string& folder : quoted(cells[0])) table[folder] = r;
  }
  return table;
}

// The deepest row of the table that holds `relative` (a path from the root), or "": a folder
// row ("model/"), or for the including side also a file row ("model/VORM_Model.h").
std::string folder_of(const std::map<std::string, rule>& table, const std::string& relative, bool file_rows) {
  std::string best;
  for (const auto& [folder, r] : table)
    if ((file_rows || folder.back() == '/') && relative.rfind(folder, 0) == 0 && folder.size() > best.size())
      best = folder;
  return best;
}

// The outside library a system include belongs to, or "" for the standard and system headers.
std::string library_of(const std::string& name) {
  static const std::pair<const char*, const char*> PREFIXES[] = {
      {"GL/", "OpenGL"},          {"SDL2/", "SDL2"},       {"SDL.h", "SDL2"},
      {"ft2build.h", "FreeType"}, {"freetype/", "FreeType"}, {"fontconfig/", "fontconfig"},
      {"png.h", "libpng"},        {"gtest/", "GoogleTest"}, {"gmock/", "GoogleTest"},
      {"benchmark/", "Google Benchmark"},
  };
  for (const auto& [prefix, library] : PREFIXES)
    if (name.rfind(prefix, 0) == 0) return library;
  return "";
}

// Where an include of ours lands: <palvento/...> through the include tree's links, "..." next
// to the including file or from one of the table's folders.
fs::path resolve(const fs::path& root, const std::map<std::string, rule>& table, const fs::path& from,
                 const std::string& name, bool angled) {
  std::vector<fs::path> candidates;
  if (angled) {
    const std::string rest = name.substr(std::string("palvento/").size());
    if (rest == "VORM_Model.h") candidates.push_back(root / "model" / rest);
    candidates.push_back(root / "toolkit" / rest);
    candidates.push_back(root / rest);
  } else {
    candidates.push_back(from.parent_path() / name);
    for (const auto& [folder, r] : table)
      if (folder.back() == '/') candidates.push_back(root / folder / name);
    candidates.push_back(root / name);
  }
  for (const fs::path& c : candidates)
    if (fs::is_regular_file(c)) return fs::weakly_canonical(c);
  return {};
}

bool source_file(const fs::path& p) {
  const std::string ext = p.extension().string();
  return ext == ".h" || ext == ".hpp" || ext == ".c" || ext == ".cpp";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: include_check ROOT DOC\n";
    return 2;
  }
  const fs::path root = fs::weakly_canonical(argv[1]);
  const std::map<std::string, rule> table = read_table(argv[2]);
  if (table.empty()) {
    std::cerr << argv[2] << ": no table with a \"May include\" column\n";
    return 2;
  }
  static const std::regex include_line(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  int faults = 0;
  int files = 0, includes = 0;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const std::string base = it->path().filename().string();
    if (it->is_directory() && (base.rfind("build", 0) == 0 || base[0] == '.' || base == "node_modules")) {
      it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file() || !source_file(it->path())) continue;
    const std::string relative = fs::relative(it->path(), root).generic_string();
    const std::string folder = folder_of(table, relative, true);
    if (folder.empty()) {
      std::cout << relative << ": in no folder of the table\n";
      ++faults;
      continue;
    }
    ++files;
    const rule& r = table.at(folder);
    std::ifstream in(it->path());
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      std::smatch m;
      if (!std::regex_search(line, m, include_line)) continue;
      const bool angled = m[1] == "<";
      const std::string name = m[2];
      std::string target;
      if (!angled || name.rfind("palvento/", 0) == 0) {
        const fs::path file = resolve(root, table, it->path(), name, angled);
        if (file.empty()) {
          if (!angled) continue;  // a header of a generated or outside folder
          std::cout << relative << ":" << number << ": " << name << " names no file of ours\n";
          ++faults;
          continue;
        }
        target = folder_of(table, fs::relative(file, root).generic_string(), false);
        // Within its own folder (a file row's own being the folder it stands in).
        if (target.empty() || target == folder || (folder.back() != '/' && folder_of(table, folder, false) == target))
          continue;
      } else {
        target = library_of(name);
        if (target.empty()) continue;
      }
      ++includes;
      if (r.anything || r.allowed.count(target)) continue;
      std::cout << relative << ":" << number << ": " << folder << " may not include " << target << " (" << name
                << ")\n";
      ++faults;
    }
  }
  std::cout << files << " files, " << includes << " includes across folders or of outside libraries, " << faults
            << " against the table\n";
  return faults == 0 ? 0 : 1;
}
