// Model textures: the loader by name ending and the BMP, TGA and PCX texture loaders.
#include <palvento/model/textures.h>

#include <GL/gl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <vector>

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

// What tells a file apart from the one of the same name decoded earlier.
struct file_identity {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec changed{};
  bool operator==(const file_identity& o) const {
    return device == o.device && inode == o.inode && size == o.size && changed.tv_sec == o.changed.tv_sec &&
           changed.tv_nsec == o.changed.tv_nsec;
  }
};

bool identify(const std::string& name, file_identity& id) {
  struct stat st {};
  if (stat(Palvento::platform::native_path(name).c_str(), &st) != 0) return false;
  id = {st.st_dev, st.st_ino, st.st_size, st.st_mtim};
  return true;
}

// A decoded file, as the upload takes it: BMP rows padded to 4 bytes (R, G, B after the swap),
// TGA rows packed, with the TGA record's size and format.
struct decoded_image {
  std::string name;
  char kind = 0;  // 'B' or 'T': the same name read by the other loader is not shared
  file_identity id;
  LONGINT width = 0, height = 0;
  LONGWORD bpp = 0, typ = 0;
  std::vector<uint8_t> pixels;
};

bool sharing = false;
std::vector<decoded_image> decoded;  // while sharing: every file decoded so far

const decoded_image* shared_image(char kind, const std::string& name) {
  if (!sharing) return nullptr;
  file_identity id;
  if (!identify(name, id)) return nullptr;
  for (const decoded_image& d : decoded)
    if (d.kind == kind && d.name == name && d.id == id) return &d;
  return nullptr;
}

void keep_image(decoded_image image) {
  if (!sharing || !identify(image.name, image.id)) return;
  decoded.push_back(std::move(image));
}

// One texture's pixels kept back for upload_deferred_textures.
struct pending_upload {
  GLuint name;
  GLint components;
  GLsizei width, height;
  GLenum format;
  GLint alignment;  // of the rows as `pixels` holds them
  std::vector<uint8_t> pixels;
};

bool deferring = false;
std::vector<pending_upload> pending;

// Keeps level 0's pixels for upload_deferred_textures (while deferring).
void defer_level0(GLuint name, GLint components, GLsizei width, GLsizei height, GLenum format, GLint alignment,
                  const uint8_t* pixels, size_t bytes) {
  pending.push_back({name, components, width, height, format, alignment, std::vector<uint8_t>(pixels, pixels + bytes)});
}

// The TGA upload of the model slots (the same as the TGA texture slots' upload), with its
// pixels kept back while deferring.
void upload_tga(TGATEXTURE& entry) {
  if (!deferring) {
    Palvento::upload_tga_texture(entry);
    return;
  }
  glEnable(GL_TEXTURE_2D);
  glGenTextures(1, &entry.TEXID);
  glBindTexture(GL_TEXTURE_2D, entry.TEXID);
  const size_t row = size_t{entry.WIDTH} * (entry.BPP / 8);
  // Packed rows: aligned to 4 bytes when their length allows it, else byte-aligned.
  defer_level0(entry.TEXID, static_cast<GLint>(entry.BPP / 8), static_cast<GLsizei>(entry.WIDTH),
               static_cast<GLsizei>(entry.HEIGHT), entry.TYP, row % 4 == 0 ? 4 : 1, entry.IMAGEDATA, row * entry.HEIGHT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  Palvento::free_image_data(entry);
}

void upload_pending(const pending_upload& p) {
  glBindTexture(GL_TEXTURE_2D, p.name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, p.alignment);
  glTexImage2D(GL_TEXTURE_2D, 0, p.components, p.width, p.height, 0, p.format, GL_UNSIGNED_BYTE, p.pixels.data());
}

// A shared image counts against the texture limit as its decode did: each slot's texture
// holds its own copy. False when it would go over; the loader then decodes the file again,
// which refuses it as it refuses any image over the limit.
bool charge_shared(const decoded_image& image) {
  Palvento::texture_charge charge;
  const uint64_t components = image.kind == 'B' ? 3 : image.bpp / 8;
  if (!Palvento::charge_texture_bytes(uint64_t(image.width) * uint64_t(image.height) * components)) return false;
  charge.keep();
  return true;
}

}  // namespace

void share_decoded_images(bool on) {
  sharing = on;
  if (!on) std::vector<decoded_image>().swap(decoded);
}

void defer_texture_uploads(bool on) {
  deferring = on;
  if (on || pending.empty()) return;
  // The texture left bound is drawn by any piece without a texture of its own: it gets its
  // pixels now, as it would have without the deferral.
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  for (size_t i = pending.size(); i-- > 0;) {
    if (pending[i].name != static_cast<GLuint>(bound)) continue;
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    upload_pending(pending[i]);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
    break;
  }
}

