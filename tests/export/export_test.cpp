// vorm export, export-showcase and render, checked with outside readers: the Khronos glTF
// validator (0 errors), assimp (reads the OBJ and glTF, node tree, world positions), bounds
// worked out by hand, and the picture drawn.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <palvento/export/images.h>
#include "fixtures/image_files.h"
#include "support/message_boxes.h"
#include "support/temp_files.h"

#include "commands.h"

namespace vorm_tool {
int run_export(const args& words);
int run_export_showcase(const args& words);
int run_render(const args& words);
}  // namespace vorm_tool

using namespace testsupport;
using fixtures::rgb;
using fixtures::write_bmp24;
using vorm_tool::args;

namespace {

// ---- fixtures written by the tests ----------------------------------------------------------

// One element's values in file order.
using element = std::vector<double>;
// The elements of the eight kinds, in kind order.
using kinds = std::array<std::vector<element>, 8>;

std::string vorm_text(const std::array<double, 6>& placement, const kinds& k) {
  std::ostringstream out;
  out << " [  model written by the test\n";
  auto line = [&](double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    out << " [  " << buf << "\n";
  };
  for (double v : placement) line(v);
  for (const auto& kind : k) {
    line(static_cast<double>(kind.size()));
    for (const element& e : kind)
      for (double v : e) line(v);
  }
  return out.str();
}

// A box at (1, 2, 3) turned 90 degrees about y with half-extents 1, 2, 3 and a sphere of radius
// 1.5 at (0, -5, 0) whose 8 segments put vertices on the axes; placed at (10, 0, 0), scale 2.
std::string bounds_model() {
  kinds k;
  k[2] = {{0, 0, 0, 0, 1, 1, 0, 1, 2, 3, 0, 90, 0, 1, 2, 3}};
  k[6] = {{0, 0, 0, 0, 1, 1, 0, 0, -5, 0, 0, 0, 0, 1, 1, 1, 1.5, 8}};
  return vorm_text({10, 0, 0, 2, 2, 2}, k);
}
// By hand: box x -2..4, y 0..4, z 2..4; sphere x -1.5..1.5, y -6.5..-3.5, z -1.5..1.5; both
// scaled by 2 and moved by 10 along x.
constexpr double BOUNDS_LO[3] = {6, -13, -3};
constexpr double BOUNDS_HI[3] = {18, 8, 8};

// One element of every kind, with every switch on somewhere: a two-sided triangle, a blended
// quad, a cut-out box, a joint tube and a disc with back sides, a frustum, a two-sided cap, a
// sphere and a torus, with texture transforms.
std::string every_kind_model() {
  kinds k;
  k[0] = {{0, 0, 1, 0.1, 0.2, 2, 1, 1, 15, 0, 0, 0, 0, 0, 0, 1, 2, 0, 2, 0, 0, 0, 0, 10}};
  k[1] = {{1, 0, 0, 0, 0, 2, 2, 0, 3, 0, 0, -1, 1, 0, 1, 1, 0, -1, -1, 0, 1, -1, 0, 0, 30, 0}};
  k[2] = {{0, 1, 0, 0, 1, 1, 45, -3, 0, 0, 10, 20, 30, 1, 0.5, 2}};
  k[3] = {{0, 0, 1, 0, 0, 1, 1, 0, 0, 3, 0, 0, 0, 0, 1, 1, 1, 12, 1, 0, 0, 1, 0.5, -0.5, 2}};
  k[4] = {{0, 0, 1, 1, 0, 0, 1, 1, 0, 3, 3, 0, 0, 0, 0, 1, 1, 1, 12, 0, 0, 1, 1, 2, 2, 0},
          {0, 0, 0, 0, 0, 0, 1, 1, 0, -3, 3, 0, 0, 0, 0, 1, 1, 1, 12, 0, 0, 1, 1, 2, 2, 3}};
  k[5] = {{0, 0, 1, 0, 0, 1, 1, 0, 0, 6, 0, 0, 0, 0, 1, 1, 1, 2, 12, 1, 4, 0, 0}};
  k[6] = {{0, 0, 0, 0, 1, 1, 0, 0, -4, 0, 0, 0, 0, 1, 2, 1, 1, 10}};
  k[7] = {{0, 0, 0, 0, 0.5, 0.5, 0, 0, 0, -6, 90, 0, 0, 1, 1, 1, 0.5, 2, 8, 12}};
  return vorm_text({0, 1, 0, 1, 1, 1}, k);
}

// Elements at the edges of their domains: an apex coordinate of 1 / 0, a triangle with no area,
// a flat box, a mirrored box, a sphere too coarse to be more than a point, a torus with no sides,
// a frustum narrowing to a point, a placement scale that does not count (negative).
std::string odd_model() {
  kinds k;
  k[0] = {{0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0},
          {0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 2, 0, 0, 0, 0, 0}};
  k[2] = {{0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1},
          {0, 0, 0, 0, 1, 1, 0, 3, 0, 0, 0, 0, 0, -1, 1, 2}};
  k[4] = {{0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 8, 0, 0, 0, 0, 2, 2, 3}};
  k[6] = {{0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 3}};
  k[7] = {{0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 0, 4}};
  return vorm_text({0, 0, 0, -1, 2, 2}, k);
}

// A 2 x 2 true-colour TGA (type 2, origin bottom left), 24 or 32 bits.
std::string tga_bytes(int bits) {
  fixtures::Bytes body;
  for (int i = 0; i < 4; ++i) {
    body.insert(body.end(), {uint8_t(40 * i), 200, uint8_t(255 - 40 * i)});
    if (bits == 32) body.push_back(i % 2 ? 255 : 0);
  }
  return fixtures::text_of(fixtures::tga(2, 2, 2, uint8_t(bits), body));
}

// A 4 x 2 PCX of 8-bit palette indices, every index a literal byte below 0xC0.
std::string pcx_bytes() {
  return fixtures::text_of(fixtures::pcx(4, 2, {0, 1, 2, 3, 4, 5, 6, 7}, [](int i) {
    return std::array<uint8_t, 3>{uint8_t(i * 30), uint8_t(255 - i * 30), 100};
  }));
}

// ---- outside tools --------------------------------------------------------------------------

struct ran {
  int status;
  std::string output;
};

ran run(const std::string& command) {
  ran r{-1, ""};
  std::FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
  const int status = pclose(p);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

std::string shell_word(const std::string& s) { return "'" + s + "'"; }

// The validator's report of one file; fails the test unless it ran.
std::string validate(const std::string& file) {
  const ran r = run(std::string("node ") + shell_word(VALIDATE_GLTF) + " " + shell_word(file));
  EXPECT_NE(r.status, 2) << "the validator did not run (scripts/setup.sh installs it):\n" << r.output;
  EXPECT_EQ(r.status, 0) << file << ":\n" << r.output;
  return r.output;
}

int json_count(const std::string& report, const std::string& key) {
  const size_t at = report.find("\"" + key + "\":");
  if (at == std::string::npos) return -1;
  return std::atoi(report.c_str() + at + key.size() + 3);
}

// The validator has nothing to say: no error, warning, information or hint (but the one
// information `npot_image` allows: an image whose sides are not powers of two, which is the
// image's own matter).
void expect_clean(const std::string& report, const std::string& what, bool npot_image = false) {
  for (const char* count : {"numErrors", "numWarnings", "numInfos", "numHints"}) {
    EXPECT_EQ(json_count(report, count), npot_image && std::string(count) == "numInfos" ? 1 : 0)
        << what << ": " << count << "\n" << report;
  }
  if (npot_image) {
    EXPECT_NE(report.find("\"IMAGE_NPOT_DIMENSIONS\""), std::string::npos) << what;
  }
}

// Vertices of each object or group of an OBJ file, in file order: name and world positions.
struct obj_group {
  std::string name;
  std::vector<std::array<double, 3>> points;
};
std::vector<obj_group> obj_groups(const std::string& file) {
  std::vector<std::array<double, 3>> v;
  std::vector<obj_group> out;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream l(line);
    std::string tag;
    l >> tag;
    if (tag == "v") {
      std::array<double, 3> p{};
      l >> p[0] >> p[1] >> p[2];
      v.push_back(p);
    } else if (tag == "g" || tag == "o") {
      out.push_back({line.substr(2), {}});
    } else if (tag == "f") {
      if (out.empty()) out.push_back({"", {}});
      std::string corner;
      while (l >> corner) out.back().points.push_back(v.at(std::stol(corner) - 1));
    }
  }
  return out;
}

struct box {
  double lo[3] = {INFINITY, INFINITY, INFINITY}, hi[3] = {-INFINITY, -INFINITY, -INFINITY};
  void add(const std::array<double, 3>& p) {
    for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], p[k]), hi[k] = std::max(hi[k], p[k]);
  }
};

