// The vorm tool run as a user runs it: check on good and bad models (each fault placed at its
// file, line and field, every file reported), warnings, info, options; and the format guide's
// model, taken from the guide itself, through the tool and the loader.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <palvento/VORM_Model.h>
#include <palvento/io/regional.h>
#include "support/temp_files.h"

using testsupport::TempDir;

namespace {

struct ToolRun {
  int status;
  std::string out;  // stdout and stderr together
};

// Runs the tool with a point locale, whatever the machine's; `streams` picks what is kept
// ("2>&1" both, "2>/dev/null" stdout, "2>&1 >/dev/null" stderr).
ToolRun vorm(const std::string& arguments, const std::string& locale = "C", const std::string& streams = "2>&1") {
  std::string command = "LC_ALL=" + locale + " '" VORM_TOOL "' " + arguments + " " + streams;
  ToolRun r{-1, ""};
  std::FILE* p = popen(command.c_str(), "r");
  if (!p) return r;
  char chunk[4096];
  std::size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, p)) > 0) r.out.append(chunk, n);
  int status = pclose(p);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The house layout: value right-aligned in columns 5-18, the field's name after column 18.
std::string marker(const std::string& value, const std::string& note = "") {
  std::string v = value.size() < 14 ? std::string(14 - value.size(), ' ') + value : value;
  return " [  " + v + (note.empty() ? "" : "   " + note);
}

// One box, with a comment line before each part (lines are numbered in the comments).
std::vector<std::string> one_box() {
  return {"; one box",                                                  // 1
          " [ VORM model: one box",                                     // 2
          marker("0.0", "X"), marker("0.0", "Y"), marker("0.0", "Z"),  // 3-5
          marker("1.0", "SX"), marker("1.0", "SY"), marker("1.0", "SZ"),  // 6-8
          "; counts of triangles and quads",                            // 9
          marker("0"), marker("0"),                                     // 10-11
          marker("1", "CUBE.COUNT"),                                    // 12
          marker("0", "SETBLEND"), marker("0", "SETSPRITE"),            // 13-14
          marker("0.0"), marker("0.0"), marker("1.0"), marker("1.0"), marker("0.0"),  // 15-19 TX..TR
          marker("0.0"), marker("0.0"), marker("0.0"),                  // 20-22 X Y Z
          marker("0.0"), marker("45.0"), marker("0.0"),                 // 23-25 RX RY RZ
          marker("1.0"), marker("2.0"), marker("1.0"),                  // 26-28 SX SY SZ
          marker("0"), marker("0"), marker("0"), marker("0"), marker("0")};  // 29-33 other counts
}

std::string text_of(const std::vector<std::string>& lines) {
  std::string t;
  for (const std::string& l : lines) t += l + "\n";
  return t;
}

// A torus model whose element 1 has the given SIDES line.
std::vector<std::string> torus_with_sides(const std::string& sides_line) {
  std::vector<std::string> m = one_box();
  m.back() = marker("1", "TORUS.COUNT");  // line 33
  for (const char* v : {"0", "0", "0.0", "0.0", "1.0", "1.0", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0",
                        "0.0", "1.0", "1.0", "1.0", "0.5", "2.0"})
    m.push_back(marker(v));  // lines 34-51
  m.push_back(sides_line);    // 52
  m.push_back(marker("12"));  // 53
  return m;
}

// The one box with every value line named after column 18, as the format guide recommends.
std::vector<std::string> named_box() {
  const char* names[] = {"X", "Y", "Z", "SX", "SY", "SZ", nullptr, "TRIANGLE.COUNT", "QUAD.COUNT", "CUBE.COUNT",
                         "SETBLEND", "SETSPRITE", "TX", "TY", "TSX", "TSY", "TR", "X", "Y", "Z", "RX", "RY", "RZ",
                         "SX", "SY", "SZ", "JOINTTUBE.COUNT", "MORPHTUBE.COUNT", "SEMISPHERE.COUNT", "SPHERE.COUNT",
                         "TORUS.COUNT"};
  std::vector<std::string> m = one_box();
  std::size_t name = 0;
  for (std::size_t k = 2; k < m.size(); ++k) {
    if (m[k].rfind(" [", 0) != 0) continue;
    while (!names[name]) ++name;
    const std::string value = m[k].substr(4, 14);
    m[k] = " [  " + value + "   " + names[name++];
  }
  return m;
}

// One box and one element of the kind whose count stands at COUNT_LINE (29 joint tubes, 32
// spheres), with the given values after its count.
std::vector<std::string> box_and(int count_line, const std::vector<std::string>& values) {
  std::vector<std::string> m = one_box();
  m[count_line - 1] = marker("1");
  std::vector<std::string> element;
  for (const std::string& v : values) element.push_back(marker(v));
  m.insert(m.begin() + count_line, element.begin(), element.end());
  return m;
}

