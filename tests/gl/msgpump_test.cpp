// The message pump and the main window procedure, driven by synthetic messages on a real
// window of the toolkit.
#include <gtest/gtest.h>

#include "Palvento.h"
#include "platform/window_system.h"
#include "support/message_boxes.h"
#include "window/msgpump.h"
#include "window/window.h"

using namespace Palvento;
using namespace Palvento::platform;

namespace {

int32_t position(int x, int y) { return static_cast<int32_t>((static_cast<uint32_t>(y) << 16) | (x & 0xFFFF)); }

// A toolkit window (created once per process: the class can be registered only once).
class Pump : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    CREATEOGLWINDOW("pump test", 800, 600, 32, false);
    // Drain what the desktop sent at creation (paint, focus).
    while (peek_message(nullptr)) SETGLMSG();
  }
  void SetUp() override {
    SETMX = SETMY = SETOMX = SETOMY = XCOORD = YCOORD = ZCOORD = 0;
    XROT = YROT = XROT2 = YROT2 = DEPTH = DEPTH2 = 0;
    LEFTMOUSEDOWN = RIGHTMOUSEDOWN = MOUSEFREE = false;
    MSPEED = 0;
    SETKEY = {};
    while (peek_message(nullptr)) SETGLMSG();
  }
  void post(uint32_t message, int32_t wparam, int32_t lparam) { post_message(HWINDOW, message, wparam, lparam); }
};

TEST_F(Pump, EmptyQueueReturnsAtOnceAndChangesNothing) {
  SETGLMSG();
  EXPECT_EQ(SETOMX, 0);
  EXPECT_TRUE(ACTIVE);
}

TEST_F(Pump, HandlesOneMessagePerCall) {
  post(WM_MOUSEMOVE, 0, position(10, 20));
  post(WM_MOUSEMOVE, 0, position(30, 40));
  post(WM_MOUSEMOVE, 0, position(50, 60));
  SETGLMSG();
  EXPECT_EQ(SETOMX, 10);
  SETGLMSG();
  EXPECT_EQ(SETOMY, 40);
  SETGLMSG();
  EXPECT_EQ(SETOMX, 50);
  EXPECT_EQ(SETOMY, 60);
}

TEST_F(Pump, LeftPressPositionHeldUntilRelease) {
  post(WM_LBUTTONDOWN, MK_LBUTTON, position(120, 80));
  SETGLMSG();
  EXPECT_EQ(SETMX, 120);
  EXPECT_EQ(SETMY, 80);
  EXPECT_TRUE(LEFTMOUSEDOWN);
  EXPECT_EQ(get_capture(), HWINDOW);
  post(WM_LBUTTONUP, 0, position(300, 300));
  SETGLMSG();
  EXPECT_EQ(SETMX, 0);
  EXPECT_EQ(SETMY, 0);
  EXPECT_FALSE(LEFTMOUSEDOWN);
  EXPECT_EQ(get_capture(), 0u);
}

TEST_F(Pump, CapturedPositionsLeftOfTheWindowReadUnsigned) {
  post(WM_MOUSEMOVE, 0, position(-5, -2));
  SETGLMSG();
  EXPECT_EQ(SETOMX, 65531);
  EXPECT_EQ(SETOMY, 65534);
}

TEST_F(Pump, LeftDragTurnsAnglesByHalfTheMotionTimesSpeed) {
  struct Case {
    LONGINT speed;
    SINGLE xrot, yrot;
  };
  for (Case c : {Case{0, 0, 0}, Case{1, -5, 5}, Case{3, -15, 15}}) {
    SetUp();
    MSPEED = c.speed;
    GLWNDPROC(HWINDOW, WM_LBUTTONDOWN, MK_LBUTTON, position(100, 100));
    GLWNDPROC(HWINDOW, WM_MOUSEMOVE, MK_LBUTTON, position(110, 90));
    EXPECT_EQ(XROT, c.xrot) << c.speed;
    EXPECT_EQ(YROT, c.yrot) << c.speed;
    EXPECT_EQ(XROT2, c.xrot);
    EXPECT_EQ(YROT2, c.yrot);
    EXPECT_EQ(XCOORD, 110);  // the reference follows even at speed 0
    EXPECT_EQ(YCOORD, 90);
    GLWNDPROC(HWINDOW, WM_LBUTTONUP, 0, 0);
  }
}

