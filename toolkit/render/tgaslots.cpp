// The numbered TGA texture slots and the TGA texture upload.
#include <palvento/render/tgaslots.h>

#include <GL/gl.h>

#include <palvento/render/glcontext.h>
#include <palvento/io/files.h>
#include <palvento/image/texture_budget.h>
#include <palvento/image/tga.h>

namespace Palvento {

void upload_tga_texture(TGATEXTURE& TEXTURE) {
  glEnable(GL_TEXTURE_2D);
  glGenTextures(1, &TEXTURE.TEXID);
  glBindTexture(GL_TEXTURE_2D, TEXTURE.TEXID);
  // Decoded rows are tightly packed: a row whose length the current unpack alignment does not
  // divide (24-bit rows of widths not divisible by 4) would be read sheared, so such an image
  // goes up byte-aligned and the caller's alignment comes back afterwards.
  GLint alignment = 4;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
  LONGWORD row_bytes = TEXTURE.WIDTH * (TEXTURE.BPP / 8);
  bool realign = alignment > 1 && row_bytes % static_cast<LONGWORD>(alignment) != 0;
  if (realign) glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(TEXTURE.BPP / 8), static_cast<GLsizei>(TEXTURE.WIDTH),
               static_cast<GLsizei>(TEXTURE.HEIGHT), 0, TEXTURE.TYP, GL_UNSIGNED_BYTE, TEXTURE.IMAGEDATA);
  if (realign) glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  free_image_data(TEXTURE);
}

void TEXTURELOADTGAID(const std::string& TGAFILE, LONGINT NUM) {
  require_gl_context("TEXTURELOADTGAID");
  if (!platform::file_exists(TGAFILE)) return;
  TGATEXTURE& slot = TEXTURETGA2[NUM];
  texture_charge charge;
  const bool decoded = LOADTGA(slot, TGAFILE);
  charge.require_within_limit("TGA texture slot " + std::to_string(NUM), TGAFILE);
  if (!decoded) return;
  charge.keep();
  upload_tga_texture(slot);
}

void TEXTURETGASELECTID(LONGINT NUM) { glBindTexture(GL_TEXTURE_2D, TEXTURETGA2[NUM].TEXID); }

}  // namespace Palvento