std::vector<std::string> joint_tube(const std::string& n, const std::string& division) {
  return box_and(29, {"0", "0", "0", "0.0", "0.0", "1.0", "1.0", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0",
                      "1.0", "1.0", "1.0", n, division, "0", "0", "1.0", "0.0", "0.0", "2.0"});
}

std::vector<std::string> sphere(const std::string& n) {
  return box_and(32, {"0", "0", "0.0", "0.0", "1.0", "1.0", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "1.0",
                      "1.0", "1.0", "2.0", n});
}

}  // namespace

TEST(VormCheck, PlacesEveryFaultAtItsFileLineAndFieldAndGoesOn) {
  TempDir dir;
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::string expected;  // the report line after "FILE:"
  };
  std::vector<Case> cases;
  auto with = [](int line, const std::string& text) {
    std::vector<std::string> m = one_box();
    m[line - 1] = text;
    return m;
  };
  cases.push_back({"left_count.vorm", with(12, " [  1             "), "12: CUBE.COUNT: \"1             \" is an invalid integer"});
  std::vector<std::string> deleted = one_box();
  deleted.erase(deleted.begin() + 16);  // TSX of the box: everything after moves up one value
  cases.push_back({"deleted.vorm", deleted, "32: TORUS.COUNT: Read beyond end of file"});
  // Tabs for blanks: the value and its note slide into other columns.
  cases.push_back({"tab.vorm", with(24, " [\t45.0\tRY"), "24: CUBE.RY[1]: \"5.0\\x09RY\" is an invalid float"});
  cases.push_back({"comma.vorm", with(27, marker("2,5")), "27: CUBE.SY[1]: \"           2,5\" is an invalid float"});
  cases.push_back({"control.vorm", with(20, " [  0.0\x1b[2J"), "20: CUBE.X[1]: \"0.0\\x1B[2J\" is an invalid float"});
  cases.push_back({"sides.vorm", torus_with_sides(" [  24            "), "52: TORUS.SIDES[1]: \"24            \" is an invalid integer"});
  std::vector<std::string> early = one_box();
  early.resize(25);
  cases.push_back({"early.vorm", early, "25: CUBE.SX[1]: Read beyond end of file"});
  std::vector<std::string> many = one_box();
  many[11] = marker("101");
  many.resize(12);
  for (int e = 0; e < 101; ++e)
    for (int v = 0; v < 16; ++v) many.push_back(marker(v < 2 ? "0" : "1.0"));
  cases.push_back({"many.vorm", many, "12: CUBE.COUNT: Range check error"});
  // The builder's vertex limit, placed at the element's first line (torus 1 begins at line 34).
  cases.push_back({"huge.vorm", torus_with_sides(marker("2000000")), "34: TORUS[1]: the model would hold more than"});

  std::string files = dir.write("good.vorm", text_of(one_box()));
  for (const Case& c : cases) files += " " + dir.write(c.name, text_of(c.lines));
  ToolRun r = vorm("check " + files + " " + dir.path + "/missing.vorm");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << "a raw control character reached the terminal";
  std::vector<std::string> lines = lines_of(r.out);
  for (const Case& c : cases) {
    std::string prefix = "vorm check: " + dir.path + "/" + c.name + ":" + c.expected;
    bool found = false;
    for (const std::string& l : lines) found = found || l.rfind(prefix, 0) == 0;
    EXPECT_TRUE(found) << "no line starting " << prefix << " in:\n" << r.out;
  }
  EXPECT_NE(r.out.find(dir.path + "/good.vorm: good: 0 triangles, 0 quads, 1 box, 0 joint tubes"), std::string::npos);
  EXPECT_NE(r.out.find("vorm check: " + dir.path + "/missing.vorm: no such file"), std::string::npos);
  // Each fault has its hint of how to fix it.
  EXPECT_NE(r.out.find("left_count.vorm:12: CUBE.COUNT: \"1             \" is an invalid integer\n"
                       "vorm check: hint: an integer must end in column 18: right-align it"),
            std::string::npos) << r.out;
  EXPECT_NE(r.out.find("hint: --decimal , reads the file as written with \",\""), std::string::npos) << r.out;
  // Stops and warnings go to stderr, the good file's summary to stdout.
  ToolRun out_only = vorm("check " + files, "C", "2>/dev/null");
  EXPECT_NE(out_only.out.find("good.vorm: good:"), std::string::npos) << out_only.out;
  EXPECT_EQ(out_only.out.find("invalid"), std::string::npos) << out_only.out;
  EXPECT_EQ(out_only.out.find("warning"), std::string::npos) << out_only.out;
  // A count above what follows is named as such, and the comma gets its one line of why.
  EXPECT_NE(r.out.find("early.vorm:12: CUBE.COUNT: warning: the count is 1, more boxes than follow"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("the decimal separator in force is \".\" (LC_NUMERIC C, from LC_ALL); this value is written with \",\""),
            std::string::npos);
}