// World positions of a file as assimp reads it, by group, through its own OBJ writer.
std::vector<obj_group> read_back(const std::string& file, const std::string& scratch) {
  const std::string obj = scratch + "/assimp-read-back.obj";
  const ran r = run("assimp export " + shell_word(file) + " " + shell_word(obj));
  EXPECT_EQ(r.status, 0) << "assimp cannot read " << file << ":\n" << r.output;
  return obj_groups(obj);
}

box bounds_of(const std::vector<obj_group>& groups) {
  box b;
  for (const auto& g : groups)
    for (const auto& p : g.points) b.add(p);
  return b;
}

void expect_box(const box& b, const double* lo, const double* hi, double tolerance, const std::string& what) {
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(b.lo[k], lo[k], tolerance) << what << " axis " << k;
    EXPECT_NEAR(b.hi[k], hi[k], tolerance) << what << " axis " << k;
  }
}

std::string source_dir() { return SOURCE_DIR; }

// ---- export ---------------------------------------------------------------------------------

TEST(vorm_export, BoundsAreTheOnesWorkedOutByHandInEveryFormat) {
  TempDir dir;
  const std::string model = dir.write("bounds.vorm", bounds_model());
  for (const char* ending : {".glb", ".gltf", ".obj"}) {
    const std::string out = dir.path + "/bounds" + ending;
    ASSERT_EQ(vorm_tool::run_export({model, "-o", out}), 0) << ending;
    expect_box(bounds_of(read_back(out, dir.path)), BOUNDS_LO, BOUNDS_HI, 1e-4, ending);
  }
}

TEST(vorm_export, ValidatorFindsNoErrorInEveryKindWithEachImageFormat) {
  TempDir dir;
  const std::string model = dir.write("kinds.vorm", every_kind_model());
  const std::string bmp = dir.path + "/skin.bmp";
  ASSERT_TRUE(write_bmp24(bmp, 3, 5, [](int x, int y) { return rgb{uint8_t(x * 80), uint8_t(y * 50), 7}; }));
  const std::string images[] = {bmp, dir.write("skin24.tga", tga_bytes(24)), dir.write("skin32.tga", tga_bytes(32)),
                                dir.write("skin.pcx", pcx_bytes()), ""};
  for (const std::string& image : images) {
    for (const char* ending : {".glb", ".gltf"}) {
      const std::string out = dir.path + "/kinds" + ending;
      args words = {model, "-o", out};
      if (!image.empty()) words.insert(words.end(), {"--image", image});
      ASSERT_EQ(vorm_tool::run_export(words), 0) << image << ending;
      const std::string report = validate(out);
      expect_clean(report, image + ending, image == bmp);
      // The texture travels with the file: inside a .glb, beside a .gltf.
      if (image.empty()) {
        EXPECT_EQ(report.find("\"image/png\""), std::string::npos);
      } else if (std::string(ending) == ".glb") {
        EXPECT_NE(report.find("\"storage\": \"buffer-view\""), std::string::npos) << report;
      } else {
        EXPECT_NE(report.find("\"storage\": \"external\""), std::string::npos) << report;
        // Named after the image's file: skin.bmp gives kinds_skin_bmp.png.
        std::string label = std::filesystem::path(image).filename().string();
        label[label.find('.')] = '_';
        EXPECT_TRUE(std::filesystem::exists(dir.path + "/kinds_" + label + ".png")) << label;
      }
      // Blended, cut-out, two-sided and opaque looks are four materials.
      EXPECT_NE(report.find("\"materialCount\": 4"), std::string::npos) << image << ending << report;
    }
  }
}

TEST(vorm_export, EmptyAndOddModelsStillValidate) {
  TempDir dir;
  const std::string cases[][2] = {{"empty", vorm_text({1, 2, 3, 1, 1, 1}, kinds{})}, {"odd", odd_model()}};
  for (const auto& [name, text] : cases) {
    const std::string model = dir.write(name + ".vorm", text);
    for (const char* ending : {".glb", ".gltf", ".obj"}) {
      const std::string out = dir.path + "/" + name + ending;
      ASSERT_EQ(vorm_tool::run_export({model, "-o", out}), 0) << name << ending;
      if (std::string(ending) != ".obj") {
        EXPECT_EQ(json_count(validate(out), "numErrors"), 0) << name << ending;
      }
    }
  }
  // The mirrored box reaches x = 4 and y = -1, the frustum's tip y = 3: the negative placement
  // scale is dropped, as drawn, instead of mirroring or doubling the model.
  const box b = bounds_of(read_back(dir.path + "/odd.glb", dir.path));
  EXPECT_NEAR(b.hi[0], 4, 1e-4);
  EXPECT_NEAR(b.lo[1], -1, 1e-4);
  EXPECT_NEAR(b.hi[1], 3, 1e-4);
}

