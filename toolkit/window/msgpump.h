// The message pump and the window procedure that turns messages into polled input state.
#pragma once
#include <palvento/winsys/window_system.h>
#include <palvento/core/checked.h>
#include <palvento/core/types.h>

namespace Palvento {

// How a held key is stored in SETKEY.
constexpr LONGINT KEYDOWN_VALUE = 0xFFFF;

// Key states by virtual-key code: 0 up, KEYDOWN_VALUE down.
inline CheckedArray<LONGINT, 0, 255> SETKEY = {};
// Whether the left button is down.
inline BOOLEAN LEFTMOUSEDOWN = false;
// Whether the right button is down.
inline BOOLEAN RIGHTMOUSEDOWN = false;
// Free-mouse mode: cursor moves turn the view and the cursor returns to the centre.
inline BOOLEAN MOUSEFREE = false;
// Client position of the left press; 0 after release.
inline LONGINT SETMX = 0, SETMY = 0;
// Client position of the last move.
inline LONGINT SETOMX = 0, SETOMY = 0;
// Left-drag reference position.
inline LONGINT XCOORD = 0, YCOORD = 0;
// Right-drag reference height.
inline LONGINT ZCOORD = 0;
// View turns in degrees about x and y that drags and the free mouse accumulate (two copies).
inline SINGLE XROT = 0, YROT = 0, XROT2 = 0, YROT2 = 0;
// View depth that right drags accumulate (two copies).
inline SINGLE DEPTH = 0, DEPTH2 = 0;
// The cursor position the free-mouse mode read last.
inline platform::POINT MPOS = {};
// Factor of every accumulated turn and depth step; 0 keeps the view still.
inline LONGINT MSPEED = 0;

// Handles at most one waiting message; never waits.
void SETGLMSG();
// The main window's procedure: keys, buttons, drags, Escape (destroys the window), menus.
LONGINT GLWNDPROC(LONGWORD WINDOW, LONGINT AMESSAGE, LONGINT WPARAM, LONGINT LPARAM);

}  // namespace Palvento