TEST(VormCheck, ReadsCommaDecimalsWhereTheLocaleSaysSo) {
  TempDir dir;
  std::string comma_text = text_of(one_box());
  for (char& c : comma_text)
    if (c == '.') c = ',';
  std::string name = dir.write("comma.vorm", comma_text);
  if (vorm("--version", "it_IT.UTF-8").out.find("vorm ") == std::string::npos) GTEST_SKIP();
  ToolRun italian = vorm("check " + name, "it_IT.UTF-8");
  if (italian.out.find("not installed") != std::string::npos) GTEST_SKIP() << "it_IT.UTF-8 not generated";
  EXPECT_EQ(italian.status, 0) << italian.out;
  EXPECT_NE(italian.out.find("bounds: (-1.41421, -2, -1.41421) to (1.41421, 2, 1.41421)"), std::string::npos) << italian.out;
  // And the same model written with points stops there, saying why.
  ToolRun points = vorm("check " + dir.write("point.vorm", text_of(one_box())), "it_IT.UTF-8");
  EXPECT_EQ(points.status, 2);
  EXPECT_NE(points.out.find("point.vorm:3: CONRECTION.X: \"           0.0\" is an invalid float\n"
                            "vorm check: the decimal separator in force is \",\" (LC_NUMERIC it_IT.UTF-8, from LC_ALL)"),
            std::string::npos)
      << points.out;
  // From LANG, the way out is LC_NUMERIC alone; from LC_ALL, LC_ALL must go too.
  ToolRun from_lang = vorm("check " + dir.path + "/point.vorm", "'' LANG=it_IT.UTF-8 LC_NUMERIC=");
  EXPECT_NE(from_lang.out.find("(LC_NUMERIC it_IT.UTF-8, from LANG); this value is written with \".\"; to read files "
                               "written with \".\", run the program with LC_NUMERIC=C\n"),
            std::string::npos)
      << from_lang.out;
  EXPECT_NE(points.out.find("run the program with LC_NUMERIC=C and LC_ALL unset"), std::string::npos) << points.out;
}

TEST(VormCheck, WarnsAboutWhatLoadsButIsSurelyAMistake) {
  TempDir dir;
  std::vector<std::string> m = torus_with_sides(marker("24"));
  m[12] = marker("2", "SETBLEND");            // line 13: a switch of 2
  m[25] = " [             1.0 2.0";             // line 26: a second value after column 18
  m[49] = marker("-0.5", "TUBER");            // line 50: a negative radius
  m[18] = " [           0.00000001";            // line 19: a value written too far right
  ToolRun r = vorm("check " + dir.write("warn.vorm", text_of(m)));
  EXPECT_EQ(r.status, 0) << r.out;
  const std::string f = dir.path + "/warn.vorm:";
  for (const std::string& w : {f + "13: CUBE.SETBLEND[1]: warning: switch is 2", f + "26: CUBE.SX[1]: warning: text after column 18",
                               f + "50: TORUS.TUBER[1]: warning: negative radius", f + "19: CUBE.TR[1]: warning: text after column 18"})
    EXPECT_NE(r.out.find(w), std::string::npos) << w << "\n" << r.out;
  // The house layout (names after column 18) warns of nothing.
  ToolRun clean = vorm("check " + dir.write("clean.vorm", text_of(one_box())));
  EXPECT_EQ(clean.status, 0);
  EXPECT_EQ(clean.out.find("warning"), std::string::npos) << clean.out;
}