TEST(vorm_export, ObjIsReadByAssimpWithItsMaterialsAndBothSidesOfTwoSidedFaces) {
  TempDir dir;
  const std::string model = dir.write("kinds.vorm", every_kind_model());
  const std::string image = dir.write("skin.tga", tga_bytes(32));
  const std::string obj = dir.path + "/kinds.obj";
  const std::string glb = dir.path + "/kinds.glb";
  ASSERT_EQ(vorm_tool::run_export({model, "--image", image, "-o", obj}), 0);
  ASSERT_EQ(vorm_tool::run_export({model, "--image", image, "-o", glb}), 0);
  const ran info = run("assimp info " + shell_word(obj));
  ASSERT_EQ(info.status, 0) << info.output;
  EXPECT_NE(info.output.find("kinds_skin_tga.png"), std::string::npos) << info.output;
  EXPECT_TRUE(std::filesystem::exists(dir.path + "/kinds.mtl"));
  // The same corners as the .glb; the OBJ adds the far side of the two-sided cap.
  const auto from_obj = read_back(obj, dir.path);
  const auto from_glb = read_back(glb, dir.path);
  size_t obj_corners = 0, glb_corners = 0;
  for (const auto& g : from_obj) obj_corners += g.points.size();
  for (const auto& g : from_glb) glb_corners += g.points.size();
  EXPECT_GT(obj_corners, glb_corners);
  const box a = bounds_of(from_obj), b = bounds_of(from_glb);
  expect_box(a, b.lo, b.hi, 1e-4, "obj against glb");
}

// ---- shared vertices, names, opacity ----------------------------------------------------------

// assimp's vertex count of a file read as it is and after its own joining of identical vertices.
std::pair<int, int> assimp_vertices(const std::string& file) {
  auto count = [&](const std::string& flags) {
    const ran r = run("assimp info " + shell_word(file) + flags);
    EXPECT_EQ(r.status, 0) << r.output;
    const size_t at = r.output.find("\nVertices:");
    return at == std::string::npos ? -1 : std::atoi(r.output.c_str() + at + 10);
  };
  return {count(" -r"), count("")};
}

TEST(vorm_export, VerticesAreSharedWhereverTheyAgree) {
  TempDir dir;
  const std::string src = source_dir();
  const std::string kinds = dir.write("kinds.vorm", every_kind_model());
  const std::string skin = dir.write("skin.tga", tga_bytes(32));
  const std::vector<args> cases = {{kinds, "--image", skin},
                                   {src + "/modelli/ruota00.vorm", "--image", src + "/immagini/ruota01.tga"},
                                   {src + "/modelli/mini00.vorm", "--image", src + "/immagini/mini00.bmp"}};
  for (args words : cases) {
    const std::string out = dir.path + "/shared.glb";
    words.insert(words.end(), {"-o", out});
    testing::internal::CaptureStdout();
    ASSERT_EQ(vorm_tool::run_export(words), 0) << words[0];
    const std::string said = testing::internal::GetCapturedStdout();
    const auto [raw, joined] = assimp_vertices(out);
    // Nothing is left for assimp to join, and the summary says the file's own count.
    EXPECT_EQ(raw, joined) << words[0];
    EXPECT_NE(said.find(", " + std::to_string(raw) + " vertices)"), std::string::npos) << said;
    const ran info = run("assimp info " + shell_word(out) + " -r");
    const int faces = std::atoi(info.output.c_str() + info.output.find("\nFaces:") + 7);
    // Three corners a triangle before: shared, a smooth surface has about half a vertex each.
    EXPECT_LT(raw, faces * 3 / 2) << words[0];
  }
  ASSERT_EQ(vorm_tool::run_export_showcase({dir.path + "/cars", "--from", src}), 0);
  for (const char* car : {"mini00", "mini00B"}) {
    const auto [raw, joined] = assimp_vertices(dir.path + "/cars/" + car + ".glb");
    EXPECT_EQ(raw, joined) << car;
  }
}

// Each edge of the OBJ's faces (a pair of v numbers) with the number of faces using it.
std::map<std::pair<long, long>, int> obj_edges(const std::string& file) {
  std::map<std::pair<long, long>, int> edges;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("f ", 0) != 0) continue;
    std::istringstream l(line.substr(2));
    std::vector<long> v;
    std::string corner;
    while (l >> corner) v.push_back(std::stol(corner));
    for (size_t k = 0; k < v.size(); ++k) {
      const long a = v[k], b = v[(k + 1) % v.size()];
      ++edges[{std::min(a, b), std::max(a, b)}];
    }
  }
  return edges;
}

TEST(vorm_export, AnObjTorusIsOneClosedSurface) {
  TempDir dir;
  kinds k;
  k[7] = {{0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0.5, 2, 8, 12}};
  const std::string model = dir.write("ring.vorm", vorm_text({0, 0, 0, 1, 1, 1}, k));
  const std::string out = dir.path + "/ring.obj";
  ASSERT_EQ(vorm_tool::run_export({model, "-o", out}), 0);
  // Every edge between exactly two faces: no seam splits the surface, nothing is loose.
  const auto edges = obj_edges(out);
  ASSERT_FALSE(edges.empty());
  for (const auto& [edge, faces] : edges) ASSERT_EQ(faces, 2) << edge.first << "-" << edge.second;
  // Each position once.
  std::ifstream in(out);
  std::set<std::string> positions;
  int v_lines = 0;
  for (std::string line; std::getline(in, line);)
    if (line.rfind("v ", 0) == 0) ++v_lines, positions.insert(line);
  EXPECT_EQ(static_cast<size_t>(v_lines), positions.size());
  EXPECT_EQ(v_lines, 8 * 12);
}

