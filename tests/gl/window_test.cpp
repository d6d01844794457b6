// Window creation and teardown: the create message, the context, the status bar, the
// error box of a second registration.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstring>

#include <palvento/Palvento.h>
#include <palvento/text/text_raster.h>
#include <palvento/winsys/gdi.h>
#include <palvento/winsys/window_system.h>
#include <palvento/window/compose.h>
#include <palvento/window/status_bar.h>
#include "support/gl/gl_window.h"
#include "support/message_boxes.h"
#include <palvento/window/msgpump.h>
#include <palvento/window/window.h>

using namespace Palvento;
using namespace Palvento::platform;

namespace {

constexpr int STRIP = 22;  // rows of the status strip read back

// The bottom STRIP rows of the frame after it is cleared and the children drawn, top row
// first, as RGB triples per pixel.
struct strip_pixels {
  int width;
  std::vector<uint8_t> rgba;
  int grey(int x, int y) const { return rgba[((STRIP - 1 - y) * width + x) * 4]; }
  bool dark(int x, int y) const {
    const uint8_t* p = &rgba[((STRIP - 1 - y) * width + x) * 4];
    return p[0] < 64 && p[1] < 64 && p[2] < 64;
  }
};

strip_pixels drawn_strip() {
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  draw_child_windows(HWINDOW);
  return {WIDTH, testsupport::read_pixels(0, 0, WIDTH, STRIP)};
}

// The set pixels of a mask, cut to their bounding box, one string of '#' and '.' per row.
std::vector<std::string> crop(const std::vector<std::string>& mask) {
  int top = -1, bottom = -1, left = 1 << 30, right = -1;
  for (int y = 0; y < static_cast<int>(mask.size()); ++y)
    for (int x = 0; x < static_cast<int>(mask[y].size()); ++x)
      if (mask[y][x] == '#') {
        if (top < 0) top = y;
        bottom = y;
        left = std::min(left, x);
        right = std::max(right, x);
      }
  std::vector<std::string> out;
  for (int y = top; top >= 0 && y <= bottom; ++y) out.push_back(mask[y].substr(left, right - left + 1));
  return out;
}

// The dark pixels between two columns of the strip, cropped: the text a part shows.
std::vector<std::string> text_in(const strip_pixels& s, int from, int to) {
  std::vector<std::string> mask(STRIP, std::string(to - from, '.'));
  for (int y = 0; y < STRIP; ++y)
    for (int x = from; x < to; ++x)
      if (s.dark(x, y)) mask[y][x - from] = '#';
  return crop(mask);
}

// The same text as the status bar sets it, laid over the bar's face colour: its dark pixels, cropped.
std::vector<std::string> set_in_font(const std::string& text) {
  text_coverage line;
  EXPECT_TRUE(rasterise_text(text.c_str(), STATUS_TEXT_PIXELS, line));
  std::vector<std::string> mask(line.HEIGHT, std::string(line.WIDTH, '.'));
  for (int y = 0; y < line.HEIGHT; ++y)
    for (int x = 0; x < line.WIDTH; ++x) {
      const uint8_t a = line.ALPHA[static_cast<size_t>(y) * line.WIDTH + x];
      bool dark = true;
      for (uint8_t paper : STATUS_FACE_RGB) dark = dark && blend_channel(paper, 0, a) < 64;
      if (dark) mask[y][x] = '#';
    }
  return crop(mask);
}

// No window, no class, and the window settings as a program starts with them: every test
// begins here, whatever ran before it.
void start_clean() {
  if (is_window(HWINDOW)) DELETEOGLWINDOW();
  reset_window_system();
  HWINDOW = DCWINDOW = RCWINDOW = HSTATUS = AWND = 0;
  ACTIVE = false;
  SETTYPECURSOR = SETTYPEICON = 0;
  CURSORFILE = ICONFILE = nullptr;
  SHOWMENUBAR = SHOWSTATUSBAR = false;
  MAXSTATUSITEM = 0;
  STATUSITEM = {};
}

}  // namespace

