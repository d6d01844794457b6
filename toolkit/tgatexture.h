// A decoded image and its OpenGL texture, as the image readers fill it and the texture
// slots keep it.
#pragma once
#include "types.h"

namespace Palvento {

struct TGATEXTURE {
  BYTE* IMAGEDATA;  // the pixel bytes
  LONGWORD BPP;     // bits per pixel
  LONGWORD WIDTH;
  LONGWORD HEIGHT;
  LONGWORD TEXID;   // OpenGL texture name
  LONGWORD TYP;     // OpenGL pixel format: GL_RGB or GL_RGBA
};

}  // namespace Palvento