TEST(VormInfo, PlacementCountsBoundsAndTriangles) {
  TempDir dir;
  std::vector<std::string> m = torus_with_sides(marker("8"));
  m[2] = marker("10.0");  // placement X
  ToolRun r = vorm("info " + dir.write("info.vorm", text_of(m)));
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("placement:  at (10, 0, 0), scale (1, 1, 1)"), std::string::npos) << r.out;
  // A box is 6 faces of 2 triangles; a torus of 8 sides and 12 rings, 12 strips of 2 x 9 pairs.
  EXPECT_NE(r.out.find("CUBE           1   triangles 12"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("TORUS          1   triangles 192"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("triangles:  204"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("bounds:     (7.5, -2.5, -1.41421) to (12.5, 2.5, 1.41421)"), std::string::npos) << r.out;
}

TEST(Vorm, HelpVersionAndClearErrors) {
  struct Case {
    std::string arguments;
    int status;
    std::string says;
  };
  const Case cases[] = {
      {"--help", 0, "  check "},
      {"help", 0, "vorm help COMMAND"},
      {"help check", 0, "usage: vorm check FILE..."},
      {"help paint", 1, "vorm help: no command 'paint'"},
      {"--version", 0, "vorm 1."},
      {"", 1, "usage: vorm COMMAND"},
      {"--bogus", 1, "vorm: unknown option '--bogus'"},
      {"paint", 1, "vorm: unknown command 'paint'"},
      {"check", 1, "vorm check: no file given (vorm help check)"},
      {"check --fast x.vorm", 1, "vorm check: unknown option '--fast'"},
      {"check --decimal x.vorm", 1, "vorm check: --decimal takes \".\" or \",\", not 'x.vorm'"},
      {"info", 1, "vorm info: no file given"},
      {"info /nonexistent/m.vorm", 1, "vorm info: /nonexistent/m.vorm: no such file"},
      {"check /nonexistent/m.vorm", 1, "vorm check: /nonexistent/m.vorm: no such file"},
      {"view /nonexistent/m.vorm", 1, "vorm view: /nonexistent/m.vorm: no such file"},
      {"view", 1, "vorm view: no model given"},
  };
  for (const Case& c : cases) {
    ToolRun r = vorm(c.arguments);
    EXPECT_EQ(r.status, c.status) << c.arguments << "\n" << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.arguments << "\n" << r.out;
  }
}

// "vorm help" lists every command; each has its usage, the same through help and --help.
TEST(Vorm, HelpListsEveryCommandAndEachHasItsOwn) {
  ToolRun list = vorm("help", "C", "2>/dev/null");
  ASSERT_EQ(list.status, 0);
  for (const char* name : {"check", "info", "fmt", "export", "export-showcase", "render", "view"}) {
    EXPECT_NE(list.out.find(std::string("\n  ") + name + " "), std::string::npos) << name << "\n" << list.out;
    ToolRun help = vorm(std::string("help ") + name, "C", "2>/dev/null");
    EXPECT_EQ(help.status, 0) << name;
    EXPECT_EQ(help.out.rfind(std::string("usage: vorm ") + name + " ", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("--decimal . | ,"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("Exit status: 0"), std::string::npos) << help.out;
    ToolRun dashed = vorm(std::string(name) + " --help", "C", "2>/dev/null");
    EXPECT_EQ(dashed.status, 0) << name;
    EXPECT_EQ(dashed.out, help.out) << name;
  }
}

// --decimal states the convention of the file read, whatever the locale.
TEST(VormCheck, DecimalOptionReadsTheFileAsWritten) {
  TempDir dir;
  std::string comma_text = text_of(one_box());
  for (char& c : comma_text)
    if (c == '.') c = ',';
  const std::string comma = dir.write("comma.vorm", comma_text), point = dir.write("point.vorm", text_of(one_box()));
  ToolRun read = vorm("check --decimal , " + comma);
  EXPECT_EQ(read.status, 0) << read.out;
  EXPECT_NE(read.out.find("bounds: (-1.41421, -2, -1.41421) to (1.41421, 2, 1.41421)"), std::string::npos) << read.out;
  ToolRun stopped = vorm("check " + point + " --decimal ,");
  EXPECT_EQ(stopped.status, 2) << stopped.out;
  EXPECT_NE(stopped.out.find("the decimal separator in force is \",\" (--decimal ,); this value is written with \".\"\n"
                             "vorm check: hint: --decimal . reads the file as written with \".\""),
            std::string::npos) << stopped.out;
}

// Mistakes that load, or stop far from their cause: each warned about at its own line, with a
// hint, while the file's stop (if any) still comes.
TEST(VormCheck, WarnsAboutAuthorMistakesAtTheirLines) {
  TempDir dir;
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::string warning;  // after "vorm check: FILE:"
  };
  auto with = [](int line, const std::string& text) {
    std::vector<std::string> m = named_box();
    m[line - 1] = text;
    return m;
  };
  std::vector<std::string> bom = named_box();
  bom[0] = "\xEF\xBB\xBF [ VORM model: one box";
  bom.erase(bom.begin() + 1);
  std::vector<std::string> trailing = named_box();
  trailing.push_back(marker("0"));
  trailing.push_back("; left over");
  trailing.push_back(marker("0"));
  std::vector<std::string> doubled = named_box();
  doubled.insert(doubled.begin() + 20, doubled[19]);  // the box's X twice
  const Case cases[] = {
      {"column4.vorm", with(24, " [ 45.0           RY"), "24: CUBE.RY[1]: warning: the value starts in column 4: \"45.0\" is read as \"5.0\""},
      {"column3.vorm", with(24, " [45.0            RY"), "24: CUBE.RY[1]: warning: the value starts in column 3: \"45.0\" is read as \".0\""},
      {"bracket1.vorm", with(20, "[               0.0   X"), "20: warning: \"[\" stands in column 1, not 2: the line is not a marker line"},
      {"bracket3.vorm", with(20, "  [             0.0   X"), "20: warning: \"[\" stands in column 3, not 2"},
      {"bom.vorm", bom, "1: warning: the file begins with a UTF-8 byte-order mark"},
      {"negative.vorm", with(10, marker("-1", "TRIANGLE.COUNT")), "10: TRIANGLE.COUNT: warning: the count is -1"},
      {"trailing.vorm", trailing, "34: warning: 2 marker lines after the last element, never read"},
      {"doubled.vorm", doubled, "21: CUBE.Y[1]: warning: the name after column 18 is \"X\" but this line is read as CUBE.Y[1]: "
                                "a line may be missing or doubled above"},
      {"shifted.vorm", with(20, "[               0.0   X"), "21: CUBE.X[1]: warning: the name after column 18 is \"Y\""},
      {"tube_n.vorm", joint_tube("0", "1"), "47: JOINTTUBE.N[1]: warning: this joint tube draws nothing"},
      {"tube_division.vorm", joint_tube("12", "0"), "48: JOINTTUBE.DIVISION[1]: warning: this joint tube draws nothing"},
      {"sphere_odd.vorm", sphere("7"), "50: SPHERE.N[1]: warning: N is 7: an odd N leaves the sphere open at the bottom"},
      {"sphere_point.vorm", sphere("2"), "50: SPHERE.N[1]: warning: this sphere draws nothing"},
      {"torus_sides.vorm", torus_with_sides(marker("0")), "52: TORUS.SIDES[1]: warning: this torus draws nothing"},
      {"torus_negative.vorm", torus_with_sides(marker("-3")), "52: TORUS.SIDES[1]: warning: this torus draws nothing"},
  };
  for (const Case& c : cases) {
    const std::string file = dir.write(c.name, text_of(c.lines));
    ToolRun r = vorm("check " + file, "C", "2>&1 >/dev/null");
    const std::string expected = "vorm check: " + file + ":" + c.warning;
    bool found = false;
    for (const std::string& l : lines_of(r.out))
      found = found || (l.rfind(expected, 0) == 0 && l.find("; hint: ") != std::string::npos);
    EXPECT_TRUE(found) << "no line starting " << expected << " with a hint in:\n" << r.out;
  }
  // The house layout of the guide warns of nothing: the names fit, nothing follows the last value.
  ToolRun clean = vorm("check " + dir.write("named.vorm", text_of(named_box())));
  EXPECT_EQ(clean.status, 0) << clean.out;
  EXPECT_EQ(clean.out.find("warning"), std::string::npos) << clean.out;
}

namespace {

std::string read_file(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The model of a file as the loader reads it under the given decimal separator, every byte of
// its slot (zeroed first, so that only what the file gives can differ).
std::vector<unsigned char> slot_bytes(const std::string& file, char decimal) {
  using namespace VORM_Model;
  Palvento::platform::set_number_separators(decimal, decimal == '.' ? ',' : '.');
  std::memset(&VORMMDL[7], 0, sizeof(TGLPRIMITIVEMODEL));
  LOADMODELVORM(file.c_str(), 7);
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&VORMMDL[7]);
  return std::vector<unsigned char>(bytes, bytes + sizeof(TGLPRIMITIVEMODEL));
}

}  // namespace

// Every shipped model, formatted with either separator, reads back value for value.
TEST(VormFmt, EveryShippedModelReadsTheSameAfter) {
  TempDir dir;
  int models = 0;
  for (const auto& entry : std::filesystem::directory_iterator(SOURCE_DIR "/modelli")) {
    if (entry.path().extension() != ".vorm") continue;
    ++models;
    const std::string original = entry.path().string(), name = entry.path().filename().string();
    const std::vector<unsigned char> before = slot_bytes(original, '.');
    const std::string point = dir.write("point_" + name, read_file(original));
    const std::string comma = dir.write("comma_" + name, read_file(original));
    ToolRun checked = vorm("fmt --check " + point);
    EXPECT_EQ(checked.status, 1) << checked.out;
    EXPECT_EQ(read_file(point), read_file(original)) << "--check changed " << name;
    ToolRun formatted = vorm("fmt " + point, "C", "2>&1 >/dev/null");
    EXPECT_EQ(formatted.status, 0) << formatted.out;
    EXPECT_EQ(formatted.out, "") << formatted.out;
    ToolRun turned = vorm("fmt --decimal , " + comma);
    EXPECT_EQ(turned.status, 0) << turned.out;
    EXPECT_TRUE(slot_bytes(point, '.') == before) << name << " changed a value";
    EXPECT_TRUE(slot_bytes(comma, ',') == before) << name << " changed a value when written with \",\"";
    // Written with ",", no value line keeps a point; whole numbers carry no separator; the
    // comments stay.
    const std::string text = read_file(comma);
    for (const std::string& l : lines_of(text)) {
      if (l.size() < 2 || l[1] != '[' || l.find("VORM") != std::string::npos) continue;
      EXPECT_EQ(l.substr(0, 18).find('.'), std::string::npos) << name << ": " << l;
      EXPECT_EQ(l.substr(0, 18).find(",0 "), std::string::npos) << name << ": " << l;
    }
    EXPECT_NE(text.find("; Written by tools/make_showcase_data"), std::string::npos);
    // Formatted once, a file is canonical.
    EXPECT_EQ(vorm("fmt --check " + point).status, 0);
    EXPECT_EQ(vorm("fmt --check --decimal , " + comma).status, 0);
  }
  EXPECT_EQ(models, 7);
  Palvento::platform::set_number_separators('.', ',');
}

TEST(VormFmt, CanonicalLinesCommentsKeptAndBadModelsLeftAlone) {
  TempDir dir;
  std::vector<std::string> m = one_box();
  m[2] = " [   +2.50";                            // X: sign dropped, decimals kept
  m[3] = "x[  -0.000           note on Y";       // Y: "-0", the note kept after the name
  m[12] = " [               0   SETBLEND";          // already canonical
  m[25] = " [  1.0              SY";                // a name of another field: replaced, said
  const std::string file = dir.write("box.vorm", text_of(m));
  ToolRun r = vorm("fmt " + file);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("box.vorm: formatted, "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("vorm fmt: " + file + ": line 26: the name \"SY\" after column 18 is not the field read (CUBE.SX[1])"),
            std::string::npos) << r.out;
  const std::vector<std::string> after = lines_of(read_file(file));
  ASSERT_EQ(after.size(), m.size());
  EXPECT_EQ(after[0], "; one box");
  EXPECT_EQ(after[1], " [ VORM model: one box");
  EXPECT_EQ(after[2], " [            2.50   X");
  EXPECT_EQ(after[3], " [              -0   Y   note on Y");
  EXPECT_EQ(after[8], "; counts of triangles and quads");
  EXPECT_EQ(after[12], " [               0   SETBLEND");
  EXPECT_EQ(after[23], " [              45   RY");
  EXPECT_EQ(after[25], " [               1   SX");
  // A model that does not load is not touched.
  std::vector<std::string> bad = one_box();
  bad[11] = " [  1             ";
  const std::string bad_file = dir.write("bad.vorm", text_of(bad));
  ToolRun refused = vorm("fmt " + bad_file);
  EXPECT_EQ(refused.status, 2) << refused.out;
  EXPECT_NE(refused.out.find("vorm fmt: " + bad_file + ":12: CUBE.COUNT:"), std::string::npos) << refused.out;
  EXPECT_EQ(read_file(bad_file), text_of(bad));
}

// The data maker and the text-mask helper refuse what they do not know instead of making a
// folder named after it or printing an image of it.
TEST(Tools, RefuseUnknownArguments) {
  TempDir dir;
  struct Case {
    std::string command;
    int status;
    std::string says;
  };
  const Case cases[] = {
      {"'" MAKE_SHOWCASE_DATA "' --help", 0, "usage: make_showcase_data"},
      {"'" MAKE_SHOWCASE_DATA "' --bogus", 2, "make_showcase_data: unknown option '--bogus'"},
      {"'" MAKE_SHOWCASE_DATA "' a b", 2, "usage: make_showcase_data"},
      {"'" TEXTMASK "' --help", 0, "usage: textmask"},
      {"'" TEXTMASK "' -x", 2, "textmask: unknown option"},
      {"'" TEXTMASK "' Text 1 2 300", 2, "paper channels are 0 to 255, not '300'"},
  };
  for (const Case& c : cases) {
    ToolRun r{-1, ""};
    std::FILE* p = popen(("cd '" + dir.path + "' && " + c.command + " 2>&1").c_str(), "r");
    ASSERT_TRUE(p);
    char chunk[4096];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, p)) > 0) r.out.append(chunk, n);
    const int status = pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    EXPECT_EQ(r.status, c.status) << c.command << "\n" << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.command << "\n" << r.out;
    EXPECT_EQ(r.out.find("P3"), std::string::npos) << c.command;
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.path)) << "a folder was made for an option";
}