std::string file_text(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Four quads drawn blended, blended and cut out, cut out, and plain.
std::string four_looks_model() {
  kinds k;
  for (int look = 0; look < 4; ++look) {
    const double blend = look < 2, sprite = look == 1 || look == 2, x = 3.0 * look;
    k[1].push_back({blend, sprite, 0, 0, 0, 2, 2, 0, x, 0, 0, -1, 1, 0, 1, 1, 0, -1, -1, 0, 1, -1, 0, 0, 0, 0});
  }
  return vorm_text({0, 0, 0, 1, 1, 1}, k);
}

TEST(vorm_export, NamesComeFromTheSourceFilesAndLooks) {
  TempDir dir;
  const std::string image = dir.write("skin32.tga", tga_bytes(32));
  const struct {
    std::string file, node;  // the model file's name, its node's name in the scene (UTF-8)
  } cases[] = {{"looks.vorm", "looks"},
               {"voiture\x80.vorm", "voiture\xe2\x82\xac"},     // Windows-1252: the euro sign
               {"carr\xc3\xa9.vorm", "carr\xc3\xa9"}};          // already UTF-8: kept
  for (const auto& c : cases) {
    const std::string model = dir.write(c.file, four_looks_model());
    const std::string out = dir.path + "/looks.gltf";
    ASSERT_EQ(vorm_tool::run_export({model, "--image", image, "-o", out}), 0) << c.file;
    const std::string json = file_text(out);
    EXPECT_NE(json.find("\"nodes\":[{\"name\":\"" + c.node + "\""), std::string::npos) << json;
    // A blended cut-out is blended: three materials, named after the image and the look.
    for (const char* name : {"skin32_tga_blended", "skin32_tga_cut-out", "skin32_tga_opaque"})
      EXPECT_NE(json.find("{\"name\":\"" + std::string(name) + "\""), std::string::npos) << name << "\n" << json;
    expect_clean(validate(out), c.file);
    EXPECT_NE(validate(out).find("\"materialCount\": 3"), std::string::npos);
    EXPECT_NE(json.find("\"images\":[{\"name\":\"skin32.tga\",\"uri\":\"looks_skin32_tga.png\"}"), std::string::npos) << json;
  }
}

// A PNG's pixels in the given libpng format, top row first; empty when it does not decode.
std::vector<uint8_t> png_pixels(const std::string& file, uint32_t format, png_image& image) {
  image = {};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return {};
  image.format = format;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
  return pixels;
}

TEST(vorm_export, ObjOpacityIsAGreyscaleMapOfTheImagesAlpha) {
  TempDir dir;
  const std::string model = dir.write("looks.vorm", four_looks_model());
  const std::string tga = dir.write("skin32.tga", tga_bytes(32));
  ASSERT_EQ(vorm_tool::run_export({model, "--image", tga, "-o", dir.path + "/looks.obj"}), 0);
  const std::string mtl = file_text(dir.path + "/looks.mtl");
  // The blended and the cut-out material read the opacity map; the colour map is another file.
  size_t uses = 0;
  for (size_t at = mtl.find("map_d looks_skin32_tga_opacity.png\n"); at != std::string::npos; at = mtl.find("map_d", at + 1))
    ++uses;
  EXPECT_EQ(uses, 2u) << mtl;
  EXPECT_NE(mtl.find("map_Kd looks_skin32_tga.png\n"), std::string::npos) << mtl;
  EXPECT_NE(mtl.find("\n# cut-out: a texel is drawn where its opacity is greater than 0.4"), std::string::npos) << mtl;
  png_image colour, opacity;
  const std::vector<uint8_t> rgba = png_pixels(dir.path + "/looks_skin32_tga.png", PNG_FORMAT_RGBA, colour);
  const std::vector<uint8_t> grey = png_pixels(dir.path + "/looks_skin32_tga_opacity.png", PNG_FORMAT_GRAY, opacity);
  ASSERT_EQ(grey.size(), 4u);
  ASSERT_EQ(rgba.size(), 16u);
  // The colour type in the header (byte 25): 0, greyscale.
  EXPECT_EQ(file_text(dir.path + "/looks_skin32_tga_opacity.png").at(25), 0) << "the opacity map is not greyscale";
  // The TGA's alpha is 0, 255 across each row; the map holds it as its grey, and the colour
  // image keeps the same alpha beside its colours.
  EXPECT_EQ(grey, (std::vector<uint8_t>{0, 255, 0, 255}));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(rgba[i * 4 + 3], grey[i]) << i;
  // An image without alpha has no opacity to give: no map, and the material file says why.
  const std::string bmp = dir.path + "/plain.bmp";
  ASSERT_TRUE(write_bmp24(bmp, 2, 2, [](int, int) { return rgb{200, 10, 10}; }));
  ASSERT_EQ(vorm_tool::run_export({model, "--image", bmp, "-o", dir.path + "/plain.obj"}), 0);
  const std::string plain = file_text(dir.path + "/plain.mtl");
  EXPECT_EQ(plain.find("map_d"), std::string::npos) << plain;
  EXPECT_NE(plain.find("# its image has no opacity of its own"), std::string::npos) << plain;
  EXPECT_FALSE(std::filesystem::exists(dir.path + "/plain_plain_bmp_opacity.png"));
}

// three.js reads an OBJ's materials as its MTL loader does: a cut-out or blended material keeps the
// colour image as its colour map, and takes its opacity from the green channel of its alphaMap,
// which must then be the image's alpha (with the colour image there, red and blue parts turned
// transparent).
TEST(vorm_export, ThreeJsReadsTheCutOutsColoursAndOpacityApart) {
  TempDir dir;
  const std::string model = dir.write("looks.vorm", four_looks_model());
  const std::string tga = dir.write("skin32.tga", tga_bytes(32));
  ASSERT_EQ(vorm_tool::run_export({model, "--image", tga, "-o", dir.path + "/looks.obj"}), 0);
  const ran three = run("node " + shell_word(THREE_MTL) + " " + shell_word(dir.path + "/looks.mtl"));
  ASSERT_EQ(three.status, 0) << "three.js did not run (scripts/setup.sh installs it):\n" << three.output;
  png_image image;
  const std::vector<uint8_t> colour = png_pixels(dir.path + "/looks_skin32_tga.png", PNG_FORMAT_RGBA, image);
  ASSERT_EQ(colour.size(), 16u);
  for (const char* name : {"skin32_tga_cut-out", "skin32_tga_blended"}) {
    const std::string entry = "\"" + std::string(name) + "\":{\"map\":\"looks_skin32_tga.png\",\"alphaMap\":\"";
    const size_t at = three.output.find(entry);
    ASSERT_NE(at, std::string::npos) << name << "\n" << three.output;
    const size_t from = at + entry.size();
    const std::string alpha_map = three.output.substr(from, three.output.find('"', from) - from);
    EXPECT_NE(alpha_map, "looks_skin32_tga.png");
    const std::vector<uint8_t> rgb = png_pixels(dir.path + "/" + alpha_map, PNG_FORMAT_RGB, image);
    ASSERT_EQ(rgb.size(), 12u) << alpha_map;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(rgb[i * 3 + 1], colour[i * 4 + 3]) << name << " texel " << i;
  }
  EXPECT_NE(three.output.find("\"skin32_tga_opaque\":{\"map\":\"looks_skin32_tga.png\",\"alphaMap\":null,\"transparent\":false}"),
            std::string::npos)
      << three.output;
}

struct failing_case {
  std::vector<std::string> words;  // MODEL is replaced by a valid model file
  int code;
  std::string says;
};

TEST(vorm_export, ErrorsAreOneLineAndAnExitCode) {
  TempDir dir;
  const std::string model = dir.write("box.vorm", bounds_model());
  const std::string bad = dir.write("bad.vorm", " [ header\n [  1,5\n");
  const std::string out = dir.path + "/x.glb";
  const std::string under_a_file = model + "/x.glb";
  // A model file's name may end in anything, so an output can be the model itself.
  const std::string same = dir.write("same.glb", bounds_model());
  const std::string fifo = dir.path + "/fifo.glb";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string folder = dir.path + "/folder.gltf", device = dir.path + "/device.obj";
  std::filesystem::create_directory(folder);
  ASSERT_EQ(symlink("/dev/null", device.c_str()), 0);
  const failing_case cases[] = {
      {{"MODEL"}, 1, "vorm export: no output file given (-o OUT) (vorm help export)"},
      {{"-o", out}, 1, "vorm export: no model given"},
      {{"MODEL", "-o", dir.path + "/x.fbx"}, 1, "does not end in .glb, .gltf or .obj"},
      {{"MODEL", "-o", out, "--colour", "red"}, 1, "unknown option '--colour'"},
      {{"MODEL", "-o"}, 1, "option '-o' needs a value"},
      {{"MODEL", "-o", out, "--decimal", ";"}, 1, "--decimal takes \".\" or \",\""},
      {{dir.path + "/none.vorm", "-o", out}, 1, "vorm export: no model file"},
      {{"MODEL", "--image", dir.path + "/none.bmp", "-o", out}, 1, "no image file"},
      {{"MODEL", "--image", model, "-o", out}, 1, "is not a BMP, TGA or PCX file"},
      {{bad, "-o", out}, 2, "bad.vorm:2: CONRECTION.X: \"1,5\" is an invalid float"},
      {{"MODEL", "-o", under_a_file}, 1, "cannot write '" + under_a_file + "': Not a directory"},
      {{"MODEL", "-o", fifo}, 1, "'" + fifo + "' is a FIFO, not a regular file"},
      {{"MODEL", "-o", folder}, 1, "'" + folder + "' is a folder, not a regular file"},
      {{"MODEL", "-o", device}, 1, "'" + device + "' is a character device, not a regular file"},
      {{same, "-o", dir.path + "/./same.glb"}, 1, "is the input '" + same + "'"},
  };
  for (const failing_case& c : cases) {
    args words = c.words;
    for (auto& w : words)
      if (w == "MODEL") w = model;
    testing::internal::CaptureStderr();
    const int code = vorm_tool::run_export(words);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, c.code) << said;
    EXPECT_NE(said.find(c.says), std::string::npos) << said;
    EXPECT_EQ(said.rfind("vorm export: ", 0), 0u) << said;
    // The file is named once.
    EXPECT_EQ(said.find("bad.vorm"), said.rfind("bad.vorm")) << said;
  }
  std::ifstream kept(same);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), bounds_model());
}

