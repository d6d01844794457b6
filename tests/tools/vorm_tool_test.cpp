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

// Runs the tool with a point locale, whatever the machine's.
ToolRun vorm(const std::string& arguments, const std::string& locale = "C") {
  std::string command = "LC_ALL=" + locale + " '" VORM_TOOL "' " + arguments + " 2>&1";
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

  std::string files = dir.write("good.vorm", text_of(one_box()));
  for (const Case& c : cases) files += " " + dir.write(c.name, text_of(c.lines));
  ToolRun r = vorm("check " + files + " " + dir.path + "/missing.vorm");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << "a raw control character reached the terminal";
  std::vector<std::string> lines = lines_of(r.out);
  for (const Case& c : cases) {
    std::string prefix = dir.path + "/" + c.name + ":" + c.expected;
    bool found = false;
    for (const std::string& l : lines) found = found || l.rfind(prefix, 0) == 0;
    EXPECT_TRUE(found) << "no line starting " << prefix << " in:\n" << r.out;
  }
  EXPECT_NE(r.out.find(dir.path + "/good.vorm: good: 0 triangles, 0 quads, 1 box, 0 joint tubes"), std::string::npos);
  EXPECT_NE(r.out.find(dir.path + "/missing.vorm: no such file"), std::string::npos);
  // A count above what follows is named as such, and the comma gets its one line of why.
  EXPECT_NE(r.out.find("early.vorm: CUBE.COUNT: warning: the count is 1, more boxes than follow"), std::string::npos);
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
  EXPECT_EQ(points.status, 1);
  EXPECT_NE(points.out.find("point.vorm:3: CONRECTION.X: \"           0.0\" is an invalid float\n"
                            "the decimal separator in force is \",\" (LC_NUMERIC it_IT.UTF-8, from LC_ALL)"),
            std::string::npos)
      << points.out;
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
      {"--help", 0, "vorm check FILE..."},
      {"--version", 0, "vorm 1."},
      {"", 2, "usage: vorm COMMAND"},
      {"--bogus", 2, "vorm: unknown option '--bogus'"},
      {"paint", 2, "vorm: unknown command 'paint'"},
      {"check", 2, "vorm check: no file given"},
      {"check --fast x.vorm", 2, "vorm check: unknown option '--fast'"},
      {"info", 2, "vorm info: no file given"},
      {"info /nonexistent/m.vorm", 1, "/nonexistent/m.vorm: no such file"},
      {"check /nonexistent/m.vorm", 1, "/nonexistent/m.vorm: no such file"},
  };
  for (const Case& c : cases) {
    ToolRun r = vorm(c.arguments);
    EXPECT_EQ(r.status, c.status) << c.arguments << "\n" << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.arguments << "\n" << r.out;
  }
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
                       "this value is written with \".\""),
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
  for (const std::string command : {"export '" + model + "' --image '" + image + "' -o '" + dir.path + "/out.glb'",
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
