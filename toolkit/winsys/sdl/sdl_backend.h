// The desktop backend of the window system on SDL2: native windows, OpenGL contexts, input,
// cursors, metrics, ticks and message boxes.
#pragma once

namespace Palvento::platform {

// Installs the SDL backend into the window system (a program does this before its first window).
void use_sdl_backend();

// Shows boxes on the desktop (installed as the message-box handler of messagebox.h).
void use_desktop_message_boxes();

}  // namespace Palvento::platform