TEST(vorm_export, ImageThatDoesNotDecodeIsAnErrorNotAnUntexturedFile) {
  TempDir dir;
  MessageBoxRecorder boxes;
  const std::string model = dir.write("box.vorm", bounds_model());
  const std::string broken = dir.write("broken.tga", "not an image at all, longer than a header");
  testing::internal::CaptureStderr();
  EXPECT_EQ(vorm_tool::run_export({model, "--image", broken, "-o", dir.path + "/x.glb"}), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot be read as a texture"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir.path + "/x.glb"));
}

// ---- the showcase's cars --------------------------------------------------------------------

// The exported bounds of one model alone, as assimp reads them.
box model_bounds(const std::string& model, const std::string& scratch) {
  const std::string out = scratch + "/alone.glb";
  EXPECT_EQ(vorm_tool::run_export({model, "-o", out}), 0);
  return bounds_of(read_back(out, scratch));
}

TEST(vorm_export_showcase, FourCarsWithTheShowcasesPiecesInPlace) {
  TempDir dir;
  const std::string src = source_dir();
  ASSERT_EQ(vorm_tool::run_export_showcase({dir.path + "/cars", "--from", src}), 0);
  const box bumper_front = model_bounds(src + "/modelli/PUAntMini00.vorm", dir.path);
  const box bumper_rear = model_bounds(src + "/modelli/PUposMini00.vorm", dir.path);
  const box wheel = model_bounds(src + "/modelli/ruota00.vorm", dir.path);
  const std::pair<const char*, int> cars[] = {{"mini00", 10}, {"mini00C", 10}, {"mini00A", 10}, {"mini00B", 8}};
  for (const auto& [name, pieces] : cars) {
    const std::string file = dir.path + "/cars/" + name + ".glb";
    const std::string report = validate(file);
    expect_clean(report, name);
    EXPECT_NE(report.find("\"hasTextures\": true"), std::string::npos) << name;
    // assimp's node tree: the car, and one node per piece drawn under it.
    const ran info = run("assimp info " + shell_word(file));
    ASSERT_EQ(info.status, 0) << info.output;
    const std::string tree = info.output.substr(info.output.find("Node hierarchy"));
    int top = 0;
    std::istringstream lines(tree);
    std::string line;
    while (std::getline(lines, line))
      if (line.rfind("\xe2\x94\x9c\xe2\x95\xb4", 0) == 0 || line.rfind("\xe2\x94\x94\xe2\x95\xb4", 0) == 0) ++top;
    EXPECT_EQ(top, pieces) << name << "\n" << tree;
    if (pieces != 10) continue;
    // Read back in world space: the bumpers sit at x = -19.5 and +20.5 and the wheels at
    // z = +-11 (the far ones turned round), each as its model alone moved there.
    std::map<std::string, std::vector<box>> by_model;
    for (const auto& g : read_back(file, dir.path)) {
      box b;
      for (const auto& p : g.points) b.add(p);
      by_model[g.name].push_back(b);
    }
    const double front_lo[3] = {bumper_front.lo[0] - 19.5, bumper_front.lo[1], bumper_front.lo[2]};
    const double front_hi[3] = {bumper_front.hi[0] - 19.5, bumper_front.hi[1], bumper_front.hi[2]};
    expect_box(by_model.at("PUAntMini00").at(0), front_lo, front_hi, 1e-3, "front bumper");
    const double rear_lo[3] = {bumper_rear.lo[0] + 20.5, bumper_rear.lo[1], bumper_rear.lo[2]};
    const double rear_hi[3] = {bumper_rear.hi[0] + 20.5, bumper_rear.hi[1], bumper_rear.hi[2]};
    expect_box(by_model.at("PUposMini00").at(0), rear_lo, rear_hi, 1e-3, "rear bumper");
    const auto& wheels = by_model.at("ruota00");
    ASSERT_EQ(wheels.size(), 4u);
    const double axle_x[4] = {-14.5, 14.5, -14.5, 14.5};
    for (int w = 0; w < 4; ++w) {
      const bool far = w >= 2;
      double lo[3], hi[3];
      for (int k = 0; k < 2; ++k) {
        const double s = k == 0 || k == 1 ? 1.1 : 1.0;
        // Turned by 180 degrees about y: x and z change sign.
        const double a = far && k == 0 ? -wheel.hi[k] : wheel.lo[k], b = far && k == 0 ? -wheel.lo[k] : wheel.hi[k];
        lo[k] = a * s + (k == 0 ? axle_x[w] : 0);
        hi[k] = b * s + (k == 0 ? axle_x[w] : 0);
      }
      lo[2] = far ? -11 - wheel.hi[2] : 11 + wheel.lo[2];
      hi[2] = far ? -11 - wheel.lo[2] : 11 + wheel.hi[2];
      expect_box(wheels[w], lo, hi, 1e-3, std::string(name) + " wheel " + std::to_string(w));
    }
  }
}

// A drawer's matrix calls, composed as OpenGL composes them (each on the right).
struct gl_matrix {
  double m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  void times(const double r[4][4]) {
    double out[4][4] = {};
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j)
        for (int k = 0; k < 4; ++k) out[i][j] += m[i][k] * r[k][j];
    std::copy(&out[0][0], &out[0][0] + 16, &m[0][0]);
  }
  gl_matrix& translate(double x, double y, double z) {
    const double t[4][4] = {{1, 0, 0, x}, {0, 1, 0, y}, {0, 0, 1, z}, {0, 0, 0, 1}};
    times(t);
    return *this;
  }
  gl_matrix& scale(double x, double y, double z) {
    const double t[4][4] = {{x, 0, 0, 0}, {0, y, 0, 0}, {0, 0, z, 0}, {0, 0, 0, 1}};
    times(t);
    return *this;
  }
  gl_matrix& rotate(double degrees, double x, double y, double z) {
    const double l = std::sqrt(x * x + y * y + z * z), a = degrees * M_PI / 180, c = std::cos(a), s = std::sin(a);
    x /= l, y /= l, z /= l;
    const double t[4][4] = {{x * x * (1 - c) + c, x * y * (1 - c) - z * s, x * z * (1 - c) + y * s, 0},
                            {y * x * (1 - c) + z * s, y * y * (1 - c) + c, y * z * (1 - c) - x * s, 0},
                            {x * z * (1 - c) - y * s, y * z * (1 - c) + x * s, z * z * (1 - c) + c, 0},
                            {0, 0, 0, 1}};
    times(t);
    return *this;
  }
  std::array<double, 3> apply(const std::array<double, 3>& p) const {
    std::array<double, 3> r{};
    for (int i = 0; i < 3; ++i) r[i] = m[i][0] * p[0] + m[i][1] * p[1] + m[i][2] * p[2] + m[i][3];
    return r;
  }
};

