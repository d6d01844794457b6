// The portable window system over a fake backend, without SDL or a display: merged device
// moves and message order, mouse routing and capture, system keys, typed characters, the
// context-menu message, and the reason kept when nothing native can be made.
#include <gtest/gtest.h>

#include <vector>

#include <palvento/winsys/window_system.h>
#include "support/unit/fake_backend.h"

using namespace Palvento::platform;
using testsupport::script_input;

namespace {

// The class name registered with recording_proc in SetUp and used by every window in these tests.
constexpr const char* CLASS = "WinsysTest";

struct seen {
  HANDLE window;
  uint32_t message;
  int32_t wparam, lparam;
};
// Shared by all tests; SetUp clears it, and the context-menu test clears it again before each
// case.
std::vector<seen> procedure_saw;

// WM_CREATE and WM_DESTROY are left out so the record holds only what dispatching brings. Every
// message is still passed to def_window_proc, so default handling runs after it is recorded.
int32_t recording_proc(HANDLE w, int32_t m, int32_t wp, int32_t lp) {
  if (static_cast<uint32_t>(m) != WM_CREATE && static_cast<uint32_t>(m) != WM_DESTROY)
    procedure_saw.push_back({w, static_cast<uint32_t>(m), wp, lp});
  return def_window_proc(w, m, wp, lp);
}

// Packs x into the low 16 bits and y into the high 16 bits, masking each so negative values keep
// their 16-bit form: (299, 298) gives 0x012A012B.
int32_t lparam_of(int32_t x, int32_t y) {
  return static_cast<int32_t>((static_cast<uint32_t>(y & 0xFFFF) << 16) | static_cast<uint32_t>(x & 0xFFFF));
}

class WindowSystem : public ::testing::Test {
 protected:
  HANDLE top = 0;

  void SetUp() override {
    // The fake backend must be in place before register_class and create_window, which go through
    // it.
    testsupport::use_fake_backend();
    procedure_saw.clear();
    ASSERT_TRUE(register_class({0, recording_proc, 0, 0, 0, CLASS, 0}));
    // Puts the next window at screen (100, 50), so each screen point checked later is the client
    // point plus that offset.
    testsupport::place_next_window(100, 50);
    top = create_window(CLASS, "top", WS_POPUP | WS_VISIBLE | WS_CAPTION, CW_USEDEFAULT, CW_USEDEFAULT, 400, 300, 0, 0);
    ASSERT_NE(top, 0u);
  }
  // Leaves no backend behind, so a test that forgets its own setup cannot reuse this one's
  // windows.
  void TearDown() override { testsupport::use_no_backend(); }

  // Every waiting message, taken off the queue.
  static std::vector<MSG> take_all() {
    std::vector<MSG> out;
    MSG m;
    // peek_message only looks; get_message then removes that same message, so get_message is only
    // called when a message is waiting.
    while (peek_message(&m)) {
      get_message(&m);
      out.push_back(m);
    }
    return out;
  }

  HANDLE child(int32_t x, int32_t y, int32_t w, int32_t h, HANDLE parent = 0) {
    // With no parent given, the child goes under top; client coordinates are relative to that
    // parent.
    return create_window(CLASS, "", WS_CHILD | WS_VISIBLE, x, y, w, h, parent ? parent : top, 7);
  }
};

TEST_F(WindowSystem, DeviceMovesInARowReachTheQueueAsOneMoveAtTheLatestPosition) {
  take_all();  // the children's first paints
  script_input([&] {
    // Move i goes to (i, 2i mod 300) at time 10 + i. The last, i = 299, is at (299, 598 mod 300 =
    // 298) at time 309, which is what the single merged message must carry.
    for (int i = 0; i < 300; ++i) device_mouse_move(top, i, 2 * i % 300, 0, 10 + i);
  });
  const std::vector<MSG> got = take_all();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].MESSAGE, WM_MOUSEMOVE);
  EXPECT_EQ(got[0].HWND, top);
  // LPARAM holds client coordinates, while PT below holds the screen point, offset by the window's
  // (100, 50).
  EXPECT_EQ(got[0].LPARAM, lparam_of(299, 298));
  EXPECT_EQ(got[0].PT.X, 100 + 299);
  EXPECT_EQ(got[0].PT.Y, 50 + 298);
  EXPECT_EQ(got[0].TIME, 309u);
}

