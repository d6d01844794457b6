// Value-file reader: marker lines, line ends, slices, integer and float syntax, end-of-file
// and open/close stops, file names; and the regional separators it relies on.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cmath>
#include <limits>
#include <random>
#include <utility>
#include <locale.h>
#include <string>
#include <vector>

#include <palvento/Palvento.h>
#include <palvento/io/regional.h>
#include "support/temp_files.h"

using namespace Palvento;
using testsupport::TempDir;

namespace {

// Runs `f` and returns the text of the stop it raises (empty if none or another kind).
template <class Stop, class F>
std::string stop_text(F f) {
  // Only Stop and types derived from it are caught here; an exception of any other type leaves
  // this function and reaches gtest as an unexpected throw.
  try {
    f();
  } catch (const Stop& e) {
    return e.what();
  }
  // Reached only when f returns normally, so a stop that never comes compares as "" and the
  // EXPECT_EQ shows the expected text next to an empty one.
  return "";
}

// Puts `end` after every line, the last one included, so a caller wanting an unterminated final
// line must cut end.size() characters itself.
std::string join(const std::vector<std::string>& lines, const std::string& end) {
  std::string text;
  for (const std::string& line : lines) text += line + end;
  return text;
}

// Slices a marker line holding `slice` from column 5 without any file.
LONGINT integer_of(const std::string& slice) {
  // The prefix " [  " is four characters long, so column 5 is the first character of `slice`. The
  // false argument slices the current FILELINE instead of moving to the next marker line, and that
  // is why no open file is needed.
  FILELINE = " [  " + slice;
  return LOADFILEDATEI(5, 14, false);
}

// Callers pass 20, 40 or 80 for slices longer than 14 characters, since text past column 4 +
// length is not part of the slice.
SINGLE float_of(const std::string& slice, LONGINT length = 14) {
  FILELINE = " [  " + slice;
  return LOADFILEDATEF(5, length, false);
}

}  // namespace

TEST(READSTR, SkipsEveryLineWithoutBracketInColumn2) {
  TempDir dir;
  // Only "x[ header", " [  7" and "?[  12" have '[' in column 2, and column 1 may hold any
  // character; "[   5" (bracket in column 1) and " ]  6" (wrong bracket) are skipped along with
  // the blank and comment lines.
  std::string name = dir.write("a.txt", join({"", "comment", "x[ header", "x", "[   5",
                                             " ]  6", "  [ 8", " [  7", "[   9", "?[  12"},
                                            "\n"));
  // LOADFILEBEGIN takes the first marker line, "x[ header", as the header, so the first data read
  // lands on " [  7".
  LOADFILEBEGIN(name);
  EXPECT_EQ(LOADFILEDATEI(5, 14, true), 7);
  EXPECT_EQ(LOADFILEDATEI(5, 14, true), 12);
  LOADFILEEND();
}

TEST(READSTR, MatchesAnySliceAndStopsAtEndOfFile) {
  TempDir dir;
  std::string name = dir.write("b.txt", "abc\nxyKEYrest\nKEY\n");
  // READSTR reads through this text_file, not through the global file that LOADFILEBEGIN opens,
  // and the name it carries is the one that appears in the stop text.
  text_file f{name, "abc\nxyKEYrest\nKEY\n", 0, true};
  std::string line;
  // "abc" has only one character from column 3, while "xyKEYrest" holds "KEY" in columns 3 to 5,
  // so `line` receives that whole line.
  READSTR(3, 3, "KEY", f, line);
  EXPECT_EQ(line, "xyKEYrest");
  EXPECT_EQ(stop_text<InOutError>([&] { READSTR(3, 3, "KEY", f, line); }),
            name + ":3: Read beyond end of file \"" + name + "\"");
}