// Every corner of a piece of the car read back equals the corner of its model alone under the
// drawer's calls for that piece.
void expect_placed(const obj_group& placed, const obj_group& alone, const gl_matrix& m, const std::string& what) {
  ASSERT_EQ(placed.points.size(), alone.points.size()) << what;
  for (size_t i = 0; i < alone.points.size(); ++i) {
    const auto want = m.apply(alone.points[i]);
    for (int k = 0; k < 3; ++k) ASSERT_NEAR(placed.points[i][k], want[k], 2e-3) << what << " corner " << i;
  }
}

TEST(vorm_export_showcase, VariantThreeHasItsTiltedPartsAndNoLeftDoor) {
  TempDir dir;
  const std::string src = source_dir();
  ASSERT_EQ(vorm_tool::run_export_showcase({dir.path + "/cars", "--from", src}), 0);
  std::map<std::string, std::vector<obj_group>> car;
  for (auto& g : read_back(dir.path + "/cars/mini00B.glb", dir.path)) car[g.name].push_back(g);
  EXPECT_EQ(car.count("PortaSinMini00"), 0u);
  auto alone = [&](const char* model) {
    const std::string out = dir.path + "/" + model + ".glb";
    EXPECT_EQ(vorm_tool::run_export({src + "/modelli/" + model + ".vorm", "-o", out}), 0);
    return read_back(out, dir.path);
  };
  const auto front = alone("PUAntMini00"), rear = alone("PUposMini00"), wheel = alone("ruota00");
  ASSERT_EQ(car["PUAntMini00"].size(), 1u);
  expect_placed(car["PUAntMini00"][0], front[0], gl_matrix().translate(-19.5, -1, 0).rotate(10, 1, 0, 0), "front bumper");
  expect_placed(car["PUposMini00"][0], rear[0], gl_matrix().translate(20.5, 0, 0).rotate(15, 0, 0, -1), "rear bumper");
  const auto& wheels = car["ruota00"];
  ASSERT_EQ(wheels.size(), 3u);
  expect_placed(wheels[0], wheel[0], gl_matrix().translate(-14.5, 0, 11).scale(1.1, 1.1, 1).rotate(15, -1, 0, 0),
                "front left wheel");
  expect_placed(wheels[1], wheel[0], gl_matrix().translate(14.5, 0, 11).scale(1.1, 1.1, 1), "rear left wheel");
  expect_placed(wheels[2], wheel[0],
                gl_matrix().translate(14.5, 0, -11).scale(1.1, 1.1, 1).rotate(20, -1, 0, 0).rotate(180, 0, 1, 0),
                "rear right wheel");
}

TEST(vorm_export_showcase, MissingDataFolderIsAnError) {
  TempDir dir;
  testing::internal::CaptureStderr();
  EXPECT_EQ(vorm_tool::run_export_showcase({dir.path + "/cars", "--from", dir.path}), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("no file 'modelli/mini00.vorm' in '" + dir.path + "'"),
            std::string::npos);
  const std::filesystem::path here = std::filesystem::current_path();
  EXPECT_EQ(vorm_tool::run_export_showcase({dir.path + "/cars", "--from", dir.path + "/none"}), 1);
  EXPECT_EQ(std::filesystem::current_path(), here);
}

// ---- render ---------------------------------------------------------------------------------

// The RGB pixels of a PNG file, top row first; empty when it does not decode.
std::vector<uint8_t> read_png(const std::string& file, int& width, int& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  return pixels;
}

struct picture {
  int width = 0, height = 0;
  int lit = 0;                         // pixels that are not the black background
  int lo_x = 1 << 30, lo_y = 1 << 30, hi_x = -1, hi_y = -1;
  double red = 0, blue = 0;            // mean over the lit pixels
};

picture look_at(const std::string& file) {
  picture p;
  const std::vector<uint8_t> px = read_png(file, p.width, p.height);
  EXPECT_FALSE(px.empty()) << file;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const uint8_t* c = &px[(static_cast<size_t>(y) * p.width + x) * 3];
      if (c[0] + c[1] + c[2] < 24) continue;
      ++p.lit;
      p.red += c[0];
      p.blue += c[2];
      p.lo_x = std::min(p.lo_x, x), p.hi_x = std::max(p.hi_x, x);
      p.lo_y = std::min(p.lo_y, y), p.hi_y = std::max(p.hi_y, y);
    }
  if (p.lit) p.red /= p.lit, p.blue /= p.lit;
  return p;
}

