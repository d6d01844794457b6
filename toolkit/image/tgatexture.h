// A decoded image and its texture, as the TGA reader fills it and the uploaders use it.
#pragma once
#include <palvento/core/types.h>

namespace Palvento {

// One image: its pixels until uploaded, its size and format, and its texture name afterwards.
struct TGATEXTURE {
  // WIDTH x HEIGHT pixels of BPP/8 bytes (R, G, B[, A]); owned by the caller.
  BYTE* IMAGEDATA;
  // Bits per pixel: 24 or 32.
  LONGWORD BPP;
  // Width in pixels.
  LONGWORD WIDTH;
  // Height in pixels.
  LONGWORD HEIGHT;
  // OpenGL texture name, set by the uploaders.
  LONGWORD TEXID;
  // GL_RGB or GL_RGBA.
  LONGWORD TYP;
};

}  // namespace Palvento
