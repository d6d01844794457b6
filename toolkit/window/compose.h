// Child windows drawn over the OpenGL frame of their top-level window.
#pragma once
#include <palvento/winsys/types.h>

namespace Palvento::platform {

// Draws every visible child of the top-level window over the current OpenGL back buffer, each
// clipped to its shape, leaving all OpenGL state as it was.
void draw_child_windows(HANDLE window);

// Makes swap_buffers draw the child windows first (its before-swap hook). The toolkit's window
// and its widgets (image buttons, the status bar) install it.
void use_child_window_composition();

}  // namespace Palvento::platform