TEST_F(WindowSystem, PostedMovesAreNeverMerged) {
  // Moves posted by the program keep their count and order; only device moves are merged.
  for (int i = 1; i <= 3; ++i) post_message(top, WM_MOUSEMOVE, 0, lparam_of(i, i));
  const std::vector<MSG> got = take_all();
  ASSERT_EQ(got.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(got[i].LPARAM, lparam_of(i + 1, i + 1));
}

// Each row: the device input, then the messages and client x positions that must come out.
struct order_case {
  const char* name;
  std::vector<std::pair<uint32_t, int32_t>> input;  // message, x (y is 5)
  // An x of -1 marks a message whose LPARAM is not checked.
  std::vector<std::pair<uint32_t, int32_t>> expected;
};

TEST_F(WindowSystem, AMoveNeverJumpsAheadOfAPressOrKeyThatCameAfterIt) {
  // A move merges only with moves directly behind it: a press, release or key between them keeps
  // the earlier move as it was.
  const std::vector<order_case> cases = {
      {"move press move", {{WM_MOUSEMOVE, 1}, {WM_LBUTTONDOWN, 2}, {WM_MOUSEMOVE, 3}, {WM_MOUSEMOVE, 4}},
       {{WM_MOUSEMOVE, 1}, {WM_LBUTTONDOWN, 2}, {WM_MOUSEMOVE, 4}}},
      {"moves around a release", {{WM_MOUSEMOVE, 1}, {WM_MOUSEMOVE, 2}, {WM_LBUTTONUP, 3}, {WM_MOUSEMOVE, 5}},
       {{WM_MOUSEMOVE, 2}, {WM_LBUTTONUP, 3}, {WM_MOUSEMOVE, 5}}},
      {"a key between moves", {{WM_MOUSEMOVE, 1}, {WM_KEYDOWN, 0}, {WM_MOUSEMOVE, 6}, {WM_MOUSEMOVE, 7}},
       {{WM_MOUSEMOVE, 1}, {WM_KEYDOWN, -1}, {WM_MOUSEMOVE, 7}}},
  };
  for (const order_case& c : cases) {
    SCOPED_TRACE(c.name);
    take_all();
    script_input([&] {
      for (auto [message, x] : c.input) {
        // Every WM_KEYDOWN row sends the same key, 'A'; its position is not part of the check.
        if (message == WM_MOUSEMOVE) device_mouse_move(top, x, 5, 0, 0);
        else if (message == WM_KEYDOWN) device_key(top, true, 'A', 30, false, false, 0);
        else device_mouse_button(top, message, x, 5, 0, 0);
      }
    });
    const std::vector<MSG> got = take_all();
    ASSERT_EQ(got.size(), c.expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].MESSAGE, c.expected[i].first) << i;
      // The key's LPARAM is not a point, so only its message type is compared.
      if (c.expected[i].second >= 0) {
        EXPECT_EQ(got[i].LPARAM, lparam_of(c.expected[i].second, 5)) << i;
      }
    }
  }
}

TEST_F(WindowSystem, AMoveAlreadyPeekedStaysAsItWasSeen) {
  take_all();
  script_input([&] { device_mouse_move(top, 1, 1, 0, 0); });
  MSG first;
  ASSERT_TRUE(peek_message(&first));
  // The first move has already been returned by peek_message, so the new move queues behind it
  // instead of rewriting it.
  script_input([&] { device_mouse_move(top, 9, 9, 0, 0); });
  const std::vector<MSG> got = take_all();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].LPARAM, lparam_of(1, 1));
  EXPECT_EQ(got[1].LPARAM, lparam_of(9, 9));
}