void upload_deferred_textures() {
  if (pending.empty()) return;
  GLint bound = 0, alignment = 4, row_length = 0, skip_rows = 0, skip_pixels = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
  glGetIntegerv(GL_UNPACK_ROW_LENGTH, &row_length);
  glGetIntegerv(GL_UNPACK_SKIP_ROWS, &skip_rows);
  glGetIntegerv(GL_UNPACK_SKIP_PIXELS, &skip_pixels);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  for (const pending_upload& p : pending) upload_pending(p);
  std::vector<pending_upload>().swap(pending);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
  glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, row_length);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, skip_rows);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, skip_pixels);
}

void drop_deferred_textures() { std::vector<pending_upload>().swap(pending); }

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
  const decoded_image* image = shared_image('B', name);
  if (image && !charge_shared(*image)) image = nullptr;
  decoded_image fresh;
  if (!image) {
    Palvento::platform::bitmap_rows bitmap;
    Palvento::texture_charge charge;
    const Palvento::image_result r = Palvento::platform::load_bmp_file(name, bitmap);
    charge.require_within_limit(slot_name(NUM), name);
    // Any other refusal makes no texture, silently; a size beyond the cap is said.
    if (r.reason == Palvento::image_fault::too_large)
      Palvento::platform::message_box((name + ": " + Palvento::image_too_large_text(r.width, r.height)).c_str(),
                                      "ERROR", Palvento::platform::MB_OK);
    if (!r.ok) return;
    charge.keep();
    // Rows are padded to 4 bytes: swap each row's pixels and step over its padding, so that a
    // bitmap of any width comes out R, G, B.
    const size_t row_bytes = Palvento::platform::bmp_row_bytes(bitmap.width);
    for (LONGINT y = 0; y < bitmap.height; ++y) Palvento::SWAPRGB(bitmap.bits.data() + y * row_bytes, bitmap.width);
    fresh.name = name;
    fresh.kind = 'B';
    fresh.width = bitmap.width;
    fresh.height = bitmap.height;
    fresh.pixels = std::move(bitmap.bits);
    image = &fresh;
  }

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
  if (deferring)
    defer_level0(TEXTUREMDLVORM[NUM], 3, image->width, image->height, GL_RGB, 4, image->pixels.data(),
                 image->pixels.size());
  else
    glTexImage2D(GL_TEXTURE_2D, 0, 3, image->width, image->height, 0, GL_RGB, GL_UNSIGNED_BYTE, image->pixels.data());
  glBindTexture(GL_TEXTURE_2D, TEXTUREMDLVORM[NUM]);
  if (image == &fresh) keep_image(std::move(fresh));
}

void LOADTEXTURETGA(const std::string& TGAFILE, LONGINT NUM) {
  Palvento::require_gl_context("LOADTEXTURETGA");
  if (!Palvento::platform::file_exists(TGAFILE)) return;
  TGATEXTURE& entry = TEXTUREMDLVORMTGA[NUM];
  if (const decoded_image* image = shared_image('T', TGAFILE)) {
    // The decoder's result again: a copy the upload releases as it releases a decoded one.
    Palvento::BYTE* pixels = static_cast<Palvento::BYTE*>(std::malloc(image->pixels.size()));
    if (pixels && !charge_shared(*image)) {
      std::free(pixels);
      pixels = nullptr;
    }
    if (pixels) {
      std::memcpy(pixels, image->pixels.data(), image->pixels.size());
      entry.IMAGEDATA = pixels;
      entry.WIDTH = static_cast<LONGWORD>(image->width);
      entry.HEIGHT = static_cast<LONGWORD>(image->height);
      entry.BPP = image->bpp;
      entry.TYP = image->typ;
      upload_tga(entry);
      return;
    }
  }
  Palvento::texture_charge charge;
  const bool decoded = Palvento::LOADTGA(entry, TGAFILE);
  charge.require_within_limit(slot_name(NUM), TGAFILE);
  if (!decoded) return;
  charge.keep();
  if (sharing) {
    decoded_image kept;
    kept.name = TGAFILE;
    kept.kind = 'T';
    kept.width = static_cast<LONGINT>(entry.WIDTH);
    kept.height = static_cast<LONGINT>(entry.HEIGHT);
    kept.bpp = entry.BPP;
    kept.typ = entry.TYP;
    kept.pixels.assign(entry.IMAGEDATA, entry.IMAGEDATA + size_t{entry.WIDTH} * entry.HEIGHT * (entry.BPP / 8));
    keep_image(std::move(kept));
  }
  upload_tga(entry);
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
