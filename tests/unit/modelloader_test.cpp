// The model table and LOADMODELVORM: the one-box example, the value order of every kind,
// counts 0, -1 and 101, reloads, slot bounds, early file ends and missing files.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <palvento/VORM_Model.h>
#include <palvento/io/regional.h>
#include "fixtures/model_slots.h"
#include "support/temp_files.h"

using namespace VORM_Model;
using Palvento::ConversionError;
using Palvento::InOutError;
using Palvento::RangeCheckError;
using testsupport::TempDir;

namespace {

// A .vorm text: the header line, then one marker line per value (value from column 5),
// with `filler` written before every line and `end` after it.
std::string vorm_text(const std::vector<std::string>& values, const std::string& end = "\n",
                      const std::string& filler = "") {
  std::string text = filler + "V[ model header" + end;
  for (const std::string& v : values) text += filler + " [  " + v + end;
  return text;
}

void clear_slot(LONGINT n) { fixtures::cleared_slot(n); }

const std::vector<std::string> ONE_BOX = {
    "0", "0", "0", "1", "1", "1",                 // placement
    "0", "0", "1",                                // triangle, quad and box counts
    "0", "0", "0", "0", "1", "1", "0",            // box 1: switches, texture transform
    "0", "0", "0", "0", "45", "0", "1", "2", "1",  // translation, rotation, scale
    "0", "0", "0", "0", "0"};                     // the other counts

void expect_one_box(const TGLPRIMITIVEMODEL& m) {
  EXPECT_EQ(m.CONRECTION.X, 0.0f);
  EXPECT_EQ(m.CONRECTION.SX, 1.0f);
  EXPECT_EQ(m.CONRECTION.SY, 1.0f);
  EXPECT_EQ(m.CONRECTION.SZ, 1.0f);
  EXPECT_EQ(m.TRIANGLE.COUNT, 0);
  EXPECT_EQ(m.QUAD.COUNT, 0);
  ASSERT_EQ(m.CUBE.COUNT, 1);
  EXPECT_EQ(m.CUBE.TSX[1], 1.0f);
  EXPECT_EQ(m.CUBE.TSY[1], 1.0f);
  EXPECT_EQ(m.CUBE.RX[1], 0.0f);
  EXPECT_EQ(m.CUBE.RY[1], 45.0f);
  EXPECT_EQ(m.CUBE.SX[1], 1.0f);
  EXPECT_EQ(m.CUBE.SY[1], 2.0f);
  EXPECT_EQ(m.CUBE.SZ[1], 1.0f);
  EXPECT_EQ(m.JOINTTUBE.COUNT, 0);
  EXPECT_EQ(m.MORPHTUBE.COUNT, 0);
  EXPECT_EQ(m.SEMISPHERE.COUNT, 0);
  EXPECT_EQ(m.SPHERE.COUNT, 0);
  EXPECT_EQ(m.TORUS.COUNT, 0);
}

// One value of an element as the file carries it: an integer or a float field of the table.
template <class TABLE>
struct FileValue {
  // Exactly one of the two pointers is set, choosing whether the value is written and compared as
  // an integer or a float.
  per_element<LONGINT> TABLE::*integer;
  per_element<SINGLE> TABLE::*real;
};
#define I(TABLE, FIELD) FileValue<TABLE>{&TABLE::FIELD, nullptr}
#define F(TABLE, FIELD) FileValue<TABLE>{nullptr, &TABLE::FIELD}

using TR = TGLTRIANGLE;
using QU = TGLQUAD;
using CU = TGLCUBE;
using JT = TGLJOINTTUBE;
using MT = TGLMORPHTUBE;
using SS = TGLSEMISPHERE;
using SP = TGLSPHERE;
using TO = TGLTORUS;

// The per-element value order of each kind, written out independently of the loader.
const std::vector<FileValue<TR>> TRIANGLE_ORDER = {
    I(TR, SETBLEND), I(TR, SETSPRITE), I(TR, SETBACKFACE), F(TR, TX), F(TR, TY), F(TR, TX2),
    F(TR, TSX), F(TR, TSY), F(TR, TR), F(TR, X), F(TR, Y), F(TR, Z), F(TR, X1), F(TR, Y1),
    F(TR, Z1), F(TR, X2), F(TR, Y2), F(TR, Z2), F(TR, X3), F(TR, Y3), F(TR, Z3), F(TR, RX),
    F(TR, RY), F(TR, RZ)};
// Per element the orders hold 24 values for triangles, 26 for quads, 16 for boxes, 25 for joint
// tubes, 26 for morph tubes, 23 for semispheres, 18 for spheres and 20 for tori; only the triangle
// carries TX2.
const std::vector<FileValue<QU>> QUAD_ORDER = {
    I(QU, SETBLEND), I(QU, SETSPRITE), I(QU, SETBACKFACE), F(QU, TX), F(QU, TY), F(QU, TSX),
    F(QU, TSY), F(QU, TR), F(QU, X), F(QU, Y), F(QU, Z), F(QU, X1), F(QU, Y1), F(QU, Z1),
    F(QU, X2), F(QU, Y2), F(QU, Z2), F(QU, X3), F(QU, Y3), F(QU, Z3), F(QU, X4), F(QU, Y4),
    F(QU, Z4), F(QU, RX), F(QU, RY), F(QU, RZ)};
const std::vector<FileValue<CU>> CUBE_ORDER = {
    I(CU, SETBLEND), I(CU, SETSPRITE), F(CU, TX), F(CU, TY), F(CU, TSX), F(CU, TSY), F(CU, TR),
    F(CU, X), F(CU, Y), F(CU, Z), F(CU, RX), F(CU, RY), F(CU, RZ), F(CU, SX), F(CU, SY), F(CU, SZ)};
const std::vector<FileValue<JT>> JOINTTUBE_ORDER = {
    I(JT, SETBLEND), I(JT, SETSPRITE), I(JT, SETBACKFACE), F(JT, TX), F(JT, TY), F(JT, TSX),
    F(JT, TSY), F(JT, TR), F(JT, X), F(JT, Y), F(JT, Z), F(JT, RX), F(JT, RY), F(JT, RZ),
    F(JT, SX), F(JT, SY), F(JT, SZ), I(JT, N), I(JT, DIVISION), I(JT, START), I(JT, FINE),
    F(JT, R), F(JT, RY1), F(JT, RY2), F(JT, H)};
const std::vector<FileValue<MT>> MORPHTUBE_ORDER = {
    I(MT, SETBLEND), I(MT, SETSPRITE), I(MT, SETBACKFACE), I(MT, SETPLANETEXTURE), F(MT, TX),
    F(MT, TY), F(MT, TSX), F(MT, TSY), F(MT, TR), F(MT, X), F(MT, Y), F(MT, Z), F(MT, RX),
    F(MT, RY), F(MT, RZ), F(MT, SX), F(MT, SY), F(MT, SZ), I(MT, N), I(MT, START), I(MT, FINE),
    F(MT, RS1), F(MT, RS2), F(MT, RI1), F(MT, RI2), F(MT, H)};
const std::vector<FileValue<SS>> SEMISPHERE_ORDER = {
    I(SS, SETBLEND), I(SS, SETSPRITE), I(SS, SETBACKFACE), F(SS, TX), F(SS, TY), F(SS, TSX),
    F(SS, TSY), F(SS, TR), F(SS, X), F(SS, Y), F(SS, Z), F(SS, RX), F(SS, RY), F(SS, RZ),
    F(SS, SX), F(SS, SY), F(SS, SZ), F(SS, R), I(SS, N), I(SS, ND1), I(SS, ND2), I(SS, NDS),
    I(SS, NDI)};
const std::vector<FileValue<SP>> SPHERE_ORDER = {
    I(SP, SETBLEND), I(SP, SETSPRITE), F(SP, TX), F(SP, TY), F(SP, TSX), F(SP, TSY), F(SP, TR),
    F(SP, X), F(SP, Y), F(SP, Z), F(SP, RX), F(SP, RY), F(SP, RZ), F(SP, SX), F(SP, SY),
    F(SP, SZ), F(SP, R), I(SP, N)};
const std::vector<FileValue<TO>> TORUS_ORDER = {
    I(TO, SETBLEND), I(TO, SETSPRITE), F(TO, TX), F(TO, TY), F(TO, TSX), F(TO, TSY), F(TO, TR),
    F(TO, X), F(TO, Y), F(TO, Z), F(TO, RX), F(TO, RY), F(TO, RZ), F(TO, SX), F(TO, SY),
    F(TO, SZ), F(TO, TUBER), F(TO, R), I(TO, SIDES), I(TO, RINGS)};

// Appends a count and `count` elements whose values are the running number `next`
// (integers as they are, floats with a half added).
template <class TABLE>
void append_kind(std::vector<std::string>& values, const std::vector<FileValue<TABLE>>& order,
                 int count, int& next) {
  // Every value is one more than the last, so a field read out of place holds a wrong number;
  // floats end in .5, which no integer field can hold.
  values.push_back(std::to_string(count));
  for (int e = 1; e <= count; ++e)
    for (const FileValue<TABLE>& v : order) {
      values.push_back(v.integer ? std::to_string(next) : std::to_string(next) + ".5");
      ++next;
    }
}

template <class TABLE>
void expect_kind(const TABLE& t, const std::vector<FileValue<TABLE>>& order, int count, int& next) {
  // Walks the same orders with the same running number, so it must start from the value
  // append_kind started from.
  ASSERT_EQ(t.COUNT, count);
  for (int e = 1; e <= count; ++e)
    for (std::size_t k = 0; k < order.size(); ++k, ++next) {
      if (order[k].integer) EXPECT_EQ((t.*order[k].integer)[e], next) << "element " << e << " value " << k + 1;
      else EXPECT_EQ((t.*order[k].real)[e], next + 0.5f) << "element " << e << " value " << k + 1;
    }
}

// All eight kinds with `count` elements each, every value distinct.
std::vector<std::string> every_kind(int count) {
  // Placement takes 1.5 to 6.5 and elements start at 100, apart from both those and the counts.
  std::vector<std::string> values = {"1.5", "2.5", "3.5", "4.5", "5.5", "6.5"};
  int next = 100;
  append_kind(values, TRIANGLE_ORDER, count, next);
  append_kind(values, QUAD_ORDER, count, next);
  append_kind(values, CUBE_ORDER, count, next);
  append_kind(values, JOINTTUBE_ORDER, count, next);
  append_kind(values, MORPHTUBE_ORDER, count, next);
  append_kind(values, SEMISPHERE_ORDER, count, next);
  append_kind(values, SPHERE_ORDER, count, next);
  append_kind(values, TORUS_ORDER, count, next);
  return values;
}

// The first argument is the decimal separator, as the comma cases show; loading tests set '.'
// first because tests here change it.
void decimal_point() { Palvento::platform::set_number_separators('.', ','); }

}  // namespace

