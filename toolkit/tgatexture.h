// A decoded image and its texture, as the TGA reader fills it and the uploaders use it.
#pragma once
#include "types.h"

namespace Palvento {

struct TGATEXTURE {
  BYTE* IMAGEDATA;  // WIDTH x HEIGHT pixels of BPP/8 bytes (R, G, B[, A]); owned by the caller
  LONGWORD BPP;     // 24 or 32
  LONGWORD WIDTH;
  LONGWORD HEIGHT;
  LONGWORD TEXID;   // OpenGL texture name, set by the uploaders
  LONGWORD TYP;     // GL_RGB or GL_RGBA
};

}  // namespace Palvento