// The model of the format guide, cut from the guide, is good for the tool and for the loader.
TEST(FormatGuide, ItsModelChecksAndLoads) {
  std::ifstream in(DOCS_DIR "/vorm-format.md");
  ASSERT_TRUE(in) << "format guide missing";
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string open = "```vorm\n";
  std::size_t begin = text.find(open);
  ASSERT_NE(begin, std::string::npos);
  begin += open.size();
  std::size_t end = text.find("```", begin);
  ASSERT_NE(end, std::string::npos);
  TempDir dir;
  std::string name = dir.write("guide.vorm", text.substr(begin, end - begin));

  ToolRun r = vorm("check " + name);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out.find("warning"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("good: 1 triangle, 0 quads, 1 box, 1 joint tube, 1 morph tube, 0 semispheres, 1 sphere, 0 tori"),
            std::string::npos) << r.out;
  // The triangles the guide quotes are those the tool counts.
  ToolRun info = vorm("info " + name);
  std::size_t quoted = text.find("triangles:  ");
  ASSERT_NE(quoted, std::string::npos);
  EXPECT_NE(info.out.find(text.substr(quoted, text.find('\n', quoted) - quoted)), std::string::npos) << info.out;

  Palvento::platform::set_number_separators('.', ',');
  VORM_Model::LOADMODELVORM(name.c_str(), 5);
  const VORM_Model::TGLPRIMITIVEMODEL& m = VORM_Model::VORMMDL[5];
  EXPECT_EQ(m.CUBE.COUNT, 1);
  EXPECT_EQ(m.CUBE.SX[1], 2.0f);
  EXPECT_EQ(m.JOINTTUBE.H[1], 5.0f);
  EXPECT_EQ(m.MORPHTUBE.RI1[1], 2.0f);
  EXPECT_EQ(m.SPHERE.N[1], 16);
  EXPECT_EQ(m.TORUS.COUNT, 0);
}

