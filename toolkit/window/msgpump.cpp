// The message pump and the main window's procedure: messages become key, button and
// position state, drag-driven angles and depths, and the window's lifecycle flag.
#include <palvento/window/msgpump.h>

#include <palvento/window/window.h>
#include <palvento/core/window_globals.h>

namespace Palvento {

using namespace platform;

namespace {

// Client positions: x in the low 16 bits, y in the high 16 bits, both unsigned (a captured
// position left of or above the client area reads as 65536 plus the negative value).
LONGINT low_word(LONGINT v) { return static_cast<LONGINT>(static_cast<uint32_t>(v) & 0xFFFF); }
LONGINT high_word(LONGINT v) { return static_cast<LONGINT>((static_cast<uint32_t>(v) >> 16) & 0xFFFF); }

// Adds quotient x speed (formed in double precision) to a SINGLE, rounding when stored.
void add_scaled(SINGLE& target, LONGINT difference, double divisor) {
  target = static_cast<SINGLE>(target + difference / divisor * MSPEED);
}

SINGLE clamp60(SINGLE v) { return v > 60 ? 60 : (v < -60 ? -60 : v); }

void on_mouse_move(LONGINT x, LONGINT y) {
  SETOMX = x;
  SETOMY = y;
  if (LEFTMOUSEDOWN) {
    const LONGINT dy = y - YCOORD, dx = x - XCOORD;
    add_scaled(XROT, dy, 2.0);
    add_scaled(XROT2, dy, 2.0);
    add_scaled(YROT, dx, 2.0);
    add_scaled(YROT2, dx, 2.0);
    XCOORD = x;
    YCOORD = y;
  }
  if (RIGHTMOUSEDOWN && !MOUSEFREE) {
    const LONGINT dz = y - ZCOORD;
    add_scaled(DEPTH, -dz, 10.0);
    add_scaled(DEPTH2, -dz, 10.0);
    ZCOORD = y;
  }
  if (MOUSEFREE && get_foreground_window() == HWINDOW) {
    get_cursor_pos(&MPOS);
    const LONGINT cx = WIDTH / 2, cy = HEIGHT / 2;
    set_cursor_pos(cx, cy);
    // Here horizontal motion turns the X angles and vertical motion the Y angles.
    add_scaled(XROT, MPOS.X - cx, 100.0);
    add_scaled(YROT, MPOS.Y - cy, 100.0);
    YROT = clamp60(YROT);
    add_scaled(XROT2, MPOS.X - cx, 100.0);
    add_scaled(YROT2, MPOS.Y - cy, 100.0);
    YROT2 = clamp60(YROT2);
  }
}

}  // namespace

void SETGLMSG() {
  if (!peek_message(&MSG_)) return;
  get_message(&MSG_);
  translate_message(&MSG_);
  dispatch_message(&MSG_);
}

LONGINT GLWNDPROC(LONGWORD WINDOW, LONGINT AMESSAGE, LONGINT WPARAM, LONGINT LPARAM) {
  switch (static_cast<uint32_t>(AMESSAGE)) {
    case WM_CREATE:
      ACTIVE = true;
      return 0;
    case WM_DESTROY:
      ACTIVE = false;
      post_quit_message(0);
      return 0;
    case WM_PAINT:
      begin_paint(WINDOW);
      update_window(HSTATUS);
      end_paint(WINDOW);
      return 0;
    case WM_CONTEXTMENU:
      if (SHOWMENUBAR && CREATEMOUSEMENU) CREATEMOUSEMENU();
      break;
    case WM_KEYDOWN:
      if (WPARAM == VK_ESCAPE) {
        send_message(HWINDOW, WM_DESTROY, 0, 0);
        return 0;
      }
      SETKEY[WPARAM] = KEYDOWN_VALUE;
      break;
    case WM_KEYUP:
      SETKEY[WPARAM] = 0;
      MOUSEFREE = false;
      break;
    case WM_COMMAND:
      if (SHOWMENUBAR && GETINPUTCOMMAND) GETINPUTCOMMAND(WINDOW, AMESSAGE, WPARAM, LPARAM);
      return 0;
    case WM_SYSCOMMAND:
      break;
    case WM_MOUSEMOVE:
      on_mouse_move(low_word(LPARAM), high_word(LPARAM));
      break;
    case WM_LBUTTONDOWN:
      release_capture();
      set_capture(HWINDOW);
      LEFTMOUSEDOWN = true;
      XCOORD = SETMX = low_word(LPARAM);
      YCOORD = SETMY = high_word(LPARAM);
      break;
    case WM_LBUTTONUP:
      release_capture();
      LEFTMOUSEDOWN = false;
      XCOORD = YCOORD = SETMX = SETMY = 0;
      break;
    case WM_RBUTTONDOWN:
      release_capture();
      set_capture(HWINDOW);
      RIGHTMOUSEDOWN = true;
      ZCOORD = high_word(LPARAM);
      break;
    case WM_RBUTTONUP:
      release_capture();
      RIGHTMOUSEDOWN = false;
      break;
    default:
      break;
  }
  if (WPARAM == 0) update_window(HSTATUS);
  return def_window_proc(WINDOW, AMESSAGE, WPARAM, LPARAM);
}

}  // namespace Palvento
