// Frame metrics of the windowing layer that portable code needs (picking, child placement).
#pragma once

namespace Palvento::platform {

// The client area is the whole WIDTH x HEIGHT of a window, so the caption and frame
// heights that a picker subtracts are 0 on this layer.
constexpr int CAPTION_HEIGHT = 0;
constexpr int FRAME_HEIGHT = 0;
constexpr int FRAME_WIDTH = 0;  // left frame, which a child's position in its parent would lose

}  // namespace Palvento::platform