TEST(LOADFILEBEGIN, ReadsLfCrLfAndLoneCrLineEnds) {
  TempDir dir;
  const std::vector<std::string> lines = {"", "  header comment", " [ header", "", " [  7",
                                          "no marker", "[   9", " [  -3", " [  12"};
  // "\n\r" reads as an LF end followed by a lone CR end, which adds empty lines between entries.
  // They carry no marker, so the same three values must come out.
  for (const std::string end : {"\n", "\r\n", "\r", "\n\r"}) {
    for (bool last_line_ended : {true, false}) {
      std::string text = join(lines, end);
      // Drops the final terminator, so " [  12" is ended only by the end of the file and must
      // still be read.
      if (!last_line_ended) text.resize(text.size() - end.size());
      SCOPED_TRACE(testing::PrintToString(text));
      // ends.txt is rewritten on every pass; the previous pass closed its read with LOADFILEEND
      // before this LOADFILEBEGIN.
      LOADFILEBEGIN(dir.write("ends.txt", text));
      // " [ header" becomes the header. "no marker" and "[   9" lack '[' in column 2, so the data
      // lines read are 7, -3 and 12, in that order.
      EXPECT_EQ(LOADFILEDATEI(5, 14, true), 7);
      EXPECT_EQ(LOADFILEDATEI(5, 14, true), -3);
      EXPECT_EQ(LOADFILEDATEI(5, 14, true), 12);
      // No marker line is left, so a fourth read with true raises InOutError rather than returning
      // a value.
      EXPECT_THROW(LOADFILEDATEI(5, 14, true), InOutError);
      LOADFILEEND();
    }
  }
}

TEST(LOADFILEBEGIN, CtrlZEndsTheFile) {
  TempDir dir;
  std::string name = dir.write("z.txt", " [ header\n [  1\n [  2\x1a\n [  3\n");
  LOADFILEBEGIN(name);
  EXPECT_EQ(LOADFILEDATEI(5, 14, true), 1);
  EXPECT_EQ(LOADFILEDATEI(5, 14, true), 2);
  EXPECT_EQ(stop_text<InOutError>([] { LOADFILEDATEI(5, 14, true); }),
            name + ":3: Read beyond end of file \"" + name + "\"");
  LOADFILEEND();
}

TEST(LOADFILEBEGIN, KeepsHeaderAfterItsFirst11Characters) {
  TempDir dir;
  LOADFILEBEGIN(dir.write("h.txt", "0[23456789A42\n [  5\n"));
  // The header "0[23456789A42" loses its first 11 characters, "0[23456789A", and the rest is left
  // in FILELINE. That lets a read with false slice it from column 1.
  EXPECT_EQ(FILELINE, "42");
  EXPECT_EQ(LOADFILEDATEI(1, 2, false), 42);
  // The header stays in FILELINE until the next read with true replaces it with " [  5".
  EXPECT_EQ(LOADFILEDATEI(5, 14, true), 5);
  LOADFILEEND();
  // " [ short" has only 8 characters, fewer than 11, so FILELINE becomes empty instead of raising
  // a stop.
  LOADFILEBEGIN(dir.write("short.txt", " [ short\n"));
  EXPECT_EQ(FILELINE, "");
  LOADFILEEND();
}

TEST(LOADFILEBEGIN, StopsWhenNoMarkerLineFollows) {
  TempDir dir;
  // LOADFILEBEGIN itself must find a marker line for the header. "[ column one" has its bracket in
  // column 1, so the stop comes from LOADFILEBEGIN and names the last line, 3.
  std::string name = dir.write("none.txt", "just text\n\n[ column one\n");
  EXPECT_EQ(stop_text<InOutError>([&] { LOADFILEBEGIN(name); }),
            name + ":3: Read beyond end of file \"" + name + "\"");
  std::string empty = dir.write("empty.txt", "");
  EXPECT_EQ(stop_text<InOutError>([&] { LOADFILEBEGIN(empty); }),
            empty + ":1: Read beyond end of file \"" + empty + "\"");
  std::string missing = dir.path + "/missing.txt";
  // A file that cannot be opened gives "Cannot open file" without the name:line prefix that read
  // stops carry.
  EXPECT_EQ(stop_text<InOutError>([&] { LOADFILEBEGIN(missing); }),
            "Cannot open file \"" + missing + "\"");
}

