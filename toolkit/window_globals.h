// Window globals of the toolkit: the one window, its device and rendering contexts and
// its size. Written by window creation, read by the view set-up, picking and the host.
#pragma once
#include "types.h"

namespace Palvento {

inline LONGWORD HWINDOW = 0;    // the main window
inline LONGWORD DCWINDOW = 0;   // its device context, kept from creation to teardown
inline LONGWORD RCWINDOW = 0;   // the OpenGL rendering context
inline LONGINT WIDTH = 0;       // window size in pixels (the screen size in full screen)
inline LONGINT HEIGHT = 0;
inline LONGINT BITS = 0;        // colour and depth bits asked for, 0..255
inline BOOLEAN FULLSCREEN = false;
inline BOOLEAN ACTIVE = false;  // true from the create message to the destroy message

}  // namespace Palvento