TEST_F(WindowSystem, MouseMessagesGoToTheTopmostChildInsideItsShapeOrToTheCapture) {
  // lower covers top's client 10 to 110. upper, made later, lies above it at 50 to 150, though its
  // region cuts it down to 50 to 90. inner covers 55 to 75.
  const HANDLE lower = child(10, 10, 100, 100);
  const HANDLE upper = child(50, 50, 100, 100);
  const HANDLE inner = child(5, 5, 20, 20, upper);
  ASSERT_TRUE(set_window_region(upper, create_rect_region(0, 0, 40, 40), false));
  take_all();
  struct routed {
    int32_t x, y;
    HANDLE expected;
    int32_t cx, cy;
  };
  // (80, 80) is in upper's region but past inner's 75, so upper gets it at (30, 30). (100, 100) is
  // outside that region, so it falls through to lower at (90, 90).
  for (const routed& r : std::vector<routed>{{20, 20, lower, 10, 10},
                                             {60, 60, inner, 5, 5},
                                             {80, 80, upper, 30, 30},
                                             {100, 100, lower, 90, 90},  // outside upper's shape
                                             {300, 200, top, 300, 200}}) {
    POINT c{};
    // The handle is returned and the point in the target's own client coordinates is written to c.
    EXPECT_EQ(mouse_message_target(top, r.x, r.y, &c), r.expected) << r.x;
    EXPECT_EQ(c.X, r.cx) << r.x;
    EXPECT_EQ(c.Y, r.cy) << r.x;
  }
  // Routing is decided when the message reaches the front: the press below is queued before
  // the capture is taken and still goes to the window under the point.
  script_input([&] {
    device_mouse_button(top, WM_LBUTTONDOWN, 60, 60, MK_LBUTTON, 0);
    device_mouse_move(top, 300, 200, MK_LBUTTON, 0);
  });
  MSG m;
  get_message(&m);
  EXPECT_EQ(m.HWND, inner);
  // The capture is taken only after the press has left the queue, so it changes where the queued
  // move goes but not where the press went.
  set_capture(inner);
  get_message(&m);
  EXPECT_EQ(m.HWND, inner);
  // inner's client origin is 50 + 5 = 55 in top's client, so (300, 200) becomes (245, 145).
  EXPECT_EQ(m.LPARAM, lparam_of(300 - 55, 200 - 55));
  release_capture();
}

// Each row: a key with the Alt state, the message it must give.
TEST_F(WindowSystem, AltF10AndKeysWithAltHeldAreSystemKeys) {
  struct key_case {
    int32_t key;
    bool alt;
    uint32_t down, up;
  };
  // Alt itself, F10 without Alt, and any key pressed while Alt is held give system messages;
  // without Alt, Escape and 'X' give ordinary ones.
  const std::vector<key_case> cases = {
      {VK_MENU, true, WM_SYSKEYDOWN, WM_SYSKEYUP},  {VK_F10, false, WM_SYSKEYDOWN, WM_SYSKEYUP},
      {VK_ESCAPE, true, WM_SYSKEYDOWN, WM_SYSKEYUP}, {'X', true, WM_SYSKEYDOWN, WM_SYSKEYUP},
      {'X', false, WM_KEYDOWN, WM_KEYUP},            {VK_ESCAPE, false, WM_KEYDOWN, WM_KEYUP},
  };
  for (const key_case& c : cases) {
    take_all();
    script_input([&] {
      device_key(top, true, c.key, 1, c.alt, false, 0);
      device_key(top, false, c.key, 1, c.alt, false, 0);
    });
    const std::vector<MSG> got = take_all();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].MESSAGE, c.down) << c.key << " alt " << c.alt;
    EXPECT_EQ(got[1].MESSAGE, c.up) << c.key << " alt " << c.alt;
    // WPARAM carries the key code unchanged, whichever message type it arrives in.
    EXPECT_EQ(got[0].WPARAM, c.key);
  }
  // A key pressed with Alt held is released as a system key even when Alt went up first.
  script_input([&] {
    device_key(top, true, 'Q', 1, true, false, 0);
    device_key(top, false, VK_MENU, 1, false, false, 0);
    device_key(top, false, 'Q', 1, false, false, 0);
  });
  const std::vector<MSG> got = take_all();
  // The messages are Q down, Alt up and Q up; the third must be a system key-up, following how Q
  // went down.
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[2].MESSAGE, WM_SYSKEYUP);
}

// Typed characters arrive as code points; each reaches the window as its Windows-1252 byte,
// and one the code page lacks gives no message at all.
TEST_F(WindowSystem, TypedCodePointsBecomeCharacterMessagesOfTheirCodePageByte) {
  struct char_case {
    char32_t typed;
    int32_t wparam;  // -1: no message
  };
  // U+0080 gives no message because byte 0x80 is already taken by '€', as that row shows; 'ł' and
  // U+1F600 have no byte in this code page at all.
  const std::vector<char_case> cases = {
      {U'a', 'a'}, {U'è', 0xE8}, {U'€', 0x80}, {U'ÿ', 0xFF}, {U'Ž', 0x8E}, {U'ł', -1}, {0x1F600, -1}, {0x80, -1},
  };
  for (const char_case& c : cases) {
    take_all();
    script_input([&] { device_char(top, c.typed, 7); });
    const std::vector<MSG> got = take_all();
    if (c.wparam < 0) {
      EXPECT_TRUE(got.empty()) << std::hex << uint32_t(c.typed);
      continue;
    }
    ASSERT_EQ(got.size(), 1u) << std::hex << uint32_t(c.typed);
    EXPECT_EQ(got[0].MESSAGE, WM_CHAR);
    EXPECT_EQ(got[0].WPARAM, c.wparam) << std::hex << uint32_t(c.typed);
    EXPECT_EQ(got[0].HWND, top);
  }
}