TEST(LOADFILEEND, StopsWithoutAnOpenFileAndKeepsTheLastLine) {
  TempDir dir;
  LOADFILEBEGIN(dir.write("e.txt", " [ h\n [  31\n"));
  EXPECT_EQ(LOADFILEDATEI(5, 14, true), 31);
  LOADFILEEND();
  // Closing leaves FILELINE holding the last line read, so reads with false still work on it
  // afterwards.
  EXPECT_EQ(FILELINE, " [  31");
  EXPECT_EQ(LOADFILEDATEI(5, 14, false), 31);
  // A second LOADFILEEND with nothing open raises a stop rather than passing silently.
  EXPECT_EQ(stop_text<InOutError>([] { LOADFILEEND(); }), "File not open");
  // A read with true needs an open file to fetch the next line, unlike the false read two lines
  // above.
  EXPECT_EQ(stop_text<InOutError>([] { LOADFILEDATEF(5, 14, true); }), "File not open");
}

TEST(LOADFILEDATEI, SlicesColumnsOfTheCurrentLine) {
  TempDir dir;
  // Layout: columns 1 to 4 " [  ", 5 to 17 blanks, 18 '1', 19 and 20 "xx", 21 to 200020 'y', and
  // 200021 to 200022 "77".
  std::string long_line = " [  " + std::string(13, ' ') + "1xx" + std::string(200000, 'y') + "77";
  std::string name = dir.write("s.txt", " [ h\n" + long_line + "\n [\n [  4     |  5\n");
  LOADFILEBEGIN(name);
  EXPECT_EQ(LOADFILEDATEI(5, 14, true), 1);  // text after column 18 is ignored
  // Columns 200021 and 200022 are the last two characters of the 200022-character line, which
  // shows the line is kept whole however long it is.
  EXPECT_EQ(LOADFILEDATEI(200021, 2, false), 77);
  // A width that runs past the end of the line is cut at that end rather than refused.
  EXPECT_EQ(LOADFILEDATEI(200021, 1000, false), 77);
  EXPECT_EQ(LOADFILEDATEI(5, 14, false), 1);  // the same line again
  EXPECT_EQ(stop_text<ConversionError>([] { LOADFILEDATEI(5, 14, true); }),
            name + ":3: \"\" is an invalid integer");
  EXPECT_EQ(stop_text<ConversionError>([] { LOADFILEDATEF(5, 14, false); }), name + ":3: \"\" is an invalid float");
  EXPECT_EQ(LOADFILEDATEI(5, 1, true), 4);
  // On " [  4     |  5", column 14 is the '5' and column 15 is past the end, so width 2 yields
  // "5".
  EXPECT_EQ(LOADFILEDATEI(14, 2, false), 5);
  // Columns -2 to 5 shrink to 1 to 5, so the quoted slice is the whole " [  4", which fails
  // because of its '['.
  EXPECT_EQ(stop_text<ConversionError>([&] { LOADFILEDATEI(-2, 8, false); }),  // no columns before 1
            name + ":4: \" [  4\" is an invalid integer");
  LOADFILEEND();
}