TEST(VORMMDL, SlotsStartEmptyAndCheckTheirIndex) {
  const TGLPRIMITIVEMODEL& m = VORMMDL[77];  // no test loads this slot
  // A slot no one loaded is all zero: no counts, no display lists, no image, no texture.
  EXPECT_EQ(m.TRIANGLE.COUNT + m.QUAD.COUNT + m.CUBE.COUNT + m.JOINTTUBE.COUNT, 0);
  EXPECT_EQ(m.MORPHTUBE.COUNT + m.SEMISPHERE.COUNT + m.SPHERE.COUNT + m.TORUS.COUNT, 0);
  EXPECT_EQ(m.TRIANGLE.TRIANGLE + m.QUAD.QUAD + m.CUBE.CUBE + m.JOINTTUBE.JOINTTUBE, 0u);
  EXPECT_EQ(m.MORPHTUBE.MORPHTUBE + m.SEMISPHERE.SEMISPHERE + m.SPHERE.SPHERE + m.TORUS.TORUS, 0u);
  EXPECT_EQ(IMAGEMDLVORM[77], nullptr);
  EXPECT_EQ(TEXTUREMDLVORMTGA[77].TEXID, 0u);

  // Slots run 0 to MAXNUMMDL (150) and element arrays 1 to 100; one step outside either end throws
  // RangeCheckError.
  EXPECT_NO_THROW(VORMMDL[MAXNUMMDL]);
  EXPECT_THROW(VORMMDL[151], RangeCheckError);
  EXPECT_THROW(VORMMDL[-1], RangeCheckError);
  EXPECT_THROW(TEXTUREMDLVORM[151], RangeCheckError);
  EXPECT_THROW(TEXTUREMDLVORMTGA[-1], RangeCheckError);
  EXPECT_THROW(TEXTUREMDLVORMPCX[151], RangeCheckError);
  EXPECT_THROW(IMAGEMDLVORM[151], RangeCheckError);
  EXPECT_THROW(VORMMDL[0].CUBE.SX[101], RangeCheckError);
  EXPECT_THROW(VORMMDL[0].TRIANGLE.SETBLEND[0], RangeCheckError);
}

