// The showcase's data files: the committed files are exactly what the generator writes, every
// model loads with LOADMODELVORM and holds the values the generator meant, field by field,
// and the images are the kinds the readers take.
#include "tools/showcase_data/showcase_data.h"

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

#include <palvento/VORM_Model.h>
#include <palvento/image/bmp.h>
#include <palvento/io/regional.h>
#include "fixtures/model_slots.h"
#include "support/message_boxes.h"
#include "support/temp_files.h"

namespace fs = std::filesystem;
using namespace VORM_Model;
namespace sd = showcase_data;

namespace {

// The repository's root, found from the test data folder the test command names.
fs::path source_root() {
  // The variable names the test data folder; the root is two levels above it.
  const char* data = std::getenv("PALVENTO_TEST_DATA");
  // Unset gives an empty path, which SetUp turns into a failed assertion.
  if (!data) return {};
  // For example /src/tests/data gives /src; std::filesystem treats a trailing separator as an
  // extra empty element, so such a value would stop one level lower.
  return fs::path(data).parent_path().parent_path();
}

// The whole file as raw bytes; an unreadable file gives an empty string.
std::string file_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A field of one element of a loaded table, by the name the model file gives it.
template <class T>
using Fields = std::map<std::string, std::function<double(const T&, int)>>;
// One map entry: the stringized field name and a lambda that reads element i of that field array
// as a double, so fields of any numeric type compare the same way.
#define FIELD(T, NAME)                                                      \
  {                                                                         \
#NAME, [](const T& t, int i) { return static_cast<double>(t.NAME[i]); } \
  }
// The thirteen fields every kind's table carries.
#define COMMON(T)                                                                                    \
  FIELD(T, SETBLEND), FIELD(T, SETSPRITE), FIELD(T, TX), FIELD(T, TY), FIELD(T, TSX), FIELD(T, TSY), \
      FIELD(T, TR), FIELD(T, X), FIELD(T, Y), FIELD(T, Z), FIELD(T, RX), FIELD(T, RY), FIELD(T, RZ)
// The scale fields, which only the solid kinds have; triangles and quads list their corners
// instead.
#define SCALED(T) FIELD(T, SX), FIELD(T, SY), FIELD(T, SZ)

// Only triangles carry TX2.
const Fields<TGLTRIANGLE> TRIANGLE_FIELDS = {
    COMMON(TGLTRIANGLE),    FIELD(TGLTRIANGLE, SETBACKFACE), FIELD(TGLTRIANGLE, TX2), FIELD(TGLTRIANGLE, X1),
    FIELD(TGLTRIANGLE, Y1), FIELD(TGLTRIANGLE, Z1),          FIELD(TGLTRIANGLE, X2),  FIELD(TGLTRIANGLE, Y2),
    FIELD(TGLTRIANGLE, Z2), FIELD(TGLTRIANGLE, X3),          FIELD(TGLTRIANGLE, Y3),  FIELD(TGLTRIANGLE, Z3)};
const Fields<TGLQUAD> QUAD_FIELDS = {COMMON(TGLQUAD),    FIELD(TGLQUAD, SETBACKFACE), FIELD(TGLQUAD, X1),
                                     FIELD(TGLQUAD, Y1), FIELD(TGLQUAD, Z1),          FIELD(TGLQUAD, X2),
                                     FIELD(TGLQUAD, Y2), FIELD(TGLQUAD, Z2),          FIELD(TGLQUAD, X3),
                                     FIELD(TGLQUAD, Y3), FIELD(TGLQUAD, Z3),          FIELD(TGLQUAD, X4),
                                     FIELD(TGLQUAD, Y4), FIELD(TGLQUAD, Z4)};
const Fields<TGLCUBE> CUBE_FIELDS = {COMMON(TGLCUBE), SCALED(TGLCUBE)};
const Fields<TGLJOINTTUBE> JOINTTUBE_FIELDS = {
    COMMON(TGLJOINTTUBE),      SCALED(TGLJOINTTUBE),          FIELD(TGLJOINTTUBE, SETBACKFACE),
    FIELD(TGLJOINTTUBE, N),    FIELD(TGLJOINTTUBE, DIVISION), FIELD(TGLJOINTTUBE, START),
    FIELD(TGLJOINTTUBE, FINE), FIELD(TGLJOINTTUBE, R),        FIELD(TGLJOINTTUBE, RY1),
    FIELD(TGLJOINTTUBE, RY2),  FIELD(TGLJOINTTUBE, H)};
const Fields<TGLMORPHTUBE> MORPHTUBE_FIELDS = {COMMON(TGLMORPHTUBE),
                                               SCALED(TGLMORPHTUBE),
                                               FIELD(TGLMORPHTUBE, SETBACKFACE),
                                               FIELD(TGLMORPHTUBE, SETPLANETEXTURE),
                                               FIELD(TGLMORPHTUBE, N),
                                               FIELD(TGLMORPHTUBE, START),
                                               FIELD(TGLMORPHTUBE, FINE),
                                               FIELD(TGLMORPHTUBE, RS1),
                                               FIELD(TGLMORPHTUBE, RS2),
                                               FIELD(TGLMORPHTUBE, RI1),
                                               FIELD(TGLMORPHTUBE, RI2),
                                               FIELD(TGLMORPHTUBE, H)};
const Fields<TGLSEMISPHERE> SEMISPHERE_FIELDS = {
    COMMON(TGLSEMISPHERE),     SCALED(TGLSEMISPHERE),     FIELD(TGLSEMISPHERE, SETBACKFACE),
    FIELD(TGLSEMISPHERE, R),   FIELD(TGLSEMISPHERE, N),   FIELD(TGLSEMISPHERE, ND1),
    FIELD(TGLSEMISPHERE, ND2), FIELD(TGLSEMISPHERE, NDS), FIELD(TGLSEMISPHERE, NDI)};
const Fields<TGLSPHERE> SPHERE_FIELDS = {COMMON(TGLSPHERE), SCALED(TGLSPHERE), FIELD(TGLSPHERE, R),
                                         FIELD(TGLSPHERE, N)};
const Fields<TGLTORUS> TORUS_FIELDS = {COMMON(TGLTORUS),   SCALED(TGLTORUS),       FIELD(TGLTORUS, TUBER),
                                       FIELD(TGLTORUS, R), FIELD(TGLTORUS, SIDES), FIELD(TGLTORUS, RINGS)};

// Every value the generator meant for one kind against what the loader stored, by field name.
template <class T>
void expect_kind(const std::string& file, int kind, const T& table, const Fields<T>& fields,
                 const std::vector<sd::Element>& elements) {
  // The loaded count must match the generator's element count before any element is read.
  ASSERT_EQ(table.COUNT, static_cast<LONGINT>(elements.size())) << file << ", " << sd::KIND_NAMES[kind];
  for (size_t e = 0; e < elements.size(); ++e) {
    std::set<std::string> seen;
    for (const sd::Value& v : elements[e].values) {
      auto get = fields.find(v.name);
      ASSERT_NE(get, fields.end()) << v.name;
      seen.insert(v.name);
      // Generator element e is read at table index e + 1.
      double stored = get->second(table, static_cast<int>(e + 1));
      // The tolerance is relative above 1: 250 allows 0.0025, while 0.3 still allows 1e-5.
      EXPECT_NEAR(stored, v.number, 1e-5 * std::max(1.0, std::fabs(v.number)))
          << file << ", " << sd::KIND_NAMES[kind] << " " << e + 1 << " (" << elements[e].note << "), "
          << v.name;
    }
    // The set of names seen must cover every field the kind's table has.
    EXPECT_EQ(seen.size(), fields.size()) << file << ": every field of the kind is written once";
  }
}

// Slot is cleared through the fixture before the model file is loaded into it.
void load_slot_from(const fs::path& file, LONGINT slot) {
  fixtures::cleared_slot(slot);
  LOADMODELVORM(file.string().c_str(), slot);
}

class ShowcaseData : public ::testing::Test {
 protected:
  // Must run before any model is loaded, so the decimals parse with the setting the files are
  // written in.
  void SetUp() override {
    root = source_root();
    ASSERT_FALSE(root.empty()) << "PALVENTO_TEST_DATA is not set";
    // The model files are written with "." decimals.
    Palvento::platform::set_number_separators('.', ',');
  }
  fs::path root;
};

}  // namespace