TEST(LOADFILEDATEI, IntegerSyntax) {
  struct Case {
    const char* slice;
    LONGINT value;
  };
  // Leading blanks and tabs are skipped. '$', 'x', 'X' and "0x" mark base 16, '&' marks base 8
  // (&17 = 8 + 7 = 15) and '%' marks base 2 (%101 = 4 + 1 = 5). A sign may come before the prefix
  // (-$10 = -16).
  const Case good[] = {
      {"42", 42},           {"        -42", -42},   {"\t 7", 7},           {"+7", 7},
      {"0007", 7},          {"-0", 0},            {"$1F", 31},           {"x1f", 31},
      {"X1F", 31},          {"0x1F", 31},         {"-$10", -16},         {"&17", 15},
      {"%101", 5},          {"2147483647", 2147483647},                  {"-2147483648", -2147483647 - 1},
      {"$7FFFFFFF", 2147483647},                  {"-$80000000", -2147483647 - 1},
  };
  for (const Case& c : good) EXPECT_EQ(integer_of(c.slice), c.value) << c.slice;

  // Trailing blanks, inner blanks, a doubled or detached sign, a bare prefix and digits outside
  // the base ("&8", "%2", "$G") are all refused. "0X1F" fails although "X1F" and "0x1F" pass.
  const char* bad[] = {"", "   ", "42 ", "42abc", "4 2", "- 5", "--5", "1.0", "1e3", "+",
                       "$", "0x", "0X1F", "&8", "%2", "$G", "2147483648", "-2147483649",
                       "$80000000", "99999999999999"};
  // Values must fit 32-bit signed: 2147483648 and $80000000 are refused, while -2147483648 and
  // -$80000000 in the good list are accepted.
  for (const char* s : bad)
    EXPECT_EQ(stop_text<ConversionError>([&] { integer_of(s); }),
              "\"" + std::string(s) + "\" is an invalid integer");

  // Slices longer than any 64-bit number must not wrap round.
  FILELINE = " [  " + std::string(40, '9');
  EXPECT_THROW(LOADFILEDATEI(5, 40, false), ConversionError);
  // Twenty hex F digits make 80 bits, beyond 64-bit range as well, so this overlong hex slice must
  // also raise ConversionError.
  FILELINE = " [  $" + std::string(20, 'F');
  EXPECT_THROW(LOADFILEDATEI(5, 40, false), ConversionError);
}

