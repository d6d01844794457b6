// The showcase's data files: the committed files are exactly what the generator writes, every
// model loads with LOADMODELVORM and holds the values the generator meant, field by field,
// and the images are the kinds the readers take.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "VORM_Model.h"
#include "platform/regional.h"
#include "support/temp_files.h"
#include "tools/showcase_data/showcase_data.h"

namespace fs = std::filesystem;
using namespace VORM_Model;
namespace sd = showcase_data;

namespace {

// The repository's root, found from the test data folder the test command names.
fs::path source_root() {
  const char* data = std::getenv("PALVENTO_TEST_DATA");
  if (!data) return {};
  return fs::path(data).parent_path().parent_path();
}

std::string file_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A field of one element of a loaded table, by the name the model file gives it.
template <class T>
using Fields = std::map<std::string, std::function<double(const T&, int)>>;
#define FIELD(T, NAME) {#NAME, [](const T& t, int i) { return static_cast<double>(t.NAME[i]); }}
#define COMMON(T)                                                                           \
  FIELD(T, SETBLEND), FIELD(T, SETSPRITE), FIELD(T, TX), FIELD(T, TY), FIELD(T, TSX), \
      FIELD(T, TSY), FIELD(T, TR), FIELD(T, X), FIELD(T, Y), FIELD(T, Z), FIELD(T, RX), FIELD(T, RY), FIELD(T, RZ)
#define SCALED(T) FIELD(T, SX), FIELD(T, SY), FIELD(T, SZ)

const Fields<TGLTRIANGLE> TRIANGLE_FIELDS = {
    COMMON(TGLTRIANGLE), FIELD(TGLTRIANGLE, SETBACKFACE), FIELD(TGLTRIANGLE, TX2), FIELD(TGLTRIANGLE, X1),
    FIELD(TGLTRIANGLE, Y1), FIELD(TGLTRIANGLE, Z1), FIELD(TGLTRIANGLE, X2), FIELD(TGLTRIANGLE, Y2),
    FIELD(TGLTRIANGLE, Z2), FIELD(TGLTRIANGLE, X3), FIELD(TGLTRIANGLE, Y3), FIELD(TGLTRIANGLE, Z3)};
const Fields<TGLQUAD> QUAD_FIELDS = {
    COMMON(TGLQUAD),     FIELD(TGLQUAD, SETBACKFACE), FIELD(TGLQUAD, X1), FIELD(TGLQUAD, Y1), FIELD(TGLQUAD, Z1),
    FIELD(TGLQUAD, X2),  FIELD(TGLQUAD, Y2),          FIELD(TGLQUAD, Z2), FIELD(TGLQUAD, X3), FIELD(TGLQUAD, Y3),
    FIELD(TGLQUAD, Z3),  FIELD(TGLQUAD, X4),          FIELD(TGLQUAD, Y4), FIELD(TGLQUAD, Z4)};
const Fields<TGLCUBE> CUBE_FIELDS = {COMMON(TGLCUBE), SCALED(TGLCUBE)};
const Fields<TGLJOINTTUBE> JOINTTUBE_FIELDS = {
    COMMON(TGLJOINTTUBE),         SCALED(TGLJOINTTUBE),       FIELD(TGLJOINTTUBE, SETBACKFACE),
    FIELD(TGLJOINTTUBE, N),       FIELD(TGLJOINTTUBE, DIVISION), FIELD(TGLJOINTTUBE, START),
    FIELD(TGLJOINTTUBE, FINE),    FIELD(TGLJOINTTUBE, R),     FIELD(TGLJOINTTUBE, RY1),
    FIELD(TGLJOINTTUBE, RY2),     FIELD(TGLJOINTTUBE, H)};
const Fields<TGLMORPHTUBE> MORPHTUBE_FIELDS = {
    COMMON(TGLMORPHTUBE),       SCALED(TGLMORPHTUBE),     FIELD(TGLMORPHTUBE, SETBACKFACE),
    FIELD(TGLMORPHTUBE, SETPLANETEXTURE), FIELD(TGLMORPHTUBE, N), FIELD(TGLMORPHTUBE, START),
    FIELD(TGLMORPHTUBE, FINE),  FIELD(TGLMORPHTUBE, RS1), FIELD(TGLMORPHTUBE, RS2),
    FIELD(TGLMORPHTUBE, RI1),   FIELD(TGLMORPHTUBE, RI2), FIELD(TGLMORPHTUBE, H)};
const Fields<TGLSEMISPHERE> SEMISPHERE_FIELDS = {
    COMMON(TGLSEMISPHERE),   SCALED(TGLSEMISPHERE),   FIELD(TGLSEMISPHERE, SETBACKFACE), FIELD(TGLSEMISPHERE, R),
    FIELD(TGLSEMISPHERE, N), FIELD(TGLSEMISPHERE, ND1), FIELD(TGLSEMISPHERE, ND2),     FIELD(TGLSEMISPHERE, NDS),
    FIELD(TGLSEMISPHERE, NDI)};
const Fields<TGLSPHERE> SPHERE_FIELDS = {COMMON(TGLSPHERE), SCALED(TGLSPHERE), FIELD(TGLSPHERE, R),
                                         FIELD(TGLSPHERE, N)};
const Fields<TGLTORUS> TORUS_FIELDS = {COMMON(TGLTORUS), SCALED(TGLTORUS), FIELD(TGLTORUS, TUBER),
                                       FIELD(TGLTORUS, R), FIELD(TGLTORUS, SIDES), FIELD(TGLTORUS, RINGS)};

// Every value the generator meant for one kind against what the loader stored, by field name.
template <class T>
void expect_kind(const std::string& file, int kind, const T& table, const Fields<T>& fields,
                 const std::vector<sd::Element>& elements) {
  ASSERT_EQ(table.COUNT, static_cast<LONGINT>(elements.size())) << file << ", " << sd::KIND_NAMES[kind];
  for (size_t e = 0; e < elements.size(); ++e) {
    std::set<std::string> seen;
    for (const sd::Value& v : elements[e].values) {
      auto get = fields.find(v.name);
      ASSERT_NE(get, fields.end()) << v.name;
      seen.insert(v.name);
      double stored = get->second(table, static_cast<int>(e + 1));
      EXPECT_NEAR(stored, v.number, 1e-5 * std::max(1.0, std::fabs(v.number)))
          << file << ", " << sd::KIND_NAMES[kind] << " " << e + 1 << " (" << elements[e].note << "), " << v.name;
    }
    EXPECT_EQ(seen.size(), fields.size()) << file << ": every field of the kind is written once";
  }
}

void load_slot_from(const fs::path& file, LONGINT slot) {
  std::memset(&VORMMDL[slot], 0, sizeof(TGLPRIMITIVEMODEL));
  LOADMODELVORM(file.string().c_str(), slot);
}

class ShowcaseData : public ::testing::Test {
 protected:
  void SetUp() override {
    root = source_root();
    ASSERT_FALSE(root.empty()) << "PALVENTO_TEST_DATA is not set";
    // The model files are written with "." decimals.
    Palvento::platform::set_number_separators('.', ',');
  }
  fs::path root;
};

}  // namespace