TEST(vorm_render, DrawsTheModelTexturedAndFramedToItsBounds) {
  TempDir dir;
  const std::string src = source_dir();
  const std::string textured = dir.path + "/body.png", plain = dir.path + "/plain.png";
  ASSERT_EQ(vorm_tool::run_render({src + "/modelli/mini00.vorm", "--image", src + "/immagini/mini00.bmp", "-o", textured,
                                   "--size", "200x150"}),
            0);
  ASSERT_EQ(vorm_tool::run_render({src + "/modelli/mini00.vorm", "-o", plain, "--size", "200x150"}), 0);
  const picture t = look_at(textured), u = look_at(plain);
  ASSERT_EQ(t.width, 200);
  ASSERT_EQ(t.height, 150);
  // The car covers a good part of the picture, around its middle, without touching the edges.
  EXPECT_GT(t.lit, 200 * 150 / 10);
  EXPECT_LT(t.lit, 200 * 150 * 9 / 10);
  EXPECT_GT(t.lo_x, 0);
  EXPECT_LT(t.hi_x, 199);
  EXPECT_GT(t.hi_x - t.lo_x, 200 / 2);
  EXPECT_NEAR((t.lo_x + t.hi_x) / 2.0, 100, 20);
  EXPECT_NEAR((t.lo_y + t.hi_y) / 2.0, 75, 20);
  // The body's picture is red; without it the car is grey.
  EXPECT_GT(t.red, 1.5 * t.blue);
  EXPECT_LT(u.red, 1.2 * u.blue);
  EXPECT_EQ(u.lit > 0, true);
}

TEST(vorm_render, TurnsWithYawAndPitch) {
  TempDir dir;
  const std::string src = source_dir();
  const std::string model = src + "/modelli/ruota00.vorm";
  ASSERT_EQ(vorm_tool::run_render({model, "-o", dir.path + "/a.png", "--size", "64x64", "--yaw", "0", "--pitch", "0"}), 0);
  ASSERT_EQ(vorm_tool::run_render({model, "-o", dir.path + "/b.png", "--size", "64x64", "--yaw", "90", "--pitch", "0"}), 0);
  // Face on, the wheel is a disc; edge on, a narrow band.
  const picture a = look_at(dir.path + "/a.png"), b = look_at(dir.path + "/b.png");
  EXPECT_GT(a.hi_x - a.lo_x, 2 * (b.hi_x - b.lo_x));
  EXPECT_NEAR(a.hi_y - a.lo_y, b.hi_y - b.lo_y, 4);
}

TEST(vorm_render, NeedsNoDisplayAndNoDriverChosen) {
  TempDir dir;
  // Without a display and without a driver named, the tool asks for the screenless one itself.
  std::map<std::string, std::string> kept;
  for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) {
    if (const char* v = std::getenv(name)) kept[name] = v;
    unsetenv(name);
  }
  const int code = vorm_tool::run_render({source_dir() + "/modelli/ruota00.vorm", "-o", dir.path + "/w.png", "--size", "32x32"});
  for (const auto& [name, value] : kept) setenv(name.c_str(), value.c_str(), 1);
  EXPECT_EQ(code, 0);
  EXPECT_GT(look_at(dir.path + "/w.png").lit, 0);
}

TEST(vorm_render, ErrorsAreOneLineAndAnExitCode) {
  TempDir dir;
  const std::string model = dir.write("box.vorm", bounds_model());
  const std::string same = dir.write("same.png", bounds_model());
  const failing_case cases[] = {
      {{"MODEL", "-o", dir.path + "/x.jpg"}, 1, "does not end in .png"},
      {{"MODEL", "-o", dir.path + "/x.png", "--size", "0x10"}, 1, "--size takes WIDTHxHEIGHT"},
      {{"MODEL", "-o", dir.path + "/x.png", "--size", "10x10x"}, 1, "--size takes WIDTHxHEIGHT"},
      {{"MODEL", "-o", dir.path + "/x.png", "--yaw", "a lot"}, 1, "--yaw takes degrees"},
      {{dir.path + "/none.vorm", "-o", dir.path + "/x.png"}, 1, "no model file"},
      {{"MODEL", "-o", model + "/x.png", "--size", "8x8"}, 1, "cannot write '" + model + "/x.png': Not a directory"},
      {{same, "-o", same}, 1, "is the input '" + same + "'"},
  };
  for (const failing_case& c : cases) {
    args words = c.words;
    for (auto& w : words)
      if (w == "MODEL") w = model;
    testing::internal::CaptureStderr();
    const int code = vorm_tool::run_render(words);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, c.code) << said;
    EXPECT_NE(said.find(c.says), std::string::npos) << said;
  }
}

#ifdef VORM_TOOL
// The same commands through the tool itself: listed by --help, run from any folder, a picture
// made with no display in the environment, errors on stderr with their exit codes.
TEST(vorm_tool, RunsTheExportCommandsAsAProgram) {
  TempDir dir;
  const std::string vorm = shell_word(VORM_TOOL), src = source_dir();
  const ran help = run(vorm + " --help");
  EXPECT_EQ(help.status, 0);
  for (const char* c : {"  export ", "  export-showcase ", "  render "})
    EXPECT_NE(help.output.find(c), std::string::npos) << help.output;
  const ran exported = run("cd " + shell_word(dir.path) + " && " + vorm + " export " + shell_word(src + "/modelli/ruota00.vorm") +
                           " --image " + shell_word(src + "/immagini/ruota01.tga") + " -o wheel.glb");
  EXPECT_EQ(exported.status, 0) << exported.output;
  expect_clean(validate(dir.path + "/wheel.glb"), "wheel");
  const ran cars = run("cd " + shell_word(src) + " && " + vorm + " export-showcase " + shell_word(dir.path + "/cars"));
  EXPECT_EQ(cars.status, 0) << cars.output;
  EXPECT_TRUE(std::filesystem::exists(dir.path + "/cars/mini00B.glb"));
  const ran picture = run("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + vorm + " render " +
                          shell_word(src + "/modelli/mini00.vorm") + " -o " + shell_word(dir.path + "/body.png") + " --size 64x48");
  EXPECT_EQ(picture.status, 0) << picture.output;
  EXPECT_GT(look_at(dir.path + "/body.png").lit, 0);
  const ran missing = run(vorm + " export " + shell_word(dir.path + "/none.vorm") + " -o " + shell_word(dir.path + "/x.obj"));
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.output.rfind("vorm export: no model file", 0), 0u) << missing.output;
}

