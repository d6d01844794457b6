// SDL events into the window system's queue (the only place SDL input is looked at).
#pragma once
#include <SDL2/SDL.h>

namespace Palvento::platform::sdl {

// Hands every event to the window system as SDL receives it, so SDL's own queue never fills
// however long a burst is (installed once video has started).
void take_events_as_they_come();

// Reads the display's waiting events and takes every event still in SDL's queue; with `wait`,
// first waits until the window system's queue holds a message. False without video.
bool pump_events(bool wait);

}  // namespace Palvento::platform::sdl
