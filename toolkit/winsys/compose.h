// Child windows drawn over the OpenGL frame of their top-level window.
#pragma once
#include <palvento/winsys/types.h>

namespace Palvento::platform {

// Draws every visible child of the top-level window over the current OpenGL back buffer, each
// clipped to its shape, leaving all OpenGL state as it was. swap_buffers does this first.
void draw_child_windows(HANDLE window);

}  // namespace Palvento::platform