TEST(LOADFILEDATEF, FloatSyntaxUnderBothRegionalSettings) {
  struct Case {
    const char* point;  // the slice where the decimal separator is "." (thousands ",")
    const char* comma;  // the same number where it is "," (thousands ".")
    SINGLE value;
  };
  // Blanks and a control character around the number are allowed, and so is a lone leading or
  // trailing separator. 1e-50 comes out as 0, and 16777217 becomes 16777216 because 2^24 + 1 has
  // no float and the tie goes to the even neighbour.
  const Case good[] = {
      {"  1.5  ", "  1,5  ", 1.5f},      {"1.5", "1,5", 1.5f},           {"-2.5e3", "-2,5e3", -2500.0f},
      {"+3", "+3", 3.0f},                {".5", ",5", 0.5f},             {"5.", "5,", 5.0f},
      {"1E-2", "1E-2", 0.01f},           {"0.1", "0,1", 0.1f},           {"-0.25e+1", "-0,25e+1", -2.5f},
      {"\t1.5\x01 ", "\t1,5\x01 ", 1.5f}, {"1e-50", "1e-50", 0.0f},      {"000012", "000012", 12.0f},
      {"16777217", "16777217", 16777216.0f},
      {"3.4028235e38", "3,4028235e38", std::numeric_limits<float>::max()},
  };
  // "inf", "nan", hex floats, an incomplete exponent, and values beyond float range such as 1e39
  // are refused whatever separator is in force.
  const char* bad_both[] = {"",    "   ", ".",   "e5",   "1e", "1e+", "1 5", "- 1",
                            "inf", "nan", "1.2.3", "0x1p3", "1e39", "-1e39", "12a"};

  for (bool comma : {false, true}) {
    // The first argument is the decimal separator and the second the thousands separator, as the
    // two calls here show.
    if (comma) platform::set_number_separators(',', '.');
    else platform::set_number_separators('.', ',');
    SCOPED_TRACE(comma ? "decimal comma" : "decimal point");
    for (const Case& c : good) {
      const char* s = comma ? c.comma : c.point;
      EXPECT_EQ(float_of(s), c.value) << s;
    }
    // Written with the other separator: the stop says which one is in force, and whence.
    const std::string note = std::string("\nthe decimal separator in force is \"") + (comma ? ',' : '.') +
                             "\" (set by the program); this value is written with \"" + (comma ? '.' : ',') + "\"";
    // Each good number is tried again in the spelling of the other setting, which must fail with
    // the note attached.
    for (const Case& c : good) {
      std::string other = comma ? c.point : c.comma;
      // Cases with no separator, such as "+3" and "1E-2", are spelled the same both ways and would
      // parse, so they are skipped.
      if (other == (comma ? c.comma : c.point)) continue;  // no separator in it
      // The quoted slice goes through escape_controls here, which matters for the case holding
      // \x01. The bad_both texts below hold no control characters and are compared raw.
      EXPECT_EQ(stop_text<ConversionError>([&] { float_of(other); }),
                "\"" + escape_controls(other) + "\" is an invalid float" + note);
    }
    // These would fail under either setting, so their stops carry no note.
    for (const char* s : bad_both)
      EXPECT_EQ(stop_text<ConversionError>([&] { float_of(s); }), "\"" + std::string(s) + "\" is an invalid float");
  }

  // A thousands separator is never accepted, nor a second decimal separator.
  platform::set_number_separators('.', ',');
  // The thousands separator in force, ',', is refused outright rather than skipped.
  EXPECT_THROW(float_of("1,000.5"), ConversionError);
  platform::set_number_separators(',', '.');
  EXPECT_THROW(float_of("1.000,5"), ConversionError);
  // A second decimal comma is refused just as a second point is.
  EXPECT_THROW(float_of("1,5,5"), ConversionError);
  // Separators of the same character: only the point rule applies.
  platform::set_number_separators(',', ',');
  // With both separators set to ',', the comma parses as the decimal separator and '.' becomes an
  // ordinary invalid character.
  EXPECT_EQ(float_of("1,5"), 1.5f);
  EXPECT_THROW(float_of("1.5"), ConversionError);
  // Restores '.' and ',' so later tests in this binary start from the point setting.
  platform::set_number_separators('.', ',');
}

TEST(LOADFILEDATEF, RoundsAtExtendedPrecisionThenToSingle) {
  platform::set_number_separators('.', ',');
  EXPECT_EQ(float_of("0.1"), 0.1f);
  // A width of 20 is needed because these slices are longer than the 14 that float_of uses by
  // default.
  EXPECT_EQ(float_of("1.17549435e-38", 20), std::numeric_limits<float>::min());
  EXPECT_EQ(float_of("3.40282356e38", 20), std::numeric_limits<float>::max());  // below the overflow edge
  // A 30-digit integer beyond every 64-bit integer must still round to the nearest float.
  EXPECT_EQ(float_of("123456789012345678901234567890", 40), 123456789012345678901234567890.0f);
  // The slice is 0.(60 zeros)1 × 10^61, which is exactly 1, so the leading zeros and the exponent
  // must be combined without losing the digit.
  EXPECT_EQ(float_of("0." + std::string(60, '0') + "1e61", 80), 1.0f);
  // The case below relies on long double having a 64-bit significand, so it is checked only where
  // that holds.
  if (std::numeric_limits<long double>::digits == 64) {
    // 1 + 2^-24 + 8.47e-22: just above the midpoint between 1 and the next float, but within
    // half an extended unit of it, so the extended value is the midpoint and rounds to even.
    EXPECT_EQ(float_of("1.000000059604644775390625000847", 40), 1.0f);
  }
}