// The generator writes into a fresh temporary folder, and its output must match the committed tree
// both in file names and in content.
TEST_F(ShowcaseData, CommittedFilesAreWhatTheGeneratorWrites) {
  testsupport::TempDir out;
  sd::write_all(out.path);
  std::set<std::string> written;
  // Only regular files count; generic_string gives '/' separators on every platform so the names
  // match the expected list.
  for (const auto& entry : fs::recursive_directory_iterator(out.path))
    if (entry.is_regular_file()) written.insert(fs::relative(entry.path(), out.path).generic_string());
  const std::set<std::string> expected = {
      "modelli/mini00.vorm",         "modelli/PUAntMini00.vorm",    "modelli/PUposMini00.vorm",
      "modelli/PortaSinMini00.vorm", "modelli/PortaDesMini00.vorm", "modelli/VetriMini00.vorm",
      "modelli/ruota00.vorm",        "immagini/mini00.bmp",         "immagini/mini00C.bmp",
      "immagini/mini00A.bmp",        "immagini/mini00B.bmp",        "immagini/mini00_2.tga",
      "immagini/mini00C_2.tga",      "immagini/mini00A_2.tga",      "immagini/mini00B_2.tga",
      "immagini/ruota01.tga",        "immagini/ruota01B.tga",       "immagini/Arrow00.tga",
      "immagini/Arrow00_2.tga"};
  // Exact set equality: an extra or a missing file both fail.
  EXPECT_EQ(written, expected);
  for (const std::string& name : written) {
    // Stops at the first generated file that has no committed counterpart.
    ASSERT_TRUE(fs::exists(root / name)) << name << " is not committed";
    // Compare without printing megabytes on a mismatch.
    EXPECT_TRUE(file_bytes(fs::path(out.path) / name) == file_bytes(root / name))
        << name << " differs from the generator's output; rerun tools/make_showcase_data";
  }
}

