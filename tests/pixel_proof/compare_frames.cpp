// Compares the frames and hit records of two render_frames folders (the system's OpenGL and the
// portable layer): per frame, how many pixels differ and by how much, apart for pixels on an
// edge (a step of more than EDGE levels to a neighbour in either frame: silhouettes and the
// borders of triangles, where rasterisers may differ by a pixel). Exits 1 when a frame is off by
// more than TOLERANCE levels away from edges, or when the hit records differ: in number, order,
// names or positions, or in depth by more than DEPTH_TOLERANCE of the depth range.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int EDGE = 24;
constexpr int TOLERANCE = 4;
constexpr double DEPTH_TOLERANCE = 1e-4;

// The words of a hit line ("x y: [count zmin zmax names...] ..."), brackets dropped.
std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> out;
  std::string w;
  for (char ch : line) {
    if (ch == ' ' || ch == '[' || ch == ']') {
      if (!w.empty()) out.push_back(w);
      w.clear();
      if (ch != ' ') out.push_back(std::string(1, ch));
    } else {
      w += ch;
    }
  }
  if (!w.empty()) out.push_back(w);
  return out;
}

// Compares two hit files; the largest depth difference in `max_depth`, false on any other
// difference.
bool same_hits(const std::string& a, const std::string& b, double& max_depth, size_t& depth_differing) {
  std::istringstream sa(a), sb(b);
  std::string la, lb;
  max_depth = 0;
  depth_differing = 0;
  while (true) {
    const bool ga = static_cast<bool>(std::getline(sa, la)), gb = static_cast<bool>(std::getline(sb, lb));
    if (ga != gb) return false;
    if (!ga) return true;
    if (la == lb) continue;
    const auto wa = words(la), wb = words(lb);
    if (wa.size() != wb.size()) return false;
    bool depth_differs = false;
    int field = -1;  // position inside a record: 0 count, 1 zmin, 2 zmax, then names
    for (size_t i = 0; i < wa.size(); ++i) {
      if (wa[i] == "[") field = -1;
      const bool depth = field == 1 || field == 2;
      if (field >= 0 || wa[i] == "[") ++field;
      if (depth && wa[i] != wb[i]) {
        const double d = std::fabs(std::stod(wa[i]) - std::stod(wb[i])) / 4294967295.0;
        max_depth = std::max(max_depth, d);
        depth_differs = true;
        if (d > DEPTH_TOLERANCE) return false;
      } else if (wa[i] != wb[i]) {
        return false;
      }
    }
    if (depth_differs) ++depth_differing;
  }
}

struct image {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
};

bool read_ppm(const std::string& path, image& im) {
  std::ifstream f(path, std::ios::binary);
  std::string magic;
  int max = 0;
  if (!(f >> magic >> im.width >> im.height >> max) || magic != "P6" || max != 255) return false;
  f.get();
  im.rgb.resize(static_cast<size_t>(im.width) * im.height * 3);
  return static_cast<bool>(f.read(reinterpret_cast<char*>(im.rgb.data()), static_cast<std::streamsize>(im.rgb.size())));
}

int diff(const image& a, const image& b, size_t p) {
  int d = 0;
  for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(a.rgb[p * 3 + c]) - int(b.rgb[p * 3 + c])));
  return d;
}

bool on_edge(const image& im, int x, int y) {
  const size_t p = static_cast<size_t>(y) * im.width + x;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const int nx = x + dx, ny = y + dy;
      if (nx < 0 || ny < 0 || nx >= im.width || ny >= im.height) continue;
      const size_t q = static_cast<size_t>(ny) * im.width + nx;
      for (int c = 0; c < 3; ++c)
        if (std::abs(int(im.rgb[p * 3 + c]) - int(im.rgb[q * 3 + c])) > EDGE) return true;
    }
  return false;
}

std::string read_text(const std::string& path) {
  std::ifstream f(path);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: compare_frames SYSTEM_DIR LAYER_DIR\n");
    return 2;
  }
  const std::string a_dir = argv[1], b_dir = argv[2];
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(a_dir))
    if (e.path().extension() == ".ppm") names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  bool ok = !names.empty();
  std::printf("%-22s %9s %9s %9s %8s %9s %8s\n", "frame", "differ", ">2", ">8", "max", "off-edge", "max-off");
  for (const std::string& name : names) {
    image a, b;
    if (!read_ppm(a_dir + "/" + name, a) || !read_ppm(b_dir + "/" + name, b) || a.width != b.width ||
        a.height != b.height) {
      std::printf("%-22s missing or unreadable in one folder\n", name.c_str());
      ok = false;
      continue;
    }
    size_t differ = 0, over2 = 0, over8 = 0, off_edge = 0;
    int max = 0, max_off = 0;
    for (int y = 0; y < a.height; ++y)
      for (int x = 0; x < a.width; ++x) {
        const size_t p = static_cast<size_t>(y) * a.width + x;
        const int d = diff(a, b, p);
        if (d == 0) continue;
        ++differ;
        if (d > 2) ++over2;
        if (d > 8) ++over8;
        max = std::max(max, d);
        if (!on_edge(a, x, y) && !on_edge(b, x, y)) {
          if (d > TOLERANCE) ++off_edge;
          max_off = std::max(max_off, d);
        }
      }
    std::printf("%-22s %9zu %9zu %9zu %8d %9zu %8d\n", name.c_str(), differ, over2, over8, max, off_edge, max_off);
    if (off_edge > 0) ok = false;
  }
  const std::string ha = read_text(a_dir + "/hits.txt"), hb = read_text(b_dir + "/hits.txt");
  double max_depth = 0;
  size_t depth_lines = 0;
  const bool hits_agree = !ha.empty() && same_hits(ha, hb, max_depth, depth_lines);
  const size_t lines = static_cast<size_t>(std::count(ha.begin(), ha.end(), '\n'));
  if (ha == hb && !ha.empty())
    std::printf("hit records: identical (%zu lines)\n", lines);
  else if (hits_agree)
    std::printf("hit records: same hits, names and order (%zu lines); depths differ on %zu lines, by at most %.2g of "
                "the depth range\n", lines, depth_lines, max_depth);
  else
    std::printf("hit records: DIFFERENT\n");
  if (!hits_agree) ok = false;
  return ok ? 0 : 1;
}