TEST(FILEEXIST, TrueOnlyForReadableFiles) {
  TempDir dir;
  std::string name = dir.write("there.vorm", "x");
  EXPECT_TRUE(FILEEXIST(name));
  EXPECT_FALSE(FILEEXIST(""));
  EXPECT_FALSE(FILEEXIST(dir.path + "/missing.vorm"));
  // A directory exists but is not a readable file, so the result is false.
  EXPECT_FALSE(FILEEXIST(dir.path));  // a folder cannot be read as text
  std::string backslashed = name;
  // name is dir.path, one separator, then the leaf. This swaps that separator for a backslash, and
  // the file must still be found.
  backslashed[dir.path.size()] = '\\';
  EXPECT_TRUE(FILEEXIST(backslashed));
}

TEST(FILEEXIST, TakesTheFirst255CharactersOfTheName) {
  TempDir dir;
  // The leaf's length leaves room for the path and one separator, making the full name exactly
  // MAX_FILE_NAME characters, as the assertion checks.
  std::string leaf(MAX_FILE_NAME - dir.path.size() - 1, 'n');
  std::string name = dir.write(leaf, " [ h\n [  9\n");
  ASSERT_EQ(name.size(), MAX_FILE_NAME);
  // Characters past MAX_FILE_NAME are dropped, so the appended "ignored" changes neither the check
  // nor the file that LOADFILEBEGIN reads below.
  EXPECT_TRUE(FILEEXIST(name + "ignored"));
  LOADFILEBEGIN(name + "ignored");
  EXPECT_EQ(LOADFILEDATEI(5, 14, true), 9);
  LOADFILEEND();
}

TEST(READEXT, UpperCasesTheLastThreeCharacters) {
  EXPECT_EQ(READEXT("immagini\\mini00.bmp"), "BMP");
  EXPECT_EQ(READEXT("Arrow00.tga"), "TGA");
  // No dot is looked for: "photo.jpeg" gives "PEG", its last three characters.
  EXPECT_EQ(READEXT("photo.jpeg"), "PEG");
  EXPECT_EQ(READEXT("p.1_x"), "1_X");
  EXPECT_EQ(READEXT("pcx"), "PCX");
  EXPECT_EQ(READEXT("x\xe9z"), "X\xe9Z");  // only a-z change
  // Names shorter than three characters raise RangeCheckError rather than returning a shorter
  // extension.
  EXPECT_THROW(READEXT("ab"), RangeCheckError);
  EXPECT_THROW(READEXT(""), RangeCheckError);
}

TEST(RegionalSeparators, FromLocaleTexts) {
  struct Case {
    const char* radix;
    const char* grouping;
    char decimal, thousands;
  };
  // A radix text of one byte gives the decimal separator, and an empty, null or two-byte radix
  // gives '.'. A one-byte grouping other than a blank is kept as it is. An empty, blank or
  // multi-byte grouping falls back to whichever of ',' and '.' is not the decimal separator.
  const Case cases[] = {
      {".", ",", '.', ','},  {",", ".", ',', '.'},         {".", "", '.', ','},
      {",", " ", ',', '.'},  {",", "\xe2\x80\xaf", ',', '.'}, {"\xd9\xab", "'", '.', '\''},
      {"", nullptr, '.', ','}, {nullptr, nullptr, '.', ','}, {",", "\xa0", ',', '\xa0'},
  };
  for (const Case& c : cases) {
    platform::regional_separators s = platform::separators_from_texts(c.radix, c.grouping);
    EXPECT_EQ(s.decimal, c.decimal);
    EXPECT_EQ(s.thousands, c.thousands);
  }
}