// Each car model is loaded into slot 5 in turn and every kind is compared field by field.
TEST_F(ShowcaseData, EveryModelLoadsWithTheGeneratorsValues) {
  std::array<int, sd::KINDS> used{};
  for (const sd::Model& m : sd::car_models()) {
    SCOPED_TRACE(m.file);
    load_slot_from(root / "modelli" / m.file, 5);
    const TGLPRIMITIVEMODEL& slot = VORMMDL[5];
    // The loaded correction has zero offset and unit scale.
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
    // Totals per kind across all models, so each kind must appear in at least one model.
    for (int k = 0; k < sd::KINDS; ++k) used[k] += static_cast<int>(m.kinds[k].size());
  }
  for (int k = 0; k < sd::KINDS; ++k) EXPECT_GT(used[k], 0) << sd::KIND_NAMES[k] << " are used by no piece";
}

// Scans triangles and quads whose note contains "(glass)" and checks that blending, sprite and
// back-face flags are all 1.
TEST_F(ShowcaseData, GlassIsBlendedCutOutAndTwoSided) {
  // Every element drawn from the glass region of the door-and-window image.
  int glass = 0;
  for (const sd::Model& m : sd::car_models())
    for (int k : {sd::TRIANGLES, sd::QUADS})
      for (const sd::Element& e : m.kinds[k]) {
        if (e.note.find("(glass)") == std::string::npos) continue;
        ++glass;
        std::map<std::string, double> v;
        // operator[] on the map yields 0 for an absent name, so a missing flag fails like a 0.
        for (const sd::Value& x : e.values) v[x.name] = x.number;
        EXPECT_EQ(v["SETBLEND"], 1) << m.file << ": " << e.note;
        EXPECT_EQ(v["SETSPRITE"], 1) << m.file << ": " << e.note;
        EXPECT_EQ(v["SETBACKFACE"], 1) << m.file << ": " << e.note;
      }
  // 2 * 2 + 4 = 8 elements in all.
  EXPECT_EQ(glass, 2 * 2 + 4);  // vent and drop glass of both doors, windscreen, back and two sides
}

