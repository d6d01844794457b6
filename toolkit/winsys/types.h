// Records and numbers of the portable window system: handles, points, rectangles, messages,
// styles, metrics and resource numbers. Handles are small numbers, 0 meaning none.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Palvento::platform {

using HANDLE = uint32_t;

// Window procedure: window, message, two parameters; returns the message's result.
using WNDPROC = int32_t (*)(HANDLE window, int32_t message, int32_t wparam, int32_t lparam);

struct POINT {
  int32_t X, Y;
};

struct RECT {
  int32_t LEFT, TOP, RIGHT, BOTTOM;
};

// One queued message.
struct MSG {
  HANDLE HWND;
  uint32_t MESSAGE;
  int32_t WPARAM;
  int32_t LPARAM;
  uint32_t TIME;
  POINT PT;
};

// Message numbers.
constexpr uint32_t WM_CREATE = 0x0001;
constexpr uint32_t WM_DESTROY = 0x0002;
constexpr uint32_t WM_PAINT = 0x000F;
constexpr uint32_t WM_CLOSE = 0x0010;
constexpr uint32_t WM_QUIT = 0x0012;
constexpr uint32_t WM_CONTEXTMENU = 0x007B;
constexpr uint32_t WM_KEYDOWN = 0x0100;
constexpr uint32_t WM_KEYUP = 0x0101;
constexpr uint32_t WM_CHAR = 0x0102;
constexpr uint32_t WM_SYSKEYDOWN = 0x0104;
constexpr uint32_t WM_SYSKEYUP = 0x0105;
constexpr uint32_t WM_COMMAND = 0x0111;
constexpr uint32_t WM_SYSCOMMAND = 0x0112;
constexpr uint32_t WM_MOUSEMOVE = 0x0200;
constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr uint32_t WM_LBUTTONUP = 0x0202;
constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr uint32_t WM_RBUTTONUP = 0x0205;
constexpr uint32_t WM_MBUTTONDOWN = 0x0207;
constexpr uint32_t WM_MBUTTONUP = 0x0208;
constexpr uint32_t WM_MOUSEWHEEL = 0x020A;

// Mouse-button flags in the WPARAM of mouse messages.
constexpr int32_t MK_LBUTTON = 0x0001;
constexpr int32_t MK_RBUTTON = 0x0002;
constexpr int32_t MK_MBUTTON = 0x0010;

// Virtual-key codes: the numbers that key messages carry and SETKEY is indexed by. Letters and
// digits are their upper-case ASCII codes, VK_A + 0..25 and VK_0 + 0..9.
constexpr int32_t VK_BACK = 8;
constexpr int32_t VK_TAB = 9;
constexpr int32_t VK_RETURN = 13;
constexpr int32_t VK_SHIFT = 16;
constexpr int32_t VK_CONTROL = 17;
constexpr int32_t VK_MENU = 18;  // Alt
constexpr int32_t VK_PAUSE = 19;
constexpr int32_t VK_CAPITAL = 20;  // Caps Lock
constexpr int32_t VK_ESCAPE = 27;
constexpr int32_t VK_SPACE = 32;
constexpr int32_t VK_PRIOR = 33;  // Page Up
constexpr int32_t VK_NEXT = 34;   // Page Down
constexpr int32_t VK_END = 35;
constexpr int32_t VK_HOME = 36;
constexpr int32_t VK_LEFT = 37;
constexpr int32_t VK_UP = 38;
constexpr int32_t VK_RIGHT = 39;
constexpr int32_t VK_DOWN = 40;
constexpr int32_t VK_SNAPSHOT = 44;  // Print Screen
constexpr int32_t VK_INSERT = 45;
constexpr int32_t VK_DELETE = 46;
constexpr int32_t VK_0 = '0';
constexpr int32_t VK_A = 'A';
constexpr int32_t VK_APPS = 93;  // the Menu key
constexpr int32_t VK_NUMPAD0 = 96;  // keypad digits: VK_NUMPAD0 + 0..9
constexpr int32_t VK_MULTIPLY = 106;
constexpr int32_t VK_ADD = 107;
constexpr int32_t VK_SUBTRACT = 109;
constexpr int32_t VK_DECIMAL = 110;
constexpr int32_t VK_DIVIDE = 111;
constexpr int32_t VK_F1 = 112;  // function keys: VK_F1 + 0..11
constexpr int32_t VK_F10 = 121;
constexpr int32_t VK_NUMLOCK = 144;
constexpr int32_t VK_SCROLL = 145;
// The punctuation keys, by their place on a US keyboard.
constexpr int32_t VK_OEM_1 = 186;       // ; :
constexpr int32_t VK_OEM_PLUS = 187;    // = +
constexpr int32_t VK_OEM_COMMA = 188;   // , <
constexpr int32_t VK_OEM_MINUS = 189;   // - _
constexpr int32_t VK_OEM_PERIOD = 190;  // . >
constexpr int32_t VK_OEM_2 = 191;       // / ?
constexpr int32_t VK_OEM_3 = 192;       // ` ~
constexpr int32_t VK_OEM_4 = 219;       // [ {
constexpr int32_t VK_OEM_5 = 220;       // \ |
constexpr int32_t VK_OEM_6 = 221;       // ] }
constexpr int32_t VK_OEM_7 = 222;       // ' "

