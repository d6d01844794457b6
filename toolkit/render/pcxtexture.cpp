// LOADPCX and its texture upload: a PCX file straight into an OpenGL texture.
#include <GL/gl.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

#include <palvento/core/fatal.h>
#include <palvento/render/glcontext.h>
#include <palvento/image/pcx.h>
#include <palvento/io/filebytes.h>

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

namespace {

// Decodes the open file reading the header first, then only what the header's image can use:
// the palette at the end and at most a run pair per pixel of the data before it.
image_result read_pcx(const platform::data_file& file, pcx_image& image) {
  if (file.size < PCX_FRAME_SIZE) return image_refused(image_fault::frame_short);
  BYTE header[PCX_HEADER_SIZE];
  if (platform::read_data(file, 0, header, sizeof header) < sizeof header)
    return image_refused(image_fault::cannot_open);
  LONGINT width, height;
  if (image_result size = pcx_image_size(header, width, height); !size.ok) return size;
  BYTE palette[PCX_PALETTE_SIZE];
  if (platform::read_data(file, file.size - PCX_PALETTE_SIZE, palette, sizeof palette) < sizeof palette)
    return image_refused(image_fault::cannot_open);
  // The data lies between the header and the palette marker; no more than the file holds.
  std::vector<uint8_t> data(std::min<uint64_t>(file.size - PCX_FRAME_SIZE, pcx_data_needed(width, height)));
  data.resize(platform::read_data(file, PCX_HEADER_SIZE, data.data(), data.size()));
  return decode_pcx_parts(header, data.data(), data.size(), palette, image);
}

}  // namespace

LONGWORD LOADPCX(const std::string& FN) {
  require_gl_context("LOADPCX");
  platform::data_file file;
  if (!platform::open_data_file(FN, file)) throw InOutError("Could not open file " + FN);
  pcx_image image;
  image_result decoded;
  try {
    decoded = read_pcx(file, image);
  } catch (...) {
    platform::close_data_file(file);
    throw;
  }
  platform::close_data_file(file);
  // A file too short for its fixed parts is a range-check stop and no memory is the program's
  // out-of-memory stop; every other refusal gives no texture, silently.
  if (decoded.reason == image_fault::frame_short) range_check_error();
  if (decoded.reason == image_fault::no_memory) throw std::bad_alloc();
  if (!decoded.ok) return 0;
  return LOADTEXTURERGBA(image.width, image.height, image.pixels.get());
}

}  // namespace Palvento