TEST(LOADMODELVORM, LoadsTheOneBoxExampleWhateverTheLayout) {
  decimal_point();
  TempDir dir;
  // For each line ending, blank lines, comment lines and a line without the " [  " marker are put
  // before every line, and the load must come out as from the plain file.
  for (const std::string end : {"\n", "\r\n", "\r"})
    for (const std::string& filler : std::vector<std::string>{"", "\n", "; a comment line" + end + end + "[ not a value" + end}) {
      SCOPED_TRACE(testing::PrintToString(end + "|" + filler));
      clear_slot(3);
      std::string name = dir.write("box.vorm", vorm_text(ONE_BOX, end, filler) + filler);
      LOADMODELVORM(name.c_str(), 3);
      expect_one_box(VORMMDL[3]);
    }
  // Whole numbers: the same under the other regional setting.
  Palvento::platform::set_number_separators(',', '.');
  clear_slot(3);
  LOADMODELVORM(dir.write("box.vorm", vorm_text(ONE_BOX)).c_str(), 3);
  expect_one_box(VORMMDL[3]);
}

TEST(LOADMODELVORM, ReadsEveryKindInItsFileOrder) {
  decimal_point();
  TempDir dir;
  std::vector<std::string> values = every_kind(2);
  // Header, 6 placement and 8 count lines make 15; two elements of each kind add 2 x 178 = 356, so
  // 371 lines.
  ASSERT_EQ(values.size() + 1, 15u + 2 * (24 + 26 + 16 + 25 + 26 + 23 + 18 + 20));
  clear_slot(10);
  LOADMODELVORM(dir.write("all.vorm", vorm_text(values)).c_str(), 10);

  const TGLPRIMITIVEMODEL& m = VORMMDL[10];
  EXPECT_EQ(m.CONRECTION.X, 1.5f);
  EXPECT_EQ(m.CONRECTION.Y, 2.5f);
  EXPECT_EQ(m.CONRECTION.Z, 3.5f);
  EXPECT_EQ(m.CONRECTION.SX, 4.5f);
  EXPECT_EQ(m.CONRECTION.SY, 5.5f);
  EXPECT_EQ(m.CONRECTION.SZ, 6.5f);
  int next = 100;
  expect_kind(m.TRIANGLE, TRIANGLE_ORDER, 2, next);
  expect_kind(m.QUAD, QUAD_ORDER, 2, next);
  expect_kind(m.CUBE, CUBE_ORDER, 2, next);
  expect_kind(m.JOINTTUBE, JOINTTUBE_ORDER, 2, next);
  expect_kind(m.MORPHTUBE, MORPHTUBE_ORDER, 2, next);
  expect_kind(m.SEMISPHERE, SEMISPHERE_ORDER, 2, next);
  expect_kind(m.SPHERE, SPHERE_ORDER, 2, next);
  expect_kind(m.TORUS, TORUS_ORDER, 2, next);
  // The loader writes neither list fields nor the unused arrays.
  EXPECT_EQ(m.CUBE.CUBE, 0u);
  EXPECT_FALSE(m.TRIANGLE.BLEND[1]);
  EXPECT_EQ(m.QUAD.TEXTURE[1], nullptr);
  // FILEIN is closed once the load ends, so the next load can open its file.
  EXPECT_EQ(Palvento::FILEIN.open, false);
}

