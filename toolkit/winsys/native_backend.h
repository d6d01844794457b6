// The backend a program's build brings, under one name for every build: SDL2 on the desktop,
// the web page's canvas and dialogs in the browser build. Exactly one backend library defines
// these.
#pragma once

namespace Palvento::platform {

// Installs the build's backend into the window system (before the program's first window).
void use_native_backend();

// Installs the build's message boxes as the message-box handler.
void use_native_message_boxes();

}  // namespace Palvento::platform
