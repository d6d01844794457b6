// LOADPCX and its texture upload: a PCX file straight into an OpenGL texture.
#include <GL/gl.h>

#include <cstdint>
#include <vector>

#include "glcontext.h"
#include "pcx.h"
#include "platform/filebytes.h"

namespace Palvento {

LONGWORD LOADTEXTURERGBA(LONGINT X, LONGINT Y, const void* DATA) {
  require_gl_context("LOADTEXTURERGBA");
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  // The fourth byte is dropped: the texture is opaque.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, X, Y, 0, GL_RGBA, GL_UNSIGNED_BYTE, DATA);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glEnable(GL_TEXTURE_2D);
  return name;
}

LONGWORD LOADPCX(const std::string& FN) {
  require_gl_context("LOADPCX");
  std::vector<uint8_t> file;
  if (!platform::read_whole_file(FN, file)) throw InOutError("Could not open file " + FN);
  pcx_image image;
  if (!decode_pcx(file.data(), file.size(), image)) return 0;
  file = {};
  return LOADTEXTURERGBA(image.width, image.height, image.pixels.get());
}

}  // namespace Palvento