TEST(LOADMODELVORM, LoadsAnEmptyModelAndIgnoresWhatFollows) {
  decimal_point();
  TempDir dir;
  std::vector<std::string> values = {"1", "2", "3", "0.5", "0.5", "0.5",
                                     "0", "0", "0", "0", "0", "0", "0", "0",
                                     "not a number", "12 "};
  clear_slot(11);
  // With all eight counts zero only 14 values are read; "not a number" and "12 " would each stop a
  // load, as "1 " does below, if they were reached.
  LOADMODELVORM(dir.write("empty.vorm", vorm_text(values)).c_str(), 11);
  EXPECT_EQ(VORMMDL[11].CONRECTION.Z, 3.0f);
  EXPECT_EQ(VORMMDL[11].CONRECTION.SY, 0.5f);
  EXPECT_EQ(VORMMDL[11].TORUS.COUNT, 0);
}

TEST(LOADMODELVORM, StoresANegativeCountAndReadsNoElement) {
  decimal_point();
  TempDir dir;
  std::vector<std::string> values = {"0", "0", "0", "1", "1", "1", "-1"};
  int next = 100;
  append_kind(values, QUAD_ORDER, 1, next);
  // Counts of kinds 3 to 8: boxes, joint tubes, morph tubes (-7), semispheres, spheres and tori.
  for (int kind = 3; kind <= 8; ++kind) values.push_back(kind == 5 ? "-7" : "0");
  clear_slot(12);
  LOADMODELVORM(dir.write("neg.vorm", vorm_text(values)).c_str(), 12);
  const TGLPRIMITIVEMODEL& m = VORMMDL[12];
  // A negative count is stored as read and no element follows it, so the quad count comes next in
  // the file and triangle 1 stays zero.
  EXPECT_EQ(m.TRIANGLE.COUNT, -1);
  EXPECT_EQ(m.TRIANGLE.SETBLEND[1], 0);
  next = 100;
  expect_kind(m.QUAD, QUAD_ORDER, 1, next);
  EXPECT_EQ(m.MORPHTUBE.COUNT, -7);
  EXPECT_EQ(m.TORUS.COUNT, 0);
}

