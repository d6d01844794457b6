// The message pump and the window procedure that turns messages into polled input state.
#pragma once
#include "platform/window_system.h"
#include "runtime/checked.h"
#include "types.h"

namespace Palvento {

constexpr LONGINT KEYDOWN_VALUE = 0xFFFF;  // how a held key is stored in SETKEY

inline CheckedArray<LONGINT, 0, 255> SETKEY = {};  // 0 up, KEYDOWN_VALUE down, by virtual-key code
inline BOOLEAN LEFTMOUSEDOWN = false;
inline BOOLEAN RIGHTMOUSEDOWN = false;
inline BOOLEAN MOUSEFREE = false;
inline LONGINT SETMX = 0, SETMY = 0;    // client position of the left press; 0 after release
inline LONGINT SETOMX = 0, SETOMY = 0;  // client position of the last move
inline LONGINT XCOORD = 0, YCOORD = 0;  // left-drag reference
inline LONGINT ZCOORD = 0;              // right-drag reference height
inline SINGLE XROT = 0, YROT = 0, XROT2 = 0, YROT2 = 0;
inline SINGLE DEPTH = 0, DEPTH2 = 0;
inline platform::POINT MPOS = {};
inline LONGINT MSPEED = 0;

// Handles at most one waiting message; never waits.
void SETGLMSG();
LONGINT GLWNDPROC(LONGWORD WINDOW, LONGINT AMESSAGE, LONGINT WPARAM, LONGINT LPARAM);

}  // namespace Palvento
