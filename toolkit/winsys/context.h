// Device contexts and OpenGL contexts of windows. The surface's colour and depth sizes are
// fixed when the window is made (8 bits per colour channel, 24-bit depth, double buffered).
#pragma once
#include <palvento/winsys/types.h>

namespace Palvento::platform {

struct PIXELFORMATDESCRIPTOR {
  uint16_t SIZE;
  uint16_t VERSION;
  uint32_t FLAGS;
  uint8_t PIXELTYPE;
  uint8_t COLORBITS;
  uint8_t DEPTHBITS;
  uint8_t ALPHABITS;
  uint8_t ACCUMBITS;
  uint8_t STENCILBITS;
  uint8_t AUXBUFFERS;
  uint8_t LAYERTYPE;
};
constexpr uint32_t PFD_DOUBLEBUFFER = 0x01;
constexpr uint32_t PFD_DRAW_TO_WINDOW = 0x04;
constexpr uint32_t PFD_SUPPORT_OPENGL = 0x20;

HANDLE get_dc(HANDLE window);
bool release_dc(HANDLE window, HANDLE dc);
int choose_pixel_format(HANDLE dc, const PIXELFORMATDESCRIPTOR& pfd);  // 0: none fits
bool set_pixel_format(HANDLE dc, int format, const PIXELFORMATDESCRIPTOR& pfd);
HANDLE gl_create_context(HANDLE dc);
bool gl_make_current(HANDLE dc, HANDLE context);  // context 0: none current
bool gl_delete_context(HANDLE context);
// Calls the before-swap hook with the window, then presents its back buffer.
bool swap_buffers(HANDLE dc);

// What swap_buffers calls first with the top-level window, while its frame is still in the back
// buffer (the window library draws the child windows over it); nullptr for nothing.
using before_swap_hook = void (*)(HANDLE window);
void set_before_swap(before_swap_hook hook);

// True when the top-level window's OpenGL context is current on this thread.
bool gl_current_on(HANDLE window);
// The size in pixels of the top-level window's OpenGL drawable; false for no such window.
bool gl_drawable_size(HANDLE window, int32_t* width, int32_t* height);

}  // namespace Palvento::platform