#ifdef SHOWCASE_PROGRAM
namespace {

// The showcase run in a copy of its data folders, offscreen (its start-up question is then
// answered No), with stderr kept.
ToolRun showcase_in(const std::string& folder, const std::string& locale) {
  std::string command = "cd '" + folder + "' && LC_ALL=" + locale + " SDL_VIDEODRIVER=offscreen timeout 120 '" SHOWCASE_PROGRAM
                        "' 2>&1 >/dev/null";
  ToolRun r{-1, ""};
  std::FILE* p = popen(command.c_str(), "r");
  if (!p) return r;
  char chunk[4096];
  std::size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, p)) > 0) r.out.append(chunk, n);
  int status = pclose(p);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

void copy_data(const TempDir& dir) {
  std::string command = "cp -r '" DATA_DIR "/modelli' '" DATA_DIR "/immagini' '" + dir.path + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
}

}  // namespace

// A program that loads a bad model stops with the same file, line and field as vorm check.
TEST(ShowcaseStop, NamesTheFileLineAndFieldOfABadModel) {
  TempDir dir;
  copy_data(dir);
  std::string wheel = dir.path + "/modelli/ruota00.vorm";
  std::ifstream in(wheel);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  in.close();
  // The wheel's first torus SIDES, written left-aligned.
  std::size_t sides = 0;
  while (sides < lines.size() && lines[sides].find("SIDES") == std::string::npos) ++sides;
  ASSERT_LT(sides, lines.size());
  lines[sides] = " [  24            ";
  std::ofstream out(wheel, std::ios::trunc);
  for (const std::string& l : lines) out << l << "\n";
  out.close();

  ToolRun r = showcase_in(dir.path, "C");
  EXPECT_EQ(r.status, 2) << r.out;
  const std::string where = "modelli\\ruota00.vorm:" + std::to_string(sides + 1) + ": TORUS.SIDES[1]: \"24            \" is an invalid integer";
  EXPECT_NE(r.out.find("showcase: " + where + "\n"), std::string::npos) << r.out;
  ToolRun check = vorm("check " + wheel);
  EXPECT_NE(check.out.find(dir.path + "/modelli/ruota00.vorm:" + std::to_string(sides + 1) + ": TORUS.SIDES[1]:"),
            std::string::npos) << check.out;
}