// Key-message LPARAM bit: the Alt key was held when the key went down or up.
constexpr int32_t KF_ALTDOWN_BIT = 1 << 29;

// Window styles.
constexpr uint32_t WS_POPUP = 0x80000000u;
constexpr uint32_t WS_CHILD = 0x40000000u;
constexpr uint32_t WS_VISIBLE = 0x10000000u;
constexpr uint32_t WS_CLIPSIBLINGS = 0x04000000u;
constexpr uint32_t WS_CLIPCHILDREN = 0x02000000u;
constexpr uint32_t WS_CAPTION = 0x00C00000u;  // border and dialog frame
constexpr uint32_t WS_BORDER = 0x00800000u;
constexpr uint32_t WS_SYSMENU = 0x00080000u;
constexpr uint32_t WS_MINIMIZEBOX = 0x00020000u;
constexpr int32_t CW_USEDEFAULT = static_cast<int32_t>(0x80000000u);

// Class styles.
constexpr uint32_t CS_VREDRAW = 0x0001;
constexpr uint32_t CS_HREDRAW = 0x0002;

// System metrics.
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CYFRAME = 33;

// Standard cursor and icon resource numbers.
constexpr int IDC_ARROW = 32512;
constexpr int IDC_IBEAM = 32513;
constexpr int IDC_WAIT = 32514;
constexpr int IDC_CROSS = 32515;
constexpr int IDC_UPARROW = 32516;
constexpr int IDC_SIZE = 32640;
constexpr int IDC_SIZENWSE = 32642;
constexpr int IDC_SIZENESW = 32643;
constexpr int IDC_SIZEWE = 32644;
constexpr int IDC_SIZENS = 32645;
constexpr int IDC_SIZEALL = 32646;
constexpr int IDC_NO = 32648;
constexpr int IDC_HAND = 32649;
constexpr int IDC_APPSTARTING = 32650;
constexpr int IDC_HELP = 32651;
constexpr int IDI_APPLICATION = 32512;

constexpr int COLOR_BTNFACE = 15;
constexpr int NULL_BRUSH = 5;

// A window class. ICON, CURSOR and BACKGROUND are handles from the loaders below (0: none).
struct WNDCLASS {
  uint32_t STYLE;
  WNDPROC PROC;
  HANDLE ICON;
  HANDLE CURSOR;
  HANDLE BACKGROUND;
  std::string NAME;
  HANDLE SMALLICON;
};

}  // namespace Palvento::platform