TEST(LOADMODELVORM, StopsAtCountAbove100) {
  decimal_point();
  TempDir dir;
  std::vector<std::string> values = {"0", "0", "0", "1", "1", "1"};
  int next = 100;
  // 101 triangles of 24 values each: elements 1 to 100 are stored, and the stop comes on the first
  // value of element 101.
  append_kind(values, TRIANGLE_ORDER, 101, next);
  clear_slot(13);
  std::string name = dir.write("big.vorm", vorm_text(values));
  try {
    LOADMODELVORM(name.c_str(), 13);
    FAIL() << "no stop";
  } catch (const RangeCheckError& e) {
    // Named at the count; the note says where the reading stopped (1 + 6 + 1 + 100 x 24 + 1).
    EXPECT_EQ(std::string(e.what()), name + ":8: TRIANGLE.COUNT: Range check error\n"
                                            "the count is 101, a model holds at most 100 elements of a kind "
                                            "(stopped at line 2409, TRIANGLE.SETBLEND[101])");
  }
  const TGLPRIMITIVEMODEL& m = VORMMDL[13];
  EXPECT_EQ(m.TRIANGLE.COUNT, 101);  // stored as read, before its elements
  next = 100;
  for (int e = 1; e <= 100; ++e) {
    EXPECT_EQ(m.TRIANGLE.SETBLEND[e], next) << e;
    // RZ is the 24th triangle value, so it holds the element's first number plus 23, plus the
    // float's half.
    EXPECT_EQ(m.TRIANGLE.RZ[e], next + 23 + 0.5f) << e;
    next += 24;
  }
  // Element 101's first value was read before the stop.
  EXPECT_EQ(Palvento::FILELINE, " [  " + std::to_string(next));

  // The largest table loads in full.
  values = {"0", "0", "0", "1", "1", "1"};
  next = 100;
  // Exactly 100 elements is within bounds; the last value written is next - 1.
  append_kind(values, TRIANGLE_ORDER, 100, next);
  for (int kind = 2; kind <= 8; ++kind) values.push_back("0");
  LOADMODELVORM(dir.write("full.vorm", vorm_text(values)).c_str(), 13);
  EXPECT_EQ(m.TRIANGLE.COUNT, 100);
  EXPECT_EQ(m.TRIANGLE.RZ[100], next - 1 + 0.5f);
}

TEST(LOADMODELVORM, ReloadWithFewerElementsKeepsTheOldSurplus) {
  decimal_point();
  TempDir dir;
  // Each box takes 16 numbers: with first 100, box 2 starts at 116 and box 3 runs 132 to 147, SZ
  // being its last.
  auto boxes = [](int count, int first) {
    std::vector<std::string> values = {"0", "0", "0", "1", "1", "1", "0", "0"};
    append_kind(values, CUBE_ORDER, count, first);
    for (int kind = 4; kind <= 8; ++kind) values.push_back("0");
    return values;
  };
  clear_slot(14);
  LOADMODELVORM(dir.write("three.vorm", vorm_text(boxes(3, 100))).c_str(), 14);
  // A reload writes only as many elements as its count says; boxes 2 and 3 keep the first load's
  // numbers.
  LOADMODELVORM(dir.write("one.vorm", vorm_text(boxes(1, 500))).c_str(), 14);
  const TGLCUBE& c = VORMMDL[14].CUBE;
  EXPECT_EQ(c.COUNT, 1);
  EXPECT_EQ(c.SETBLEND[1], 500);
  EXPECT_EQ(c.SETBLEND[2], 116);  // left from the first load, beyond the count
  EXPECT_EQ(c.SZ[3], 147.5f);
}