// Under a comma locale the showcase's own models stop, and the stop says why.
TEST(ShowcaseStop, UnderACommaLocaleSaysWhy) {
  TempDir dir;
  copy_data(dir);
  if (vorm("--version", "it_IT.UTF-8").out.find("vorm ") == std::string::npos) GTEST_SKIP();
  ToolRun r = showcase_in(dir.path, "it_IT.UTF-8");
  if (r.out.find("not installed") != std::string::npos) GTEST_SKIP() << "it_IT.UTF-8 not generated";
  EXPECT_EQ(r.status, 2) << r.out;
  EXPECT_NE(r.out.find("showcase: modelli\\mini00.vorm:"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("CONRECTION.X: \"           0.0\" is an invalid float\n"
                       "the decimal separator in force is \",\" (LC_NUMERIC it_IT.UTF-8, from LC_ALL); "
                       "this value is written with \".\"; to read files written with \".\", run the program with "
                       "LC_NUMERIC=C and LC_ALL unset (it overrides LC_NUMERIC)\n"),
            std::string::npos) << r.out;
}
#endif

#if defined(__SANITIZE_ADDRESS__)
#define SKIP_UNDER_ADDRESS_SANITIZER() GTEST_SKIP() << "the sanitizer's shadow memory does not fit a capped address space"
#else
#define SKIP_UNDER_ADDRESS_SANITIZER() (void)0
#endif

TEST(Vorm, RunningOutOfMemoryIsOneLineAndExitCode2) {
  SKIP_UNDER_ADDRESS_SANITIZER();
  TempDir dir;
  // A torus at the per-model bound: two million vertices, whose capture and export need far
  // more than the cap below leaves once the program is loaded.
  std::vector<std::string> torus = {" [ VORM model: one torus"};
  for (const char* v : {"0.0", "0.0", "0.0", "1.0", "1.0", "1.0", "0", "0", "0", "0", "0", "0", "0", "1", "0",
                        "0", "0.0", "0.0", "1.0", "1.0", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "1.0",
                        "1.0", "1.0", "1.0", "3.0", "999", "1000"})
    torus.push_back(marker(v));
  const std::string model = dir.write("big.vorm", text_of(torus));
  // The cap is set by a shell around the tool: 250 MB of address space.
  const std::string command = "ulimit -v 250000; LC_ALL=C '" VORM_TOOL "' export '" + model + "' -o '" +
                              dir.path + "/capped.glb' 2>&1";
  ToolRun capped{-1, ""};
  std::FILE* p = popen(command.c_str(), "r");
  ASSERT_TRUE(p);
  char chunk[4096];
  std::size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, p)) > 0) capped.out.append(chunk, n);
  const int status = pclose(p);
  capped.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  EXPECT_EQ(capped.status, 2) << capped.out;
  EXPECT_EQ(capped.out, "vorm: Out of memory\n");
}