TEST_F(ShowcaseData, CommittedFilesAreWhatTheGeneratorWrites) {
  testsupport::TempDir out;
  sd::write_all(out.path);
  std::set<std::string> written;
  for (const auto& entry : fs::recursive_directory_iterator(out.path))
    if (entry.is_regular_file()) written.insert(fs::relative(entry.path(), out.path).generic_string());
  const std::set<std::string> expected = {
      "modelli/mini00.vorm",        "modelli/PUAntMini00.vorm",   "modelli/PUposMini00.vorm",
      "modelli/PortaSinMini00.vorm", "modelli/PortaDesMini00.vorm", "modelli/VetriMini00.vorm",
      "modelli/ruota00.vorm",       "immagini/mini00.bmp",        "immagini/mini00C.bmp",
      "immagini/mini00A.bmp",       "immagini/mini00B.bmp",       "immagini/mini00_2.tga",
      "immagini/mini00C_2.tga",     "immagini/mini00A_2.tga",     "immagini/mini00B_2.tga",
      "immagini/ruota01.tga",       "immagini/ruota01B.tga",      "immagini/Arrow00.tga",
      "immagini/Arrow00_2.tga"};
  EXPECT_EQ(written, expected);
  for (const std::string& name : written) {
    ASSERT_TRUE(fs::exists(root / name)) << name << " is not committed";
    // Compare without printing megabytes on a mismatch.
    EXPECT_TRUE(file_bytes(fs::path(out.path) / name) == file_bytes(root / name))
        << name << " differs from the generator's output; rerun tools/make_showcase_data";
  }
}

TEST_F(ShowcaseData, EveryModelLoadsWithTheGeneratorsValues) {
  std::array<int, sd::KINDS> used{};
  for (const sd::Model& m : sd::car_models()) {
    SCOPED_TRACE(m.file);
    load_slot_from(root / "modelli" / m.file, 5);
    const TGLPRIMITIVEMODEL& slot = VORMMDL[5];
    EXPECT_EQ(slot.CONRECTION.X, 0.0f);
    EXPECT_EQ(slot.CONRECTION.SX, 1.0f);
    EXPECT_EQ(slot.CONRECTION.SY, 1.0f);
    EXPECT_EQ(slot.CONRECTION.SZ, 1.0f);
    expect_kind(m.file, sd::TRIANGLES, slot.TRIANGLE, TRIANGLE_FIELDS, m.kinds[sd::TRIANGLES]);
    expect_kind(m.file, sd::QUADS, slot.QUAD, QUAD_FIELDS, m.kinds[sd::QUADS]);
    expect_kind(m.file, sd::BOXES, slot.CUBE, CUBE_FIELDS, m.kinds[sd::BOXES]);
    expect_kind(m.file, sd::JOINT_TUBES, slot.JOINTTUBE, JOINTTUBE_FIELDS, m.kinds[sd::JOINT_TUBES]);
    expect_kind(m.file, sd::MORPH_TUBES, slot.MORPHTUBE, MORPHTUBE_FIELDS, m.kinds[sd::MORPH_TUBES]);
    expect_kind(m.file, sd::SEMISPHERES, slot.SEMISPHERE, SEMISPHERE_FIELDS, m.kinds[sd::SEMISPHERES]);
    expect_kind(m.file, sd::SPHERES, slot.SPHERE, SPHERE_FIELDS, m.kinds[sd::SPHERES]);
    expect_kind(m.file, sd::TORI, slot.TORUS, TORUS_FIELDS, m.kinds[sd::TORI]);
    for (int k = 0; k < sd::KINDS; ++k) used[k] += static_cast<int>(m.kinds[k].size());
  }
  for (int k = 0; k < sd::KINDS; ++k) EXPECT_GT(used[k], 0) << sd::KIND_NAMES[k] << " are used by no piece";
}

