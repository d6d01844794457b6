// Model textures: the loader by name ending and the BMP, TGA and PCX texture loaders.
#include <palvento/model/textures.h>

#include <GL/gl.h>

#include <palvento/render/glcontext.h>
#include <palvento/core/messagebox.h>
#include <palvento/image/bmp.h>
#include <palvento/image/image_result.h>
#include <palvento/image/pcx.h>
#include <palvento/image/pixelswap.h>
#include <palvento/image/texture_budget.h>
#include <palvento/image/tga.h>
#include <palvento/io/files.h>
#include <palvento/io/valuefile.h>
#include <palvento/render/tgaslots.h>

namespace VORM_Model {

namespace {

std::string text_of(PCHAR text) { return text ? text : ""; }

// Who a texture stop names.
std::string slot_name(LONGINT NUM) { return "model slot " + std::to_string(NUM); }

}  // namespace

void LOADTEXTUREMODEL(PCHAR IMGFILE, LONGINT NUM) {
  Palvento::require_gl_context("LOADTEXTUREMODEL");
  IMAGEMDLVORM[NUM] = IMGFILE;
  const std::string ext = Palvento::READEXT(text_of(IMGFILE));
  if (ext == "BMP") LOADTEXTUREBMP(IMGFILE, NUM);
  if (ext == "TGA") LOADTEXTURETGA(text_of(IMGFILE), NUM);
  if (ext == "PCX") LOADTEXTUREPCX(text_of(IMGFILE), NUM);
}

void LOADTEXTUREBMP(PCHAR BMPFILE, LONGINT NUM) {
  Palvento::require_gl_context("LOADTEXTUREBMP");
  const std::string name = text_of(BMPFILE);
  if (!Palvento::platform::file_exists(name)) return;
  Palvento::platform::bitmap_rows bitmap;
  Palvento::texture_charge charge;
  const Palvento::image_result r = Palvento::platform::load_bmp_file(name, bitmap);
  charge.require_within_limit(slot_name(NUM), name);
  // Any other refusal makes no texture, silently; a size beyond the cap is said.
  if (r.reason == Palvento::image_fault::too_large)
    Palvento::platform::message_box((name + ": " + Palvento::image_too_large_text(r.width, r.height)).c_str(), "ERROR",
                                    Palvento::platform::MB_OK);
  if (!r.ok) return;
  charge.keep();
  // Rows are padded to 4 bytes: swap each row's pixels and step over its padding, so that a
  // bitmap of any width comes out R, G, B.
  const size_t row_bytes = Palvento::platform::bmp_row_bytes(bitmap.width);
  for (LONGINT y = 0; y < bitmap.height; ++y) Palvento::SWAPRGB(bitmap.bits.data() + y * row_bytes, bitmap.width);

  glEnable(GL_TEXTURE_2D);
  glGenTextures(1, &TEXTUREMDLVORM[NUM]);
  glBindTexture(GL_TEXTURE_2D, TEXTUREMDLVORM[NUM]);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  // Bottom row first: the image's bottom row lies at t = 0 and the picture shows upright.
  glTexImage2D(GL_TEXTURE_2D, 0, 3, bitmap.width, bitmap.height, 0, GL_RGB, GL_UNSIGNED_BYTE, bitmap.bits.data());
  glBindTexture(GL_TEXTURE_2D, TEXTUREMDLVORM[NUM]);
}

void LOADTEXTURETGA(const std::string& TGAFILE, LONGINT NUM) {
  Palvento::require_gl_context("LOADTEXTURETGA");
  if (!Palvento::platform::file_exists(TGAFILE)) return;
  TGATEXTURE& entry = TEXTUREMDLVORMTGA[NUM];
  Palvento::texture_charge charge;
  const bool decoded = Palvento::LOADTGA(entry, TGAFILE);
  charge.require_within_limit(slot_name(NUM), TGAFILE);
  if (!decoded) return;
  charge.keep();
  Palvento::upload_tga_texture(entry);
}

void LOADTEXTUREPCX(const std::string& PCXFILE, LONGINT NUM) {
  Palvento::require_gl_context("LOADTEXTUREPCX");
  if (!Palvento::platform::file_exists(PCXFILE)) return;
  LONGWORD& entry = TEXTUREMDLVORMPCX[NUM];
  Palvento::texture_charge charge;
  entry = Palvento::LOADPCX(PCXFILE);
  charge.require_within_limit(slot_name(NUM), PCXFILE);
  if (entry) charge.keep();
}

}  // namespace VORM_Model