TEST(LOADMODELVORM, Slot150LoadsAnd151Stops) {
  decimal_point();
  TempDir dir;
  std::string name = dir.write("box.vorm", vorm_text(ONE_BOX));
  clear_slot(MAXNUMMDL);
  LOADMODELVORM(name.c_str(), MAXNUMMDL);
  expect_one_box(VORMMDL[MAXNUMMDL]);
  for (LONGINT bad : {151, -1}) {
    // Cleared, so FILELINE below shows what this call read.
    Palvento::FILELINE.clear();
    try {
      LOADMODELVORM(name.c_str(), bad);
      ADD_FAILURE() << "no stop";
    } catch (const RangeCheckError& e) {
      EXPECT_EQ(std::string(e.what()), name + ":2: CONRECTION.X: Range check error\nmodel slot " +
                                           std::to_string(bad) + " is outside 0..150");
    }
    EXPECT_EQ(Palvento::FILELINE, " [  0");  // the header and the first value were read
  }
}

TEST(LOADMODELVORM, SkipsAMissingFileSilently) {
  decimal_point();
  TempDir dir;
  std::string name = dir.write("box.vorm", vorm_text(ONE_BOX));
  clear_slot(15);
  LOADMODELVORM(name.c_str(), 15);
  std::string missing = dir.path + "/missing.vorm";
  // A missing file, an empty name, a null pointer and a folder all return quietly, even with slot
  // 151, so the file is tested before the slot; stderr stays empty and slot 15 keeps its box.
  testing::internal::CaptureStderr();
  EXPECT_NO_THROW(LOADMODELVORM(missing.c_str(), 15));
  EXPECT_NO_THROW(LOADMODELVORM(missing.c_str(), 151));
  EXPECT_NO_THROW(LOADMODELVORM("", 15));
  EXPECT_NO_THROW(LOADMODELVORM(nullptr, 15));
  EXPECT_NO_THROW(LOADMODELVORM(dir.path.c_str(), 15));  // a folder is not a model file
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  expect_one_box(VORMMDL[15]);
}

TEST(LOADMODELVORM, StopsNamingAFileThatEndsEarly) {
  decimal_point();
  TempDir dir;
  std::vector<std::string> values(ONE_BOX.begin(), ONE_BOX.begin() + 20);  // ends inside box 1
  clear_slot(16);
  std::string name = dir.write("short.vorm", vorm_text(values) + "; trailing comment\n\n");
  try {
    LOADMODELVORM(name.c_str(), 16);
    FAIL() << "no stop";
  } catch (const InOutError& e) {
    // The last line of the file, and the field the loader was about to read.
    EXPECT_EQ(std::string(e.what()), name + ":23: CUBE.RY[1]: Read beyond end of file \"" + name + "\"");
  }
  const TGLPRIMITIVEMODEL& m = VORMMDL[16];
  // Values read before the end stay stored.
  EXPECT_EQ(m.CUBE.COUNT, 1);
  EXPECT_EQ(m.CUBE.TSY[1], 1.0f);
  EXPECT_EQ(m.CUBE.Z[1], 0.0f);
  EXPECT_EQ(m.CUBE.RX[1], 0.0f);
  EXPECT_EQ(m.CUBE.RY[1], 0.0f);  // never reached
}

