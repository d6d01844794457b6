// The message pump and the main window procedure, driven by synthetic messages, device input
// and SDL events on a real window of the toolkit.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include <palvento/Palvento.h>
#include <palvento/winsys/window_system.h>
#include <palvento/winsys/backend.h>
#include "support/message_boxes.h"
#include <palvento/window/msgpump.h>
#include <palvento/window/window.h>

using namespace Palvento;
using namespace Palvento::platform;

namespace {

int32_t position(int x, int y) { return static_cast<int32_t>((static_cast<uint32_t>(y) << 16) | (x & 0xFFFF)); }

// A toolkit window, made afresh whenever a test before ended it (the tests run in any order).
class Pump : public testing::Test {
 protected:
  static void open_window() {
    if (is_window(HWINDOW)) DELETEOGLWINDOW();
    reset_window_system();
    CREATEOGLWINDOW("pump test", 800, 600, 32, false);
    // Drain what the desktop sent at creation (paint, focus).
    while (peek_message(nullptr)) SETGLMSG();
  }
  static void SetUpTestSuite() { open_window(); }
  static void TearDownTestSuite() {
    if (is_window(HWINDOW)) DELETEOGLWINDOW();
    reset_window_system();
  }
  void SetUp() override {
    if (!is_window(HWINDOW) || !ACTIVE) open_window();
    SETMX = SETMY = SETOMX = SETOMY = XCOORD = YCOORD = ZCOORD = 0;
    XROT = YROT = XROT2 = YROT2 = DEPTH = DEPTH2 = 0;
    LEFTMOUSEDOWN = RIGHTMOUSEDOWN = MOUSEFREE = false;
    MSPEED = 0;
    SETKEY = {};
    while (peek_message(nullptr)) SETGLMSG();
  }
  void TearDown() override {
    use_virtual_pointer(false);
    release_capture();
    SHOWMENUBAR = false;
    GETINPUTCOMMAND = nullptr;
    CREATEMOUSEMENU = nullptr;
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

// Escape ends the window's life flag but not the window.
TEST_F(Pump, EscapeClearsActiveButKeepsTheWindow) {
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

namespace {

// Hands device input to the window system as the backend would, then runs the pump until the
// queue is empty.
void pump_all() {
  while (peek_message(nullptr)) SETGLMSG();
}

TEST_F(Pump, SystemKeysLeaveKeysEscapeAndFreeMouseAlone) {
  MOUSEFREE = true;
  struct key_event {
    bool down;
    int32_t key;
    bool alt;
  };
  // Alt alone, F10, Alt+Escape, Alt+A: each pressed and released.
  for (const key_event& k : std::vector<key_event>{{true, VK_MENU, true},   {false, VK_MENU, false},
                                                   {true, VK_F10, false},   {false, VK_F10, false},
                                                   {true, VK_MENU, true},   {true, VK_ESCAPE, true},
                                                   {false, VK_ESCAPE, true}, {true, 'A', true},
                                                   {false, 'A', true},      {false, VK_MENU, false}})
    device_key(HWINDOW, k.down, k.key, 1, k.alt, false, 0);
  pump_all();
  for (int32_t key : {VK_MENU, VK_F10, VK_ESCAPE, static_cast<int32_t>('A')}) EXPECT_EQ(SETKEY[key], 0) << key;
  EXPECT_TRUE(ACTIVE);
  EXPECT_TRUE(is_window(HWINDOW));
  EXPECT_TRUE(MOUSEFREE);
  // The same keys without Alt are ordinary keys again.
  device_key(HWINDOW, true, 'A', 1, false, false, 0);
  pump_all();
  EXPECT_EQ(SETKEY['A'], KEYDOWN_VALUE);
}

int menus_asked = 0;

TEST_F(Pump, RightClickMenuKeyAndShiftF10ReachTheMenuHookWhenTheMenuIsOn) {
  CREATEMOUSEMENU = [] { ++menus_asked; };
  for (bool menu_on : {false, true}) {
    SHOWMENUBAR = menu_on;
    menus_asked = 0;
    device_mouse_button(HWINDOW, WM_RBUTTONDOWN, 200, 100, MK_RBUTTON, 0);
    device_mouse_button(HWINDOW, WM_RBUTTONUP, 200, 100, 0, 0);
    pump_all();
    EXPECT_FALSE(RIGHTMOUSEDOWN);
    EXPECT_EQ(menus_asked, menu_on ? 1 : 0);
    device_key(HWINDOW, true, VK_APPS, 1, false, false, 0);
    device_key(HWINDOW, false, VK_APPS, 1, false, false, 0);
    device_key(HWINDOW, true, VK_F10, 1, false, true, 0);
    device_key(HWINDOW, false, VK_F10, 1, false, true, 0);
    pump_all();
    EXPECT_EQ(menus_asked, menu_on ? 3 : 0);
  }
}

// The SDL window behind the toolkit's main window.
SDL_Window* main_sdl_window() {
  for (uint32_t id = 1; id < 1000; ++id)
    if (SDL_Window* w = SDL_GetWindowFromID(id))
      if (window_of_native(reinterpret_cast<const native_window*>(w)) == HWINDOW) return w;
  return nullptr;
}

// More motion events than SDL's own queue holds, with a key in the middle: the key arrives,
// the moves wait as one, and nothing is refused on the way in.
TEST_F(Pump, ABurstOfMovesNeitherFillsTheQueuesNorLosesAKey) {
  SDL_Window* window = main_sdl_window();
  ASSERT_NE(window, nullptr);
  auto push_moves = [&](int count, int from) {
    int refused = 0;
    for (int i = 0; i < count; ++i) {
      SDL_Event e{};
      e.type = SDL_MOUSEMOTION;
      e.motion.windowID = SDL_GetWindowID(window);
      e.motion.x = (from + i) % 800;
      e.motion.y = (from + i) % 600;
      if (SDL_PushEvent(&e) < 0) ++refused;
    }
    return refused;
  };
  EXPECT_EQ(push_moves(50000, 0), 0);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.windowID = SDL_GetWindowID(window);
  key.key.keysym.sym = SDLK_k;
  key.key.keysym.scancode = SDL_SCANCODE_K;
  EXPECT_GE(SDL_PushEvent(&key), 0);
  EXPECT_EQ(push_moves(20000, 50000), 0);
  // One merged move before the key, one after it.
  EXPECT_EQ(queued_message_count(), 3u);
  SETGLMSG();
  EXPECT_EQ(SETOMX, 49999 % 800);
  SETGLMSG();
  EXPECT_EQ(SETKEY['K'], KEYDOWN_VALUE);
  SETGLMSG();
  EXPECT_EQ(SETOMX, 69999 % 800);
  EXPECT_EQ(SETOMY, 69999 % 600);
  EXPECT_FALSE(peek_message(nullptr));
}

}  // namespace