// Sources are found under --from (the current folder without it) and named as the scene names
// them; nothing is written, and no folder made, until every source has been read; messages and
// summaries name the files as the user gave them.
TEST(vorm_tool, PathsAreTheOnesTheUserGave) {
  TempDir dir;
  const std::string vorm = shell_word(VORM_TOOL), src = source_dir(), here = "cd " + shell_word(dir.path) + " && ";
  const ran nowhere = run(here + vorm + " export-showcase cars");
  EXPECT_EQ(nowhere.status, 1);
  EXPECT_NE(nowhere.output.find("no file 'modelli/mini00.vorm' in the current folder (--from DIR names the folder"),
            std::string::npos)
      << nowhere.output;
  // The last car's wheel image missing: no car is written and the folder is not made.
  std::filesystem::create_directories(dir.path + "/data");
  std::filesystem::copy(src + "/modelli", dir.path + "/data/modelli");
  std::filesystem::copy(src + "/immagini", dir.path + "/data/immagini");
  std::filesystem::rename(dir.path + "/data/immagini/ruota01B.tga", dir.path + "/ruota01B.tga");
  const ran partial = run(here + vorm + " export-showcase cars --from data");
  EXPECT_EQ(partial.status, 1);
  EXPECT_NE(partial.output.find("no file 'immagini/ruota01B.tga' in 'data' (the folder --from names); nothing was written"),
            std::string::npos)
      << partial.output;
  EXPECT_FALSE(std::filesystem::exists(dir.path + "/cars"));
  std::filesystem::rename(dir.path + "/ruota01B.tga", dir.path + "/data/immagini/ruota01B.tga");
  const ran whole = run(here + vorm + " export-showcase cars --from data");
  EXPECT_EQ(whole.status, 0) << whole.output;
  for (const char* car : {"mini00", "mini00C", "mini00A", "mini00B"})
    EXPECT_NE(whole.output.find(std::string("wrote cars/") + car + ".glb ("), std::string::npos) << whole.output;
  // vorm export makes a missing folder too, and names what it wrote beside the file.
  const std::string wheel = " data/modelli/ruota00.vorm --image data/immagini/ruota01.tga -o ";
  const ran gltf = run(here + vorm + " export" + wheel + "nofolder/x.gltf");
  EXPECT_EQ(gltf.status, 0) << gltf.output;
  EXPECT_EQ(gltf.output.rfind("wrote nofolder/x.gltf with x_ruota01_tga.png, x.bin (", 0), 0u) << gltf.output;
  expect_clean(validate(dir.path + "/nofolder/x.gltf"), "x.gltf");
  // A failure names the file the user gave, then the one beside it that could not be made.
  dir.write("blocker", "a file where a folder would be");
  const ran blocked = run(here + vorm + " export" + wheel + "blocker/x.gltf");
  EXPECT_EQ(blocked.status, 1);
  EXPECT_NE(blocked.output.find("cannot write 'blocker/x.gltf' (its image x_ruota01_tga.png): Not a directory"),
            std::string::npos)
      << blocked.output;
}

// Every file under a folder with its bytes.
std::map<std::string, std::string> snapshot(const std::string& folder) {
  std::map<std::string, std::string> out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
    std::ifstream in(e.path(), std::ios::binary);
    out[e.path().lexically_relative(folder).string()] =
        e.is_regular_file() ? std::string(std::istreambuf_iterator<char>(in), {}) : "(folder)";
  }
  return out;
}

// Names and sizes of a snapshot, for messages.
std::string listing(const std::map<std::string, std::string>& files) {
  std::string out;
  for (const auto& [name, bytes] : files) out += name + " (" + std::to_string(bytes.size()) + ") ";
  return out;
}

// A write that fails midway (the file size limit, 100 KiB, below the new files' sizes) leaves
// the previous export of every format, and the previous cars, byte for byte and nothing else.
TEST(vorm_tool, AWriteFailingMidwayKeepsThePreviousExport) {
  TempDir dir;
  const std::string vorm = shell_word(VORM_TOOL), src = source_dir();
  const std::string wheel = src + "/modelli/ruota00.vorm", body = src + "/modelli/mini00.vorm";
  // The shell's file size limit, with the signal it sends ignored: the write then fails.
  const std::string limited = "trap '' XFSZ; ulimit -f 100; exec " + vorm;
  for (const char* ending : {".glb", ".gltf", ".obj"}) {
    const std::string folder = dir.path + "/" + (ending + 1), out = folder + "/part" + ending;
    const ran first = run(vorm + " export " + shell_word(wheel) + " --image " +
                          shell_word(src + "/immagini/ruota01.tga") + " -o " + shell_word(out));
    ASSERT_EQ(first.status, 0) << first.output;
    const auto before = snapshot(folder);
    const ran second = run(limited + " export " + shell_word(body) + " --image " +
                           shell_word(src + "/immagini/mini00.bmp") + " -o " + shell_word(out));
    EXPECT_EQ(second.status, 1) << second.output;
    EXPECT_NE(second.output.find("cannot write '" + out), std::string::npos) << second.output;
    EXPECT_NE(second.output.find("File too large"), std::string::npos) << second.output;
    const auto after = snapshot(folder);
    EXPECT_TRUE(after == before) << ending << ": " << listing(before) << " became " << listing(after);
  }
  const std::string cars = dir.path + "/cars";
  std::filesystem::create_directory(cars);
  std::ofstream(cars + "/mini00.glb") << "the previous mini00";
  const auto before = snapshot(cars);
  const ran showcase = run("cd " + shell_word(src) + " && " + limited + " export-showcase " + shell_word(cars));
  EXPECT_EQ(showcase.status, 1) << showcase.output;
  EXPECT_NE(showcase.output.find("File too large; nothing was written"), std::string::npos) << showcase.output;
  const auto after = snapshot(cars);
  EXPECT_TRUE(after == before) << listing(before) << " became " << listing(after);
}

// On a full file system (a small private tmpfs, when this process may mount one): the previous
// export survives byte for byte and no partial file remains.
TEST(vorm_tool, AFullDiskKeepsThePreviousExport) {
  if (run("unshare -m true").status != 0) GTEST_SKIP() << "no private mount namespace here";
  TempDir dir;
  const std::string vorm = shell_word(VORM_TOOL), src = source_dir(), d = dir.path;
  const ran first = run(vorm + " export " + shell_word(src + "/modelli/ruota00.vorm") + " -o " + shell_word(d + "/part.glb"));
  ASSERT_EQ(first.status, 0) << first.output;
  std::filesystem::create_directory(d + "/small");
  const std::string script =
      "mount -t tmpfs -o size=256k tmpfs small || exit 77\n"
      "cp part.glb small/part.glb\n"
      "dd if=/dev/zero of=small/fill bs=4096 2>/dev/null\n" +
      vorm + " export " + shell_word(src + "/modelli/mini00.vorm") + " --image " + shell_word(src + "/immagini/mini00.bmp") +
      " -o small/part.glb 2>said\n"
      "echo \"code $?\"\n"
      "cmp part.glb small/part.glb && echo previous kept\n"
      "ls -A small\n";
  dir.write("full.sh", script);
  const ran full = run("cd " + shell_word(d) + " && unshare -m sh full.sh");
  if (full.status == 77) GTEST_SKIP() << "tmpfs cannot be mounted here:\n" << full.output;
  EXPECT_EQ(full.output, "code 1\nprevious kept\nfill\npart.glb\n");
  std::ifstream said_file(d + "/said");
  const std::string said(std::istreambuf_iterator<char>(said_file), {});
  EXPECT_NE(said.find("cannot write 'small/part.glb': No space left on device"), std::string::npos) << said;
}
#endif

}  // namespace