TEST_F(Pump, RightDragDownLowersDepths) {
  MSPEED = 2;
  GLWNDPROC(HWINDOW, WM_RBUTTONDOWN, MK_RBUTTON, position(0, 100));
  GLWNDPROC(HWINDOW, WM_MOUSEMOVE, MK_RBUTTON, position(0, 125));
  EXPECT_EQ(DEPTH, -5.0f);
  EXPECT_EQ(DEPTH2, -5.0f);
  EXPECT_EQ(ZCOORD, 125);
  GLWNDPROC(HWINDOW, WM_RBUTTONUP, 0, 0);
  EXPECT_FALSE(RIGHTMOUSEDOWN);
}

TEST_F(Pump, FreeMouseRecentresCursorAndClampsY) {
  use_virtual_pointer(true);
  MOUSEFREE = true;
  MSPEED = 10;
  set_cursor_pos(400 + 30, 1000);
  GLWNDPROC(HWINDOW, WM_MOUSEMOVE, 0, position(1, 1));
  EXPECT_EQ(YROT, 60.0f);  // 70 clamped
  EXPECT_EQ(YROT2, 60.0f);
  EXPECT_EQ(XROT, 3.0f);   // horizontal motion turns the X angles here, never clamped
  EXPECT_EQ(MPOS.Y, 1000);
  POINT p;
  get_cursor_pos(&p);
  EXPECT_EQ(p.X, 400);
  EXPECT_EQ(p.Y, 300);
  // Any key release leaves free-mouse mode.
  GLWNDPROC(HWINDOW, WM_KEYUP, 'A', 0);
  EXPECT_FALSE(MOUSEFREE);
  use_virtual_pointer(false);
}

TEST_F(Pump, KeysAreKeptByVirtualKeyCode) {
  post(WM_KEYDOWN, 'A', 1);
  SETGLMSG();
  EXPECT_EQ(SETKEY['A'], KEYDOWN_VALUE);
  post(WM_KEYUP, 'A', 1);
  SETGLMSG();
  EXPECT_EQ(SETKEY['A'], 0);
  EXPECT_THROW(GLWNDPROC(HWINDOW, WM_KEYDOWN, 256, 0), RangeCheckError);
}

TEST_F(Pump, CommandsReachTheHostOnlyWithTheMenuOn) {
  static int32_t received = 0;
  GETINPUTCOMMAND = [](HANDLE, int32_t, int32_t wparam, int32_t) -> int32_t { return received = wparam; };
  GLWNDPROC(HWINDOW, WM_COMMAND, 7, 0);
  EXPECT_EQ(received, 0);
  SHOWMENUBAR = true;
  EXPECT_EQ(GLWNDPROC(HWINDOW, WM_COMMAND, 7, 0), 0);
  EXPECT_EQ(received, 7);
  SHOWMENUBAR = false;
  GETINPUTCOMMAND = nullptr;
}

// Last in the suite: Escape ends the window's life flag but not the window.
TEST_F(Pump, ZEscapeClearsActiveButKeepsTheWindow) {
  post(WM_KEYDOWN, VK_ESCAPE, 1);
  SETGLMSG();
  EXPECT_FALSE(ACTIVE);
  EXPECT_TRUE(is_window(HWINDOW));
  EXPECT_EQ(SETKEY[27], 0);
  // The quit message that the destroy handling posts is handled like any other.
  MSG m;
  ASSERT_TRUE(peek_message(&m));
  EXPECT_EQ(m.MESSAGE, WM_QUIT);
  SETGLMSG();
  post(WM_KEYUP, VK_ESCAPE, 1);
  MOUSEFREE = true;
  SETGLMSG();
  EXPECT_EQ(SETKEY[27], 0);
  EXPECT_FALSE(MOUSEFREE);
  DELETEOGLWINDOW();
  EXPECT_FALSE(is_window(HWINDOW));
}

}  // namespace
