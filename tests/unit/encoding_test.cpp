// Windows-1252 and Unicode: the code point of every byte and back, and UTF-8 typed text as code
// points, malformed sequences included.
#include <gtest/gtest.h>

#include <string>

#include <palvento/io/encoding.h>

using namespace Palvento::platform;

TEST(unicode_to_cp1252, MapsTypedCharactersToTheirByteAndDropsTheRest) {
  struct Case {
    char32_t code_point;
    // Code points 0x81, 0x8D, 0x8F, 0x90 and 0x9D map to bytes of the same value, while 0x80 and
    // 0x9F do not, because those bytes hold the euro sign and Y with diaeresis.
    int byte;  // -1: not in the code page
  } cases[] = {
      {U'a', 0x61},     {U'\t', 0x09},    {0x7F, 0x7F},     {U'è', 0xE8},     {U'à', 0xE0},
      {U'ù', 0xF9},     {U'É', 0xC9},     {U'ÿ', 0xFF},     {0xA0, 0xA0},     {U'€', 0x80},
      {U'‚', 0x82},     {U'ƒ', 0x83},     {U'…', 0x85},     {U'Š', 0x8A},     {U'Ž', 0x8E},
      {U'‘', 0x91},     {U'’', 0x92},     {U'“', 0x93},     {U'—', 0x97},     {U'™', 0x99},
      {U'œ', 0x9C},     {U'ž', 0x9E},     {U'Ÿ', 0x9F},     {0x81, 0x81},     {0x8D, 0x8D},
      {0x8F, 0x8F},     {0x90, 0x90},     {0x9D, 0x9D},     {0x80, -1},       {0x9F, -1},
      {U'Ā', -1},       {U'ł', -1},       {U'中', -1},      {0x1F600, -1},    {0xFFFD, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(unicode_to_cp1252(c.code_point), c.byte) << std::hex << uint32_t(c.code_point);
}

TEST(unicode_to_cp1252, InvertsCp1252ToUnicodeForEveryByte) {
  // This round trip over all 256 bytes, with the cases above, shows the five bytes without a
  // character come back through their same-valued control code points.
  for (int b = 0; b < 256; ++b) EXPECT_EQ(unicode_to_cp1252(cp1252_to_unicode(static_cast<uint8_t>(b))), b) << b;
}

TEST(utf8_to_code_points, DecodesEveryLengthAndReplacesMalformedSequences) {
  constexpr char32_t R = 0xFFFD;
  struct Case {
    const char* name;
    std::string text;
    std::u32string code_points;
  } cases[] = {
      {"ASCII", "ab", U"ab"},
      {"two bytes", "\xC3\xA8", U"è"},
      {"three bytes", "\xE2\x82\xAC", U"€"},
      {"four bytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
      {"mixed", "a\xC3\xA8\xE2\x82\xAC", U"aè€"},
      {"lone continuation", "\x80x", {R, U'x'}},
      {"overlong two bytes", "\xC0\xAF", {R, R}},
      {"overlong three bytes", "\xE0\x80\xAF", {R}},
      {"surrogate", "\xED\xA0\x80", {R}},
      {"above U+10FFFF", "\xF4\x90\x80\x80", {R}},
      {"lead byte F5", "\xF5\x80", {R, R}},
      {"cut off by ASCII", "\xE2\x82x", {R, U'x'}},
      {"cut off at the end", "\xC3", {R}},
      {"empty", "", U""},
  };
  for (const Case& c : cases) EXPECT_EQ(utf8_to_code_points(c.text.c_str()), c.code_points) << c.name;
  // A null pointer decodes to empty text rather than stopping.
  EXPECT_EQ(utf8_to_code_points(nullptr), U"");
}