// Runs a shell command line; its exit code (124 when `timeout` had to end it) and output.
ToolRun shell(const std::string& command) {
  ToolRun r{-1, ""};
  std::FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) return r;
  char chunk[4096];
  std::size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, p)) > 0) r.out.append(chunk, n);
  const int status = pclose(p);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

TEST(Vorm, AnImageBeyondTheSizeCapIsRefusedFromItsHeader) {
  SKIP_UNDER_ADDRESS_SANITIZER();
  TempDir dir;
  const std::string model = dir.write("box.vorm", text_of(one_box()));
  // 16384 x 16384 32-bit pixels (1 GiB decoded) in 1 MB of run packets; under a 250 MB cap a
  // decode would run out of memory.
  std::string tga(18, '\0');
  tga[2] = 10, tga[13] = 0x40, tga[15] = 0x40, tga[16] = 32;
  while (tga.size() < 18 + 1'000'000) tga += std::string("\xFF\x10\x20\x30\x40", 5);
  const std::string image = dir.write("big.tga", tga);
  for (const std::string& command : {"export '" + model + "' --image '" + image + "' -o '" + dir.path + "/out.glb'",
                                    "render '" + model + "' --image '" + image + "' -o '" + dir.path + "/out.png'"}) {
    const ToolRun r = shell("ulimit -v 250000; SDL_VIDEODRIVER=offscreen timeout 120 '" VORM_TOOL "' " + command);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("image too large: 16384 x 16384 pixels"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Out of memory"), std::string::npos) << r.out;
  }
}

// An output that is a FIFO nobody reads is refused with its reason, never waited on, by every
// command that writes (export's own cases are with the export tests).
TEST(Vorm, AFifoAsTheOutputIsRefusedWithoutAHang) {
  TempDir dir;
  const std::string model = dir.write("box.vorm", text_of(one_box()));
  const std::string fifo_png = dir.path + "/fifo.png", cars = dir.path + "/cars";
  ASSERT_EQ(mkfifo(fifo_png.c_str(), 0600), 0);
  ASSERT_TRUE(std::filesystem::create_directory(cars));
  ASSERT_EQ(mkfifo((cars + "/mini00.glb").c_str(), 0600), 0);
  std::vector<std::string> commands = {"render '" + model + "' -o '" + fifo_png + "'"};
#ifdef DATA_DIR
  commands.push_back("export-showcase '" + cars + "' --from '" DATA_DIR "'");
#endif
  for (const std::string& command : commands) {
    const ToolRun r = shell("SDL_VIDEODRIVER=offscreen timeout 120 '" VORM_TOOL "' " + command);
    EXPECT_EQ(r.status, 1) << command << ": " << r.out;
    EXPECT_NE(r.out.find("is a FIFO, not a regular file"), std::string::npos) << r.out;
  }
}
