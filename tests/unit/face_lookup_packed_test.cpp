// The face lookup among packed faces (the browser build's, without a font configuration):
// weight and slant of a request against the faces a folder holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../../toolkit/text/face_lookup.h"

namespace fs = std::filesystem;
using Palvento::platform::fonts::face_match;
using Palvento::platform::fonts::find_sans_face;
using Palvento::platform::fonts::set_packed_font_folder;

namespace {

// A case says which of the two faces are packed, what is requested, and what the match must
// report.
struct Case {
  const char* name;
  bool regular_packed, bold_packed;
  int weight;
  bool italic;
  bool found;
  const char* file;  // expected face file within the folder
  bool embolden, slanted;
};

// Weights from 600 up take the bold face, while 0, 400 and 500 stay regular. Bold without a bold
// face thickens the regular face, italic is always a shear, and without the regular face nothing
// is found, even when bold is packed.
const Case CASES[] = {
    {"BoldRequestTakesBoldFace", true, true, 700, false, true, "DejaVuSans-Bold.ttf", false, false},
    {"RegularRequest", true, true, 400, false, true, "DejaVuSans.ttf", false, false},
    {"UnsetWeightIsRegular", true, true, 0, false, true, "DejaVuSans.ttf", false, false},
    {"MediumStaysRegular", true, true, 500, false, true, "DejaVuSans.ttf", false, false},
    {"SemiboldTakesBold", true, true, 600, false, true, "DejaVuSans-Bold.ttf", false, false},
    {"BoldWithoutBoldFaceThickensRegular", true, false, 700, false, true, "DejaVuSans.ttf", true, false},
    {"ItalicIsShearedIn", true, true, 400, true, true, "DejaVuSans.ttf", false, true},
    {"BoldItalic", true, true, 700, true, true, "DejaVuSans-Bold.ttf", false, true},
    {"NothingPacked", false, false, 400, false, false, "", false, false},
    {"RegularMissingBoldPackedRegularRequest", false, true, 400, false, false, "", false, false},
};

class PackedFaces : public ::testing::TestWithParam<Case> {};

TEST_P(PackedFaces, ChoosesFace) {
  const Case& c = GetParam();
  // Each case gets its own folder, removed and recreated, so files from an earlier case or run
  // cannot change the result.
  const fs::path folder = fs::path(::testing::TempDir()) / (std::string("packed_faces_") + c.name);
  fs::remove_all(folder);
  fs::create_directories(folder);
  // Only the file's presence is exercised; its bytes are not a font.
  if (c.regular_packed) std::ofstream(folder / "DejaVuSans.ttf") << "face";
  if (c.bold_packed) std::ofstream(folder / "DejaVuSans-Bold.ttf") << "face";
  set_packed_font_folder(folder.string());
  face_match m;
  // Set before the call, so a found result must overwrite it.
  m.file = "stale";
  ASSERT_EQ(find_sans_face(c.weight, c.italic, m), c.found);
  if (!c.found) return;
  EXPECT_EQ(m.file, (folder / c.file).string());
  EXPECT_EQ(m.index, 0);
  EXPECT_EQ(m.embolden, c.embolden);
  EXPECT_EQ(m.transformed, c.slanted);
  // The matrix is two by two; only the element at index 1 varies, at 0.2 for a sheared italic,
  // while the rest stay identity.
  EXPECT_DOUBLE_EQ(m.matrix[0], 1.0);
  EXPECT_DOUBLE_EQ(m.matrix[1], c.slanted ? 0.2 : 0.0);
  EXPECT_DOUBLE_EQ(m.matrix[2], 0.0);
  EXPECT_DOUBLE_EQ(m.matrix[3], 1.0);
}

INSTANTIATE_TEST_SUITE_P(FindSansFace, PackedFaces, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A folder where the face's name is a folder, not a file: no face.
TEST(FindSansFace, FolderNamedLikeFaceIsNoFace) {
  const fs::path folder = fs::path(::testing::TempDir()) / "packed_faces_folder_named_face";
  fs::remove_all(folder);
  // Folders carrying the face file names must count as missing, so the lookup needs a regular file
  // and not just an existing path.
  fs::create_directories(folder / "DejaVuSans.ttf");
  fs::create_directories(folder / "DejaVuSans-Bold.ttf");
  set_packed_font_folder(folder.string());
  face_match m;
  EXPECT_FALSE(find_sans_face(700, false, m));
  EXPECT_FALSE(find_sans_face(400, false, m));
}

}  // namespace