TEST(RegionalSeparators, FromTheEnvironmentWithoutChangingTheCLocale) {
  // The value is copied into a string because later setenv calls may reuse the storage that getenv
  // pointed to.
  const char* saved = std::getenv("LC_ALL");
  std::string saved_value = saved ? saved : "";
  // Under the "C" locale the separators are '.' and ','.
  setenv("LC_ALL", "C", 1);
  platform::regional_separators s = platform::separators_from_environment();
  EXPECT_EQ(s.decimal, '.');
  EXPECT_EQ(s.thousands, ',');
  // An unknown locale name gives the same defaults instead of a failure.
  setenv("LC_ALL", "no_SUCH.locale", 1);
  s = platform::separators_from_environment();
  EXPECT_EQ(s.decimal, '.');
  EXPECT_EQ(s.thousands, ',');

  // A German locale, where one is installed, gives the comma as decimal separator.
  setenv("LC_ALL", "de_DE.UTF-8", 1);
  // newlocale with "" reads LC_ALL from the environment without touching the process locale, so
  // this only checks whether de_DE.UTF-8 is installed.
  locale_t german = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
  if (german != static_cast<locale_t>(0)) {
    freelocale(german);
    s = platform::separators_from_environment();
    EXPECT_EQ(s.decimal, ',');
    EXPECT_EQ(s.thousands, '.');
  }
  // separators_from_environment must leave the process-wide LC_NUMERIC at "C", whatever locale it
  // inspected.
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
  // Restores LC_ALL, or removes it if it was unset, so later tests see the original environment.
  if (saved) setenv("LC_ALL", saved_value.c_str(), 1);
  else unsetenv("LC_ALL");
}

// The file is read a piece at a time: line ends, long lines and Ctrl-Z must read the same
// wherever a piece ends, and every line counts for the line numbers of the stops.
TEST(LOADFILEBEGIN, ReadsTheSameWhereverTheFileIsCut) {
  TempDir dir;
  const std::size_t piece = 65536;
  // Taking 65536 as the piece size, byte 65536 of the text falls just before the CR after " [  7"
  // for pad = piece-12 and moves one byte further back into that line with each step, to just
  // before its '[' at piece-8. 3*piece+5 puts it deep inside the comment line.
  for (std::size_t pad : {piece - 12, piece - 11, piece - 10, piece - 9, piece - 8, 3 * piece + 5}) {
    SCOPED_TRACE(pad);
    // A long comment, a marker line whose CR LF may straddle the cut, a long marker line, a bad one.
    std::string text = std::string(pad, ';') + "\n [ h\r\n [  7\r\n" + " [  8" + std::string(piece, ' ') +
                       "x\r\r [  y\n [  9\x1a [  10\n";
    // Lines: 1 the semicolons, 2 " [ h", 3 " [  7", 4 " [  8" plus 65536 blanks and 'x', 5 the
    // empty line between the two CRs, 6 " [  y", 7 " [  9" up to the 0x1A.
    std::string name = dir.write("cut.txt", text);
    LOADFILEBEGIN(name);
    EXPECT_EQ(LOADFILEDATEI(5, 14, true), 7);
    // Width 1 takes only the '8', so the 65536 blanks and the 'x' never reach the integer parser.
    EXPECT_EQ(LOADFILEDATEI(5, 1, true), 8);
    EXPECT_EQ(stop_text<ConversionError>([] { LOADFILEDATEI(5, 14, true); }), name + ":6: \"y\" is an invalid integer");
    EXPECT_EQ(LOADFILEDATEI(5, 14, true), 9);
    EXPECT_EQ(stop_text<InOutError>([] { LOADFILEDATEI(5, 14, true); }),
              name + ":7: Read beyond end of file \"" + name + "\"");
    LOADFILEEND();
  }
}