TEST(LOADMODELVORM, StopsOnAMalformedValueKeepingWhatCameBefore) {
  decimal_point();
  TempDir dir;
  std::vector<std::string> values = ONE_BOX;
  values[23] = "2.25    ";  // a float may be followed by blanks
  values[8] = "1 ";         // an integer may not
  clear_slot(17);
  std::string name = dir.write("bad.vorm", vorm_text(values));
  try {
    LOADMODELVORM(name.c_str(), 17);
    FAIL() << "no stop";
  } catch (const ConversionError& e) {
    EXPECT_EQ(std::string(e.what()), name + ":10: CUBE.COUNT: \"1 \" is an invalid integer");
  }
  EXPECT_EQ(VORMMDL[17].QUAD.COUNT, 0);
  EXPECT_EQ(VORMMDL[17].CONRECTION.SZ, 1.0f);

  values[8] = "1";
  LOADMODELVORM(dir.write("good.vorm", vorm_text(values)).c_str(), 17);
  EXPECT_EQ(VORMMDL[17].CUBE.SY[1], 2.25f);

  // Regional settings: the decimal comma reads 2,25 and refuses 2.25.
  Palvento::platform::set_number_separators(',', '.');
  // Under a comma decimal separator "2.25" no longer reads; the other values are whole numbers and
  // read either way.
  EXPECT_THROW(LOADMODELVORM(dir.write("good.vorm", vorm_text(values)).c_str(), 17), ConversionError);
  values[23] = "2,25";
  LOADMODELVORM(dir.write("comma.vorm", vorm_text(values)).c_str(), 17);
  EXPECT_EQ(VORMMDL[17].CUBE.SY[1], 2.25f);
}

// Faults an author makes, each placed at its physical line (comments and blank lines count)
// and named by its field.
TEST(LOADMODELVORM, StopsNameTheFileTheLineAndTheField) {
  decimal_point();
  struct Case {
    const char* what;
    std::vector<std::string> values;
    std::string prefix;  // lines before the header
    std::string expected;  // after "NAME:"
  };
  std::vector<std::string> left_aligned = ONE_BOX;
  // A count followed by blanks, as in a left-aligned column, is refused like "1 ".
  left_aligned[8] = "1             ";
  std::vector<std::string> deleted = ONE_BOX;
  deleted.erase(deleted.begin() + 12);  // box 1 TSX gone: the file ends one value early
  std::vector<std::string> tab = ONE_BOX;
  // Tab and escape characters show in the message as \x09 and \x1B, never raw.
  tab[22] = ".25\tZ";
  std::vector<std::string> comma = ONE_BOX;
  comma[21] = "3,5";
  std::vector<std::string> control = ONE_BOX;
  control[24] = "1\x1b[31m";
  std::vector<std::string> torus = ONE_BOX;
  torus.back() = "1";
  for (const char* v : {"0", "0", "0", "0", "1", "1", "0", "0", "0", "0", "0", "0", "0", "1", "1", "1", "1", "3"})
    torus.push_back(v);
  torus.push_back("  12 ");  // SIDES with a trailing blank
  torus.push_back("24");
  // Two prefix lines move every line number down by 2: 10 becomes 12.
  const Case cases[] = {
      {"left-aligned count", left_aligned, "", ":10: CUBE.COUNT: \"1             \" is an invalid integer"},
      {"comment lines count", left_aligned, "; a comment\n\n", ":12: CUBE.COUNT: \"1             \" is an invalid integer"},
      {"deleted line", deleted, "", ":30: TORUS.COUNT: Read beyond end of file"},
      {"tab before a value", tab, "", ":24: CUBE.SX[1]: \".25\\x09Z\" is an invalid float"},
      {"comma decimal", comma, "", ":23: CUBE.RZ[1]: \"3,5\" is an invalid float\n"
                                   "the decimal separator in force is \".\" (set by the program); "
                                   "this value is written with \",\""},
      {"control character", control, "", ":26: CUBE.SZ[1]: \"1\\x1B[31m\" is an invalid float"},
      {"torus sides", torus, "", ":50: TORUS.SIDES[1]: \"  12 \" is an invalid integer"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string name = dir.write("bad.vorm", c.prefix + vorm_text(c.values));
    try {
      LOADMODELVORM(name.c_str(), 18);
      ADD_FAILURE() << "no stop";
    } catch (const Palvento::FatalError& e) {
      std::string text = e.what();
      // Only the start is compared, as long as the expected text, so a note after it does not
      // matter.
      EXPECT_EQ(text.substr(0, name.size() + c.expected.size()), name + c.expected);
      EXPECT_EQ(text.find('\x1b'), std::string::npos);
    }
    EXPECT_FALSE(Palvento::FILEIN.open);  // the next file can be read
  }
}