TEST_F(WindowSystem, RightReleaseMenuKeyAndShiftF10AskForTheContextMenu) {
  // The button covers top's client 20 to 70 horizontally and 30 to 80 vertically, so (40, 60)
  // lands on it.
  const HANDLE button = child(20, 30, 50, 50);
  take_all();
  struct menu_case {
    const char* name;
    std::function<void()> input;
    bool menu;
    HANDLE from;
    int32_t lparam;
  };
  // lparam is the screen point, the client point plus (100, 50), while the keyboard cases expect
  // -1. F10 without Shift and a right press must ask for no menu.
  const std::vector<menu_case> cases = {
      {"right release at client (40, 60)", [&] { device_mouse_button(top, WM_RBUTTONUP, 40, 60, 0, 0); }, true, button,
       lparam_of(100 + 40, 50 + 60)},
      {"right release on the window itself", [&] { device_mouse_button(top, WM_RBUTTONUP, 300, 200, 0, 0); }, true,
       top, lparam_of(400, 250)},
      {"menu key", [&] { device_key(top, true, VK_APPS, 1, false, false, 0), device_key(top, false, VK_APPS, 1, false, false, 0); },
       true, top, -1},
      {"shift F10", [&] { device_key(top, true, VK_F10, 1, false, true, 0); }, true, top, -1},
      {"F10 alone", [&] { device_key(top, true, VK_F10, 1, false, false, 0); }, false, 0, 0},
      {"right press", [&] { device_mouse_button(top, WM_RBUTTONDOWN, 40, 60, MK_RBUTTON, 0); }, false, 0, 0},
  };
  for (const menu_case& c : cases) {
    SCOPED_TRACE(c.name);
    procedure_saw.clear();
    script_input(c.input);
    // WM_CONTEXTMENU shows up only while messages are dispatched, so each one is handed to its
    // window procedure.
    for (const MSG& m : take_all()) dispatch_message(&m);
    std::vector<seen> menus;
    for (const seen& s : procedure_saw)
      if (s.message == WM_CONTEXTMENU) menus.push_back(s);
    if (!c.menu) {
      EXPECT_TRUE(menus.empty());
      continue;
    }
    // A child hands the menu on to its parent: the top-level window hears it last.
    ASSERT_FALSE(menus.empty());
    EXPECT_EQ(menus.back().window, top);
    // WPARAM names the window the menu was asked from, the button for a right release over it,
    // even though top receives the message.
    EXPECT_EQ(menus.back().wparam, static_cast<int32_t>(c.from));
    EXPECT_EQ(menus.back().lparam, c.lparam);
  }
}

TEST_F(WindowSystem, WithoutADisplayNoWindowIsMadeAndTheReasonIsKept) {
  // The display is made unreachable with a given reason text, and create_window must then fail and
  // keep that text.
  testsupport::fake_display(false, "no display could be reached at DISPLAY=:99");
  EXPECT_EQ(create_window(CLASS, "x", WS_POPUP, 0, 0, 10, 10, 0, 0), 0u);
  EXPECT_EQ(last_platform_error(), "no display could be reached at DISPLAY=:99");
  testsupport::use_no_backend();
  // The class is registered again after the backend is removed, so the failure below comes from
  // the missing backend and not from an unknown class.
  ASSERT_TRUE(register_class({0, recording_proc, 0, 0, 0, CLASS, 0}));
  EXPECT_EQ(create_window(CLASS, "x", WS_POPUP, 0, 0, 10, 10, 0, 0), 0u);
  EXPECT_NE(last_platform_error().find("no windowing backend"), std::string::npos);
}

TEST_F(WindowSystem, DestroyingTheTopLevelWindowReleasesItsNativeWindowAndChildren) {
  const HANDLE c = child(0, 0, 10, 10);
  // Only top counts here: after the child is made, one window is alive.
  EXPECT_EQ(testsupport::fake_windows_alive(), 1u);
  // Destroying top also ends its child, and none are left alive.
  EXPECT_TRUE(destroy_window(top));
  EXPECT_FALSE(is_window(c));
  EXPECT_EQ(testsupport::fake_windows_alive(), 0u);
}

}  // namespace
