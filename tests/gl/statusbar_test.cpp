// The status bar's text on a real window: Windows-1252 letters beyond ASCII (accented vowels,
// the euro sign, the ellipsis) are drawn as their own glyphs in the system's sans face.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <palvento/winsys/gdi.h>
#include <palvento/text/text_raster.h>
#include <palvento/winsys/window_system.h>
#include <palvento/window/compose.h>
#include <palvento/window/status_bar.h>
#include "support/gl/gl_window.h"
#include <palvento/core/window_globals.h>

using namespace Palvento;
using namespace Palvento::platform;

namespace {

constexpr int W = 400, H = 120, STRIP = 22, PART = 40;

// The bar's bottom strip over a black frame, one string of '#' (ink) and '.' per row, top row
// first, for the columns of part `part` (each PART wide) inside its box.
std::vector<std::string> ink_in_part(int part) {
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  draw_child_windows(HWINDOW);
  const std::vector<uint8_t> rgba = testsupport::read_pixels(0, 0, W, STRIP);
  std::vector<std::string> rows;
  for (int y = 3; y < STRIP - 2; ++y) {  // inside the sunken box
    std::string row;
    for (int x = part * PART + 2; x < (part + 1) * PART - 4; ++x) {
      const uint8_t* p = &rgba[((STRIP - 1 - y) * W + x) * 4];
      row += p[0] < 128 && p[1] < 128 && p[2] < 128 ? '#' : '.';
    }
    rows.push_back(row);
  }
  return rows;
}

int first_inked_row(const std::vector<std::string>& rows) {
  for (size_t y = 0; y < rows.size(); ++y)
    if (rows[y].find('#') != std::string::npos) return static_cast<int>(y);
  return -1;
}

}  // namespace

// Each part shows one character. Every one of them leaves ink, no two look alike (a font without
// these glyphs draws one substitute for all), the accented vowels reach higher than their bare
// letters (the accent sits above the x-height), and the text reads the same as the bar stores it.
TEST(STATUSBAR, DrawsEveryWindows1252LetterAsItsOwnGlyph) {
  testsupport::GlWindow window(W, H);
  const HANDLE bar = create_status_window(WS_CHILD | WS_VISIBLE, "", HWINDOW, 1);
  ASSERT_NE(bar, 0u);
  // Windows-1252: a grave, e grave, e acute, i grave, o grave, u grave, euro, ellipsis, then the
  // bare letters a and e.
  const std::vector<std::string> letters = {"\xE0", "\xE8", "\xE9", "\xEC", "\xF2", "\xF9", "\x80", "\x85", "a", "e"};
  std::vector<int32_t> edges;
  for (size_t i = 0; i < letters.size(); ++i) edges.push_back(static_cast<int32_t>((i + 1) * PART));
  ASSERT_TRUE(set_status_parts(bar, static_cast<int32_t>(edges.size()), edges.data()));
  for (size_t i = 0; i < letters.size(); ++i) ASSERT_TRUE(set_status_text(bar, static_cast<int32_t>(i), letters[i].c_str()));
  update_window(bar);

  std::vector<std::vector<std::string>> cells;
  std::set<std::vector<std::string>> distinct;
  for (size_t i = 0; i < letters.size(); ++i) {
    cells.push_back(ink_in_part(static_cast<int>(i)));
    EXPECT_NE(first_inked_row(cells.back()), -1) << "no ink for character " << i;
    distinct.insert(cells.back());
  }
  EXPECT_EQ(distinct.size(), letters.size());
  const int a = first_inked_row(cells[8]), e = first_inked_row(cells[9]);
  EXPECT_LT(first_inked_row(cells[0]), a - 1);  // à above a
  EXPECT_LT(first_inked_row(cells[1]), e - 1);  // è above e
  EXPECT_LT(first_inked_row(cells[2]), e - 1);  // é above e
  std::string text;
  ASSERT_TRUE(get_status_text(bar, 6, &text));
  EXPECT_EQ(text, "\x80");
  destroy_window(bar);
}

// The rasteriser behind the bar: a text's line box is as wide as its glyphs' advances, holds the
// baseline inside it, and every code of the upper half of Windows-1252 that is a character leaves
// ink (control codes draw nothing and take no room).
TEST(STATUSBAR, RasterisesTheUpperHalfOfWindows1252) {
  text_coverage line;
  ASSERT_TRUE(rasterise_text("", STATUS_TEXT_PIXELS, line));
  EXPECT_EQ(line.WIDTH, 0);
  EXPECT_GT(line.HEIGHT, STATUS_TEXT_PIXELS / 2);
  EXPECT_LT(line.HEIGHT, STATUS_TEXT_PIXELS * 2);
  EXPECT_GT(line.BASELINE, 0);
  EXPECT_LT(line.BASELINE, line.HEIGHT);
  for (int code = 0x80; code <= 0xFF; ++code) {
    if (code == 0x81 || code == 0x8D || code == 0x8F || code == 0x90 || code == 0x9D || code == 0xA0 || code == 0xAD)
      continue;  // undefined codes, the no-break space and the soft hyphen show no ink
    const char text[2] = {static_cast<char>(code), 0};
    ASSERT_TRUE(rasterise_text(text, STATUS_TEXT_PIXELS, line));
    int inked = 0;
    for (uint8_t v : line.ALPHA) inked += v > 0;
    EXPECT_GT(inked, 0) << std::hex << code;
  }
  ASSERT_TRUE(rasterise_text("\x01\x02", STATUS_TEXT_PIXELS, line));
  EXPECT_EQ(line.WIDTH, 0);
}