// A decoded TGA image of the committed data, through the toolkit's reader.
struct Decoded {
  Palvento::TGATEXTURE t{};
  // Any message box raised while loading fails the test and shows the box's text.
  Decoded(const fs::path& file) {
    testsupport::MessageBoxRecorder boxes;
    ok = Palvento::LOADTGA(t, file.string());
    EXPECT_TRUE(boxes.boxes.empty()) << file << ": " << (boxes.boxes.empty() ? "" : boxes.boxes[0].text);
  }
  // Image data is freed only when the load succeeded.
  ~Decoded() {
    if (ok) Palvento::free_image_data(t);
  }
  // Channel c of pixel (x, y), row 0 at the bottom.
  int at(unsigned x, unsigned y, int c) const { return t.IMAGEDATA[(y * t.WIDTH + x) * (t.BPP / 8) + c]; }
  // Set from LOADTGA's result in the constructor.
  bool ok = false;
};

TEST_F(ShowcaseData, ImagesDecodeWithTheReaders) {
  // A nonzero value with one bit set: 256 & 255 is 0, so true; 96 & 95 is 64, so false; 0 is
  // rejected by the first test.
  auto power_of_two = [](unsigned v) { return v && !(v & (v - 1)); };
  int run_length = 0;
  for (const auto& entry : fs::directory_iterator(root / "immagini")) {
    const fs::path& file = entry.path();
    SCOPED_TRACE(file.filename().string());
    if (file.extension() == ".bmp") {
      Palvento::platform::bitmap_rows bmp;
      ASSERT_TRUE(Palvento::platform::load_bmp_file(file.string(), bmp).ok);
      EXPECT_TRUE(power_of_two(bmp.width) && power_of_two(bmp.height) && bmp.width % 4 == 0);
    } else if (file.extension() == ".tga") {
      // Byte 2 of a TGA header is the image type, and 10 is run-length encoded true colour.
      run_length += file_bytes(file)[2] == 10;
      Decoded img(file);
      ASSERT_TRUE(img.ok);
      EXPECT_TRUE(power_of_two(img.t.WIDTH) && power_of_two(img.t.HEIGHT) && img.t.WIDTH % 4 == 0);
      // Glass and arrow edges need alpha; the wheels do not.
      bool alpha =
          file.filename().string().ends_with("_2.tga") || file.filename().string().starts_with("Arrow");
      // Names ending in _2.tga or starting with Arrow must decode at 32 bits; the rest at 24.
      EXPECT_EQ(img.t.BPP, alpha ? 32u : 24u);
    }
  }
  EXPECT_GE(run_length, 1) << "at least one image is run-length encoded";
}

// The loops read each image as 256 by 256 and split it at the glass rectangle x 0..127, y 64..127,
// which is 128 * 64 = 8192 pixels.
TEST_F(ShowcaseData, GlassPassesTheCutOutAndWornGlassHasAHole) {
  // Glass region of the door-and-window image; the cut-out keeps alpha above 0.4.
  const unsigned x0 = 0, x1 = 128, y0 = 64, y1 = 128;
  for (const char* name : {"mini00_2.tga", "mini00C_2.tga", "mini00A_2.tga", "mini00B_2.tga"}) {
    SCOPED_TRACE(name);
    Decoded img(root / "immagini" / name);
    ASSERT_TRUE(img.ok);
    int clear = 0, see_through = 0, opaque_elsewhere = 0;
    for (unsigned y = 0; y < 256; ++y)
      for (unsigned x = 0; x < 256; ++x) {
        int a = img.at(x, y, 3);
        if (x >= x0 && x < x1 && y >= y0 && y < y1) {
          clear += a == 0;
          // 0.4 * 255 is 102, so see-through alpha is 103..254.
          see_through += a > 0.4 * 255 && a < 255;
        } else {
          opaque_elsewhere += a == 255;
        }
      }
    // Every one of the 65536 - 8192 = 57344 pixels outside the glass must be fully opaque.
    EXPECT_EQ(opaque_elsewhere, 256 * 256 - 128 * 64) << "paint and trim are opaque";
    // Over three quarters of the glass, more than 6144 pixels, must be partly transparent.
    EXPECT_GT(see_through, 128 * 64 * 3 / 4);
    if (std::string(name) == "mini00B_2.tga")
      EXPECT_GT(clear, 20) << "the worn car's glass is holed";
    else
      EXPECT_EQ(clear, 0);
  }
}

