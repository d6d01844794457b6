// LOADPCX and its texture upload: a PCX file straight into an OpenGL texture.
#include <GL/gl.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

#include <palvento/core/fatal.h>
#include <palvento/core/messagebox.h>
#include <palvento/render/glcontext.h>
#include <palvento/image/pcx.h>
#include <palvento/io/files.h>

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
  if (!platform::data_file_readable(FN)) throw InOutError("Could not open file " + FN);
  pcx_image image;
  const image_result decoded = load_pcx_file(FN, image);
  // A file too short for its fixed parts is a range-check stop and no memory is the program's
  // out-of-memory stop; every other refusal gives no texture, silently.
  if (decoded.reason == image_fault::frame_short) range_check_error();
  if (decoded.reason == image_fault::no_memory) throw std::bad_alloc();
  // A size beyond the cap is said in a box; an image over the program's texture limit is left
  // to the loader that charged it, which stops.
  if (decoded.reason == image_fault::too_large)
    platform::message_box((FN + ": " + image_too_large_text(decoded.width, decoded.height)).c_str(), "ERROR",
                          platform::MB_OK);
  if (!decoded.ok) return 0;
  return LOADTEXTURERGBA(image.width, image.height, image.pixels.get());
}

}  // namespace Palvento