TEST_F(ShowcaseData, GlassIsBlendedCutOutAndTwoSided) {
  // Every element drawn from the glass region of the door-and-window image.
  int glass = 0;
  for (const sd::Model& m : sd::car_models())
    for (int k : {sd::TRIANGLES, sd::QUADS})
      for (const sd::Element& e : m.kinds[k]) {
        if (e.note.find("(glass)") == std::string::npos) continue;
        ++glass;
        std::map<std::string, double> v;
        for (const sd::Value& x : e.values) v[x.name] = x.number;
        EXPECT_EQ(v["SETBLEND"], 1) << m.file << ": " << e.note;
        EXPECT_EQ(v["SETSPRITE"], 1) << m.file << ": " << e.note;
        EXPECT_EQ(v["SETBACKFACE"], 1) << m.file << ": " << e.note;
      }
  EXPECT_EQ(glass, 2 * 2 + 4);  // vent and drop glass of both doors, windscreen, back and two sides
}

TEST_F(ShowcaseData, ImagesAreTheKindsTheReadersTake) {
  auto u16 = [](const std::string& b, size_t at) { return (unsigned char)b[at] | (unsigned char)b[at + 1] << 8; };
  auto power_of_two = [](unsigned v) { return v && !(v & (v - 1)); };
  int run_length = 0;
  for (const auto& [name, bytes] : sd::all_files()) {
    SCOPED_TRACE(name);
    if (name.ends_with(".bmp")) {
      ASSERT_GE(bytes.size(), 54u);
      EXPECT_EQ(bytes.substr(0, 2), "BM");
      EXPECT_EQ(u16(bytes, 28), 24u);  // bits per pixel
      unsigned w = u16(bytes, 18), h = u16(bytes, 22);
      EXPECT_TRUE(power_of_two(w) && power_of_two(h) && w % 4 == 0);
      EXPECT_EQ(bytes.size(), 54u + 3u * w * h);
    } else if (name.ends_with(".tga")) {
      ASSERT_GE(bytes.size(), 18u);
      // No identification field, no colour map, type 2 or 10, zero map spec and origin.
      std::string head = bytes.substr(0, 12);
      EXPECT_TRUE(head == std::string("\0\0\2\0\0\0\0\0\0\0\0\0", 12) || head == std::string("\0\0\12\0\0\0\0\0\0\0\0\0", 12));
      run_length += bytes[2] == 10;
      unsigned w = u16(bytes, 12), h = u16(bytes, 14), bits = (unsigned char)bytes[16];
      EXPECT_TRUE(power_of_two(w) && power_of_two(h) && w % 4 == 0);
      EXPECT_TRUE(bits == 24 || bits == 32);
      // Glass and arrow edges need alpha.
      if (name.find("_2.tga") != std::string::npos || name.find("Arrow") != std::string::npos) {
        EXPECT_EQ(bits, 32u);
      }
      if (bytes[2] == 2) {
        EXPECT_EQ(bytes.size(), 18u + w * h * bits / 8);
      }
    }
  }
  EXPECT_GE(run_length, 1);
}

TEST_F(ShowcaseData, HoverArrowDiffersFromRestAndEdgesFadeOut) {
  sd::Canvas hover = sd::arrow_image(true), rest = sd::arrow_image(false);
  // Corners are clear, the shaft's middle is opaque, and the two images differ in colour there.
  for (const sd::Canvas* c : {&hover, &rest}) {
    EXPECT_EQ(c->at(0, 0).a, 0);
    EXPECT_EQ(c->at(127, 127).a, 0);
    EXPECT_EQ(c->at(90, 64).a, 1);
  }
  const sd::RGBA h = hover.at(90, 64), r = rest.at(90, 64);
  EXPECT_GT(std::fabs(h.r - r.r) + std::fabs(h.g - r.g) + std::fabs(h.b - r.b), 0.5);
  // Partly covered pixels on the outline: some alpha strictly between 0 and 1.
  int soft = 0;
  for (const sd::RGBA& p : rest.px) soft += p.a > 0 && p.a < 1;
  EXPECT_GT(soft, 50);
}