// Arrow00 is the hover image and Arrow00_2 the resting one; both are read as 128 by 128.
TEST_F(ShowcaseData, ArrowsFadeAtTheEdgeAndHoverLooksDifferent) {
  Decoded hover(root / "immagini" / "Arrow00.tga"), rest(root / "immagini" / "Arrow00_2.tga");
  ASSERT_TRUE(hover.ok && rest.ok);
  for (const Decoded* img : {&hover, &rest}) {
    // Corners are fully clear and the point (90, 64) is fully covered.
    EXPECT_EQ(img->at(0, 0, 3), 0);
    EXPECT_EQ(img->at(127, 127, 3), 0);
    EXPECT_EQ(img->at(90, 64, 3), 255);
    // The clear ground is black, like the window behind the unblended squares.
    EXPECT_EQ(img->at(0, 0, 0) + img->at(0, 0, 1) + img->at(0, 0, 2), 0);
    int soft = 0;
    for (unsigned y = 0; y < 128; ++y)
      for (unsigned x = 0; x < 128; ++x) soft += img->at(x, y, 3) > 0 && img->at(x, y, 3) < 255;
    EXPECT_GT(soft, 50) << "partly covered edge pixels";
  }
  int diff = 0;
  for (int c = 0; c < 3; ++c) diff += std::abs(hover.at(90, 64, c) - rest.at(90, 64, c));
  // Summed over the three channels, the two images differ by more than 150 at that point.
  EXPECT_GT(diff, 150);
}

TEST_F(ShowcaseData, FourLiveriesDifferClearly) {
  // The paint swatch of each body image (the cell at u 0..0.25, v 0.25..0.5).
  std::vector<std::array<int, 3>> paint;
  for (const char* name : {"mini00.bmp", "mini00C.bmp", "mini00A.bmp", "mini00B.bmp"}) {
    Palvento::platform::bitmap_rows bmp;
    ASSERT_TRUE(Palvento::platform::load_bmp_file((root / "immagini" / name).string(), bmp).ok);
    // The sample is column 32 of stored row 96, with rows padded to bmp_row_bytes and pixels in B,
    // G, R order.
    const uint8_t* p = &bmp.bits[96 * Palvento::platform::bmp_row_bytes(bmp.width) + 32 * 3];  // B, G, R
    paint.push_back({p[2], p[1], p[0]});
  }
  for (size_t i = 0; i < paint.size(); ++i)
    for (size_t j = i + 1; j < paint.size(); ++j) {
      int d = 0;
      for (int c = 0; c < 3; ++c) d += std::abs(paint[i][c] - paint[j][c]);
      // With four liveries there are six pairs, each needing a summed channel difference above
      // 120.
      EXPECT_GT(d, 120) << "liveries " << i << " and " << j;
    }
}

// The bound on built geometry leaves the showcase's models a wide margin: each builds, and
// the largest holds under a hundredth of the limit.
TEST_F(ShowcaseData, EveryModelIsFarUnderTheVertexLimit) {
  for (const sd::Model& m : sd::car_models()) {
    load_slot_from(root / "modelli" / m.file, 5);
    const long long vertices = model_vertex_count(5);
    // Multiplying by 100 keeps the check in integers: vertices must stay under a hundredth of
    // MAX_MODEL_VERTICES.
    EXPECT_LT(vertices * 100, MAX_MODEL_VERTICES) << m.file << " holds " << vertices << " vertices";
  }
}
