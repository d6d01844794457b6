// Window globals of the toolkit: the one window, its device and rendering contexts and
// its size. Written by window creation, read by the view set-up, picking and the host.
#pragma once
#include <palvento/core/types.h>

namespace Palvento {

// The main window.
inline LONGWORD HWINDOW = 0;
// Its device context, kept from creation to teardown.
inline LONGWORD DCWINDOW = 0;
// The OpenGL rendering context.
inline LONGWORD RCWINDOW = 0;
// Window width in pixels (the screen's in full screen).
inline LONGINT WIDTH = 0;
// Window height in pixels (the screen's in full screen).
inline LONGINT HEIGHT = 0;
// Colour and depth bits asked for, 0..255.
inline LONGINT BITS = 0;
// Whether the window covers the screen.
inline BOOLEAN FULLSCREEN = false;
// True from the create message to the destroy message: the frame loop's condition.
inline BOOLEAN ACTIVE = false;

}  // namespace Palvento