TEST(CREATEOGLWINDOW, CreatesWindowAndContextThenSecondCallEndsWithRegistrationBox) {
  start_clean();
  testsupport::MessageBoxRecorder boxes;
  SETTYPECURSOR = FILECURSOR;  // a cursor file that does not exist: no class cursor, still created
  CURSORFILE = "missing\\cursor.bmp";
  SHOWSTATUSBAR = true;
  MAXSTATUSITEM = 3;
  STATUSITEM[1] = 100;
  STATUSITEM[2] = 200;
  STATUSITEM[3] = -1;
  EXPECT_TRUE(CREATEOGLWINDOW("caption ", 640, 480, 32, false));
  EXPECT_TRUE(ACTIVE);  // set by the create message during creation
  EXPECT_TRUE(is_window(HWINDOW));
  EXPECT_NE(RCWINDOW, 0u);
  EXPECT_EQ(WIDTH, 640);
  EXPECT_NE(glGetString(GL_VERSION), nullptr);  // the context is current
  WNDCLASS cls;
  ASSERT_TRUE(get_class_info("GLWindow", &cls));
  EXPECT_EQ(cls.CURSOR, 0u);
  EXPECT_TRUE(get_class_info("IMAGEBUTTON", nullptr));

  // The status bar shows its text and the three parts.
  std::string text;
  std::vector<int32_t> parts;
  ASSERT_NE(HSTATUS, 0u);
  EXPECT_EQ(HSTATUS, AWND);
  ASSERT_TRUE(get_status_window(HSTATUS, &text, &parts));
  EXPECT_EQ(text, "Percorso file");
  EXPECT_EQ(parts, (std::vector<int32_t>{100, 200, -1}));
  EXPECT_EQ(FILENAME[13], '\0');
  RECT bar, main;
  get_window_rect(HSTATUS, &bar);
  get_window_rect(HWINDOW, &main);
  EXPECT_EQ(bar.BOTTOM, main.BOTTOM);  // along the bottom, the whole width
  EXPECT_EQ(bar.RIGHT - bar.LEFT, 640);

  // Drawn over the frame once painted: a sunken box from each part's left edge, the text in
  // the first one, the last part running to the right end.
  update_window(HSTATUS);
  const strip_pixels strip = drawn_strip();
  const int mid = 4;  // a row above the text
  for (int left : {0, 100, 200}) EXPECT_LT(strip.grey(left, mid), strip.grey(left + 5, mid)) << left;
  EXPECT_GT(strip.grey(639, mid), strip.grey(630, mid));  // highlight at the right end
  EXPECT_EQ(text_in(strip, 0, 100), set_in_font("Percorso file"));
  EXPECT_TRUE(text_in(strip, 100, 640).empty());

  // A new text shows after the window procedure's status update, which messages with
  // WPARAM 0 bring; others leave the strip as it was.
  ASSERT_TRUE(set_status_text(HSTATUS, 1, "Comando 101"));
  GLWNDPROC(HWINDOW, WM_MOUSEMOVE, MK_LBUTTON, 0);
  EXPECT_TRUE(text_in(drawn_strip(), 100, 200).empty());
  GLWNDPROC(HWINDOW, WM_MOUSEMOVE, 0, 0);
  EXPECT_EQ(text_in(drawn_strip(), 100, 200), set_in_font("Comando 101"));
  EXPECT_EQ(text_in(drawn_strip(), 0, 100), set_in_font("Percorso file"));

  // OBJNULL is made only when a context exists.
  OGLWINDOWSETTING(ARROW, "", GENERIC, "");
  EXPECT_TRUE(glIsList(OBJNULL));

  EXPECT_TRUE(boxes.boxes.empty());
  try {
    CREATEOGLWINDOW("again", 640, 480, 32, false);
    FAIL() << "a second window was created";
  } catch (const ProgramExit& e) {
    EXPECT_EQ(e.code, 1);
  }
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, "Errore di registro per la rispettiva applicazione!");
  EXPECT_EQ(boxes.boxes[0].caption, "Error");
  EXPECT_EQ(boxes.boxes[0].style, MB_OK);

  DELETEOGLWINDOW();
  EXPECT_FALSE(is_window(HWINDOW));
  EXPECT_FALSE(ACTIVE);
  DELETEOGLWINDOW();  // after the window is gone its calls fail without effect
}

TEST(CREATESTATUSBAR, StopsAbove20PartsAndAcceptsNone) {
  start_clean();
  SHOWSTATUSBAR = true;
  MAXSTATUSITEM = 0;
  ASSERT_TRUE(CREATEOGLWINDOW("status", 320, 240, 24, false));
  std::vector<int32_t> parts{1};
  ASSERT_TRUE(get_status_window(HSTATUS, nullptr, &parts));
  EXPECT_TRUE(parts.empty());
  // No parts: one box over the whole strip with the text. The paint reaches the status bar
  // through the main window's paint handling.
  GLWNDPROC(HWINDOW, WM_PAINT, 0, 0);
  const strip_pixels strip = drawn_strip();
  const int mid = 4;  // a row above the text
  EXPECT_LT(strip.grey(0, mid), strip.grey(5, mid));
  EXPECT_GT(strip.grey(319, mid), strip.grey(310, mid));
  for (int x = 5; x < 310; ++x) ASSERT_EQ(strip.grey(x, 3), strip.grey(5, 3)) << "an edge inside at " << x;
  EXPECT_EQ(text_in(strip, 0, 320), set_in_font("Percorso file"));

  MAXSTATUSITEM = 21;
  try {
    CREATESTATUSBAR(HWINDOW);
    FAIL() << "21 parts accepted";
  } catch (const RangeCheckError& e) {
    EXPECT_STREQ(e.what(), "Range check error");
  }
  MAXSTATUSITEM = 0;
  DELETEOGLWINDOW();
}

TEST(WINDOWINIT, BitsOutsideAByteStop) {
  start_clean();
  EXPECT_THROW(CREATEOGLWINDOW("bits", 320, 240, 256, false), RangeCheckError);
}

TEST(WINDOWINIT, NoPixelFormatEndsWithTheInitialisationBox) {
  start_clean();
  testsupport::MessageBoxRecorder boxes;
  // A child window has no OpenGL surface of its own: no pixel format can be chosen for it.
  BITS = 32;
  ASSERT_TRUE(WINDOWREGISTER());
  const LONGWORD parent = WINDOWCREATE("parent");
  const LONGWORD child = create_window("GLWindow", "child", WS_CHILD, 0, 0, 10, 10, parent, 1);
  EXPECT_FALSE(WINDOWINIT(child));
  EXPECT_NE(last_platform_error().find("no pixel format"), std::string::npos) << last_platform_error();
  reset_window_system();
  try {
    THROWERROR("la rispettiva applicazione non \xE8 stata inizilizata!");
  } catch (const ProgramExit& e) {
    EXPECT_EQ(e.code, 1);
  }
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(static_cast<unsigned char>(boxes.boxes[0].text[31]), 0xE8u);
}