TEST(LOADFILEDATEF, NotesTheSeparatorOnlyWhenItIsTheOneFault) {
  TempDir dir;
  platform::set_number_separators('.', ',');
  std::string name = dir.write("n.txt", " [ h\n [  1,000.5\n [  1,5x\n [  2,5\n");
  LOADFILEBEGIN(name);
  // The '.' in "1,000.5" is already the separator in force, so swapping separators would not fix
  // it and no note is added.
  EXPECT_EQ(stop_text<ConversionError>([] { LOADFILEDATEF(5, 14, true); }), name + ":2: \"1,000.5\" is an invalid float");
  // "1,5x" would still fail with '.' in place of ',', so it gets no note either.
  EXPECT_EQ(stop_text<ConversionError>([] { LOADFILEDATEF(5, 14, true); }), name + ":3: \"1,5x\" is an invalid float");
  std::string text = stop_text<ConversionError>([] { LOADFILEDATEF(5, 14, true); });
  // Only the first line is compared; the note follows after a newline and is checked separately.
  EXPECT_EQ(text.substr(0, text.find('\n')), name + ":4: \"2,5\" is an invalid float");
  EXPECT_NE(text.find("\nthe decimal separator in force is \".\""), std::string::npos);
  LOADFILEEND();
}

// Short decimals take a quicker route; it must give the float that rounding to extended
// precision and then to 32 bits gives, near the midpoints between floats above all.
TEST(LOADFILEDATEF, QuickRouteRoundsAsTheExtendedRoute) {
  platform::set_number_separators('.', ',');
  // A fixed seed makes every run use the same numbers, so a failure repeats.
  std::mt19937_64 random(16);
  // Builds the decimal text for m / 10^k and compares the parse with a single long double division
  // rounded to float, which is the extended route the quick route must match.
  auto expect_extended_route = [](uint64_t m, int k) {
    long double ten_k = 1.0L;
    for (int i = 0; i < k; ++i) ten_k *= 10.0L;
    std::string digits = std::to_string(m);
    // Pads with zeros so at least one digit stays before the point: m = 5, k = 3 gives "0005",
    // which becomes "0.005". For m = 83886085, k = 1 the text is "8388608.5", halfway between 2^23
    // and 2^23 + 1, so the even 8388608 is expected.
    if (static_cast<int>(digits.size()) <= k) digits.insert(0, k + 1 - digits.size(), '0');
    // With k = 0 the text ends in a bare point, such as "42.", which the float syntax accepts.
    std::string text = digits.substr(0, digits.size() - k) + "." + digits.substr(digits.size() - k);
    EXPECT_EQ(float_of(text, 40), static_cast<float>(static_cast<long double>(m) / ten_k)) << text;
  };
  for (int n = 0; n < 20000; ++n) {
    int k = static_cast<int>(random() % 12);
    // Shifting right by 12 to 61 bits leaves m anywhere from a few bits up to 52 bits wide,
    // covering short and long decimals alike.
    expect_extended_route(random() >> (12 + random() % 50), k);
  }
  // Decimals that are exactly a midpoint between two floats: the tie goes to the even one.
  for (auto [m, k] : {std::pair<uint64_t, int>{83886085, 1}, {83886095, 1}, {419430425, 2}, {419430475, 2},
                      {2097152125, 3}, {10485760625, 4}, {52428803125, 5}, {262144015625, 6}, {3355443250, 2}})
    expect_extended_route(m, k);
  // Decimals written next to a midpoint between two floats, on either side of it.
  for (int n = 0; n < 20000; ++n) {
    // A random 24-bit significand with its top bit set, scaled by 2^-30 to 2^9, is a normal float.
    float f = std::ldexp(static_cast<float>((random() % (1u << 23)) | (1u << 23)), static_cast<int>(random() % 40) - 30);
    // The midpoint between f and the next float up needs 25 bits, so a double holds it exactly.
    double mid = (static_cast<double>(f) + static_cast<double>(std::nextafter(f, 2 * f))) / 2;
    int k = static_cast<int>(random() % 12);
    double scaled = mid * std::pow(10.0, k);
    // Values at or above 4.0e15 are skipped, which keeps m well inside the range where a double
    // holds every integer exactly.
    if (scaled >= 4.0e15) continue;
    // floor and ceil give the decimals with k places just below and just above the scaled
    // midpoint.
    for (double m : {std::floor(scaled), std::ceil(scaled)}) expect_extended_route(static_cast<uint64_t>(m), k);
  }
}
