// Texture objects (kept as RGBA in ES, with a copy of level 0 for glGetTexImage), pixel store
// and transfer, the raster position, glBitmap and glDrawPixels (drawn as textured rectangles
// in window coordinates, zoomed), and glReadPixels into the formats GL 1.1 offers.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "context.h"

namespace pgl {

// bitmap is true from glBitmap and false from glDrawPixels. The rectangle is in window
// coordinates, at raster depth z.
void draw_window_image(context& c, GLuint texture, float x0, float y0, float x1, float y1, float z, bool bitmap);

namespace {

// Bytes per pixel of a client image, since only unsigned bytes are accepted. A zero result marks
// the format as unsupported, and callers treat it as GL_INVALID_ENUM.
int components(GLenum format) {
  switch (format) {
    case GL_RGBA: case GL_BGRA: return 4;
    case GL_RGB: case GL_BGR: return 3;
    case GL_LUMINANCE_ALPHA: return 2;
    case GL_LUMINANCE: case GL_ALPHA: case GL_RED: case GL_GREEN: case GL_BLUE: case GL_DEPTH_COMPONENT: return 1;
    default: return 0;
  }
}

// Lists the internal formats without alpha, including the legacy counts 1 and 3. Every other
// value, unknown ones included, is treated as having alpha.
bool internal_has_alpha(GLint internal) {
  switch (internal) {
    case 1: case 3: case GL_RGB: case GL_RGB8: case GL_RGB5: case GL_RGB4: case GL_LUMINANCE: case GL_LUMINANCE8:
    case GL_R3_G3_B2: case GL_RGB10: case GL_RGB12: case GL_RGB16:
      return false;
    default:
      return true;
  }
}

// Unpacks a client image of unsigned bytes into RGBA rows, with the unpack state.
bool unpack_rgba(const pixel_store& p, GLsizei w, GLsizei h, GLenum format, GLenum type, const void* data,
                 std::vector<uint8_t>& out) {
  // Fails on an unsupported format or any type but unsigned byte. The output is always tight RGBA,
  // w * h * 4 bytes.
  const int n = components(format);
  if (n == 0 || type != GL_UNSIGNED_BYTE) return false;
  out.assign(static_cast<size_t>(w) * h * 4, 0);
  // A null source leaves the image all zero (transparent black), which is still a success, so
  // storage is allocated without content.
  if (!data) return true;
  const size_t row_pixels = p.unpack_row_length > 0 ? p.unpack_row_length : w;
  size_t stride = row_pixels * n;
  const size_t align = std::max(1, p.unpack_alignment);
  // Rows are padded to the alignment. Example: w = 3 in GL_RGB with alignment 4 is 9 bytes,
  // rounded up to 12.
  stride = (stride + align - 1) / align * align;
  const uint8_t* base = static_cast<const uint8_t*>(data) + p.unpack_skip_rows * stride + p.unpack_skip_pixels * n;
  for (GLsizei y = 0; y < h; ++y) {
    const uint8_t* row = base + y * stride;
    uint8_t* o = &out[static_cast<size_t>(y) * w * 4];
    for (GLsizei x = 0; x < w; ++x, o += 4) {
      const uint8_t* s = row + x * n;
      switch (format) {
        case GL_RGBA: o[0] = s[0]; o[1] = s[1]; o[2] = s[2]; o[3] = s[3]; break;
        case GL_BGRA: o[0] = s[2]; o[1] = s[1]; o[2] = s[0]; o[3] = s[3]; break;
        case GL_RGB: o[0] = s[0]; o[1] = s[1]; o[2] = s[2]; o[3] = 255; break;
        case GL_BGR: o[0] = s[2]; o[1] = s[1]; o[2] = s[0]; o[3] = 255; break;
        case GL_LUMINANCE_ALPHA: o[0] = o[1] = o[2] = s[0]; o[3] = s[1]; break;
        case GL_LUMINANCE: o[0] = o[1] = o[2] = s[0]; o[3] = 255; break;
        case GL_ALPHA: o[0] = o[1] = o[2] = 0; o[3] = s[0]; break;
        // Single-channel formats leave the other two colour channels at the zero from `assign`.
        case GL_RED: o[0] = s[0]; o[3] = 255; break;
        case GL_GREEN: o[1] = s[0]; o[3] = 255; break;
        case GL_BLUE: o[2] = s[0]; o[3] = 255; break;
        default: break;
      }
    }
  }
  return true;
}

// Applies what the internal format keeps: no alpha reads as one, luminance as grey.
void fit_internal(GLint internal, std::vector<uint8_t>& rgba) {
  // This step can run twice on the same pixels, once at compile time and once on replay, and the
  // second pass changes nothing. Luminance-alpha formats are grey and keep their alpha; format 1
  // is grey with alpha forced to 255.
  const bool alpha = internal_has_alpha(internal);
  const bool grey = internal == 1 || internal == 2 || internal == GL_LUMINANCE || internal == GL_LUMINANCE_ALPHA ||
                    internal == GL_LUMINANCE8 || internal == GL_LUMINANCE8_ALPHA8;
  const bool only_alpha = internal == GL_ALPHA || internal == GL_ALPHA8;
  for (size_t i = 0; i < rgba.size(); i += 4) {
    if (grey) rgba[i + 1] = rgba[i + 2] = rgba[i];
    if (only_alpha) rgba[i] = rgba[i + 1] = rgba[i + 2] = 0;
    if (!alpha) rgba[i + 3] = 255;
  }
}

// Packs RGBA rows into a client image of unsigned bytes, with the pack state.
void pack_rgba(const pixel_store& p, GLsizei w, GLsizei h, GLenum format, const uint8_t* rgba, void* data) {
  // The inverse of unpack_rgba, with the pack state. Padding bytes between rows are never written.
  const int n = components(format);
  const size_t row_pixels = p.pack_row_length > 0 ? p.pack_row_length : w;
  size_t stride = row_pixels * n;
  const size_t align = std::max(1, p.pack_alignment);
  stride = (stride + align - 1) / align * align;
  uint8_t* base = static_cast<uint8_t*>(data) + p.pack_skip_rows * stride + p.pack_skip_pixels * n;
  for (GLsizei y = 0; y < h; ++y) {
    uint8_t* row = base + y * stride;
    const uint8_t* s = rgba + static_cast<size_t>(y) * w * 4;
    for (GLsizei x = 0; x < w; ++x, s += 4) {
      uint8_t* o = row + x * n;
      switch (format) {
        case GL_RGBA: std::memcpy(o, s, 4); break;
        case GL_BGRA: o[0] = s[2]; o[1] = s[1]; o[2] = s[0]; o[3] = s[3]; break;
        case GL_RGB: o[0] = s[0]; o[1] = s[1]; o[2] = s[2]; break;
        case GL_BGR: o[0] = s[2]; o[1] = s[1]; o[2] = s[0]; break;
        // Luminance is the clamped sum of red, green and blue. Example: (50,0,0) gives 50, and
        // (100,100,100) gives 255.
        case GL_LUMINANCE: o[0] = static_cast<uint8_t>(std::min(255, s[0] + s[1] + s[2])); break;
        case GL_LUMINANCE_ALPHA: o[0] = static_cast<uint8_t>(std::min(255, s[0] + s[1] + s[2])); o[1] = s[3]; break;
        case GL_ALPHA: o[0] = s[3]; break;
        case GL_RED: o[0] = s[0]; break;
        case GL_GREEN: o[0] = s[1]; break;
        case GL_BLUE: o[0] = s[2]; break;
        default: break;
      }
    }
  }
}

// Returns null when the bound name has no entry in the map.
texture_object* bound(context& c) {
  auto it = c.textures.find(c.s.bound_texture_2d);
  return it == c.textures.end() ? nullptr : &it->second;
}

// operator[] creates a default entry for an unknown name. The ES texture is made only while
// es_name is 0, so only that first call changes the ES binding and sets the initial filters.
texture_object& make_texture(context& c, GLuint name) {
  texture_object& t = c.textures[name];
  if (!t.es_name) {
    c.es.GenTextures(1, &t.es_name);
    c.es.BindTexture(GL_TEXTURE_2D, t.es_name);
    c.es.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, t.min_filter);
    c.es.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, t.mag_filter);
  }
  return t;
}

// v & (v - 1) clears the lowest set bit. Example: 8 & 7 = 0 passes, 6 & 5 = 4 fails.
bool power_of_two(GLsizei v) { return v > 0 && (v & (v - 1)) == 0; }

// ES 2 samples a texture whose sides are not powers of two only unrepeated and unfiltered by
// mipmaps; such a texture is clamped there (ES 3 and WebGL 2 have no such limit).
void apply_parameters(context& c, const texture_object& t) {
  // Callers bind t.es_name in ES before this call, since TexParameteri acts on the ES binding.
  // Mipmapping min filters become GL_LINEAR on limited textures.
  const bool limited = c.es_major < 3 && (!power_of_two(t.width) || !power_of_two(t.height));
  GLint min = t.min_filter;
  if (limited && min != GL_NEAREST && min != GL_LINEAR) min = GL_LINEAR;
  c.es.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  c.es.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, t.mag_filter);
  // GL_CLAMP is always sent as GL_CLAMP_TO_EDGE. Limited textures get it for every wrap mode.
  auto wrap = [&](GLint w) { return limited || w == GL_CLAMP ? GL_CLAMP_TO_EDGE : w; };
  c.es.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap(t.wrap_s));
  c.es.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap(t.wrap_t));
}

// Replaces part of the bound texture's level with RGBA pixels.
void replace_sub_image(GLenum target, GLint level, GLint x, GLint y, GLsizei w, GLsizei h, std::vector<uint8_t> rgba) {
  // rgba is taken by value so fit_internal can change it for the texture's internal format in
  // effect when this runs.
  context& c = *current;
  texture_object* t = bound(c);
  if (!t || target != GL_TEXTURE_2D) return set_error(GL_INVALID_OPERATION);
  // Bounds are checked only for level 0, against the width and height stored there.
  if (level == 0 && (x < 0 || y < 0 || x + w > t->width || y + h > t->height)) return set_error(GL_INVALID_VALUE);
  fit_internal(t->internal_format, rgba);
  c.es.BindTexture(GL_TEXTURE_2D, t->es_name);
  c.es.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  c.es.TexSubImage2D(GL_TEXTURE_2D, level, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // The level-0 copy is patched row by row, so glGetTexImage sees the new pixels without reading
  // back from ES.
  if (level == 0)
    for (GLsizei row = 0; row < h; ++row)
      std::memcpy(&t->rgba[(static_cast<size_t>(y + row) * t->width + x) * 4], &rgba[static_cast<size_t>(row) * w * 4],
                  static_cast<size_t>(w) * 4);
}

}  // namespace

void raster_position(context& c, const vec4& object) {
  // Uses the tops of the model-view and projection stacks; the texture matrix plays no part.
  const vec4 eye = transform(c.modelview.back(), object);
  const vec4 clip = transform(c.projection.back(), eye);
  attrib_state& s = c.s;
  const float w = clip[3];
  // The point must lie within [-w, w] on all three axes with w > 0. Otherwise the raster becomes
  // invalid and the previous position and colour are kept.
  const bool inside = w > 0 && std::fabs(clip[0]) <= w && std::fabs(clip[1]) <= w && std::fabs(clip[2]) <= w;
  s.raster_valid = inside;
  if (!inside) return;
  const float nx = clip[0] / w, ny = clip[1] / w, nz = clip[2] / w;
  // Example: viewport (0,0,640,480) maps normalized (0,0) to (320,240). Depth -1 maps to
  // depth_near and +1 to depth_far. The clip w goes in the fourth slot.
  s.raster_position = {(nx + 1) * s.viewport[2] * 0.5f + s.viewport[0], (ny + 1) * s.viewport[3] * 0.5f + s.viewport[1],
                       static_cast<float>((nz * (s.depth_far - s.depth_near) + (s.depth_far + s.depth_near)) * 0.5), w};
  s.raster_color = s.color;
  // In selection mode a valid raster position counts as a hit and widens the hit's depth range.
  if (c.render_mode == GL_SELECT) {
    c.hit_flag = true;
    c.hit_min = std::min(c.hit_min, s.raster_position[2]);
    c.hit_max = std::max(c.hit_max, s.raster_position[2]);
  }
}

}  // namespace pgl

using namespace pgl;

extern "C" {

void GLAPIENTRY glGenTextures(GLsizei n, GLuint* names) {
  context* c = current;
  if (!c) return;
  if (n < 0) return set_error(GL_INVALID_VALUE);
  // Names already in the map are skipped. Each returned name gets an entry with es_name 0, so
  // later calls skip it too.
  for (GLsizei i = 0; i < n; ++i) {
    while (c->textures.count(c->next_texture)) ++c->next_texture;
    names[i] = c->next_texture;
    c->textures[c->next_texture];  // reserved, made on first bind
    ++c->next_texture;
  }
}

void GLAPIENTRY glDeleteTextures(GLsizei n, const GLuint* names) {
  context* c = current;
  if (!c) return;
  // Name 0 and unknown names are skipped. A negative n runs no iterations.
  for (GLsizei i = 0; i < n; ++i) {
    auto it = c->textures.find(names[i]);
    if (names[i] == 0 || it == c->textures.end()) continue;
    if (it->second.es_name) c->es.DeleteTextures(1, &it->second.es_name);
    // The texture binding falls back to 0 when the bound name is deleted.
    if (c->s.bound_texture_2d == names[i]) c->s.bound_texture_2d = 0;
    c->textures.erase(it);
  }
}

GLboolean GLAPIENTRY glIsTexture(GLuint name) {
  if (!current || name == 0) return GL_FALSE;
  auto it = current->textures.find(name);
  // True only once the ES texture exists. A name returned by glGenTextures but never bound or
  // filled reports false.
  return it != current->textures.end() && it->second.es_name ? GL_TRUE : GL_FALSE;
}

void GLAPIENTRY glBindTexture(GLenum target, GLuint name) {
  PGL_RECORD(glBindTexture(target, name));
  context& c = *current;
  // GL_TEXTURE_1D is accepted with no effect; other targets set GL_INVALID_ENUM.
  if (target != GL_TEXTURE_2D) {
    if (target != GL_TEXTURE_1D) set_error(GL_INVALID_ENUM);
    return;
  }
  // A name that has no entry yet is created here.
  texture_object& t = make_texture(c, name);
  c.s.bound_texture_2d = name;
  c.es.BindTexture(GL_TEXTURE_2D, t.es_name);
}

void GLAPIENTRY glTexImage2D(GLenum target, GLint level, GLint internal, GLsizei w, GLsizei h, GLint border,
                             GLenum format, GLenum type, const GLvoid* data) {
  context* c = current;
  if (!c) return;
  // Other targets, proxies included, return with no change and no error.
  if (target != GL_TEXTURE_2D) return;  // proxies and other targets: not kept
  // Images read `c->pack`, which holds both pack and unpack state.
  if (w < 0 || h < 0 || border != 0 || level < 0) return set_error(GL_INVALID_VALUE);
  std::vector<uint8_t> rgba;
  if (!unpack_rgba(c->pack, w, h, format, type, data, rgba)) return set_error(GL_INVALID_ENUM);
  fit_internal(internal, rgba);
  // A list compiles the image as it is now.
  if (compiling_now()) {
    auto image = std::make_shared<std::vector<uint8_t>>(std::move(rgba));
    // The closure holds the already converted RGBA image. On replay it swaps in a plain pixel
    // store with alignment 1, so later glPixelStorei calls cannot change how the stored image is
    // read. When record returns true the call ends; otherwise it also runs now from a copy, since
    // rgba was moved away.
    const bool only = record([=] {
      pixel_store plain;
      plain.unpack_alignment = 1;
      const pixel_store saved = current->pack;
      current->pack = plain;
      glTexImage2D(target, level, internal, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, image->data());
      current->pack = saved;
    });
    if (only) return;
    rgba = *image;
  }
  // The image goes to whatever name is bound, which may be 0. ES always stores RGBA.
  texture_object& t = make_texture(*c, c->s.bound_texture_2d);
  c->es.BindTexture(GL_TEXTURE_2D, t.es_name);
  c->es.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  c->es.TexImage2D(GL_TEXTURE_2D, level, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // Only level 0 updates the size, format and CPU copy. The parameters are sent again because the
  // power-of-two limit depends on the new size.
  if (level == 0) {
    t.width = w;
    t.height = h;
    t.internal_format = internal;
    t.has_alpha = internal_has_alpha(internal);
    t.rgba = std::move(rgba);
    apply_parameters(*c, t);
  }
}

void GLAPIENTRY glTexSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei w, GLsizei h, GLenum format,
                                GLenum type, const GLvoid* data) {
  context* c = current;
  if (!c) return;
  if (w < 0 || h < 0) return set_error(GL_INVALID_VALUE);
  std::vector<uint8_t> rgba;
  if (!unpack_rgba(c->pack, w, h, format, type, data, rgba)) return set_error(GL_INVALID_ENUM);
  // A list keeps the pixels as they are now, unpacked by the pixel store of now.
  if (compiling_now()) {
    // Conversion to RGBA happens now, but the bounds check and fit_internal run inside
    // replace_sub_image at replay. Errors therefore appear when the list is called.
    auto image = std::make_shared<const std::vector<uint8_t>>(std::move(rgba));
    if (record([=] { replace_sub_image(target, level, x, y, w, h, *image); })) return;
    rgba = *image;
  }
  replace_sub_image(target, level, x, y, w, h, std::move(rgba));
}

void GLAPIENTRY glCopyTexImage2D(GLenum target, GLint level, GLenum internal, GLint x, GLint y, GLsizei w, GLsizei h,
                                 GLint border) {
  context* c = current;
  if (!c) return;
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
  // Pack alignment 1 keeps the read rows tight, matching the w * h * 4 buffer.
  c->es.PixelStorei(GL_PACK_ALIGNMENT, 1);
  c->es.ReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  const pixel_store saved = c->pack;
  // The client pixel store is swapped for defaults with alignment 1 so glTexImage2D reads the
  // tight buffer. It is restored afterwards, and the border is checked there.
  c->pack = pixel_store{};
  c->pack.unpack_alignment = 1;
  glTexImage2D(target, level, static_cast<GLint>(internal), w, h, border, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  c->pack = saved;
}

void GLAPIENTRY glTexParameteri(GLenum target, GLenum pname, GLint value) {
  PGL_RECORD(glTexParameteri(target, pname, value));
  context& c = *current;
  if (target != GL_TEXTURE_2D) return;
  // Creates the bound texture if needed. Values are not validated, and an unknown pname returns
  // without error.
  texture_object& t = make_texture(c, c.s.bound_texture_2d);
  switch (pname) {
    case GL_TEXTURE_MIN_FILTER: t.min_filter = value; break;
    case GL_TEXTURE_MAG_FILTER: t.mag_filter = value; break;
    case GL_TEXTURE_WRAP_S: t.wrap_s = value; break;
    case GL_TEXTURE_WRAP_T: t.wrap_t = value; break;
    default: return;
  }
  // All four parameters are sent again to the ES texture; apply_parameters may adjust them.
  c.es.BindTexture(GL_TEXTURE_2D, t.es_name);
  apply_parameters(c, t);
}

void GLAPIENTRY glTexParameterf(GLenum target, GLenum pname, GLfloat value) {
  glTexParameteri(target, pname, static_cast<GLint>(value));
}

void GLAPIENTRY glGetTexParameteriv(GLenum target, GLenum pname, GLint* out) {
  if (!current) return;
  texture_object* t = bound(*current);
  // With no bound texture, `out` is left unwritten.
  if (!t) return;
  switch (pname) {
    case GL_TEXTURE_MIN_FILTER: *out = t->min_filter; break;
    case GL_TEXTURE_MAG_FILTER: *out = t->mag_filter; break;
    case GL_TEXTURE_WRAP_S: *out = t->wrap_s; break;
    case GL_TEXTURE_WRAP_T: *out = t->wrap_t; break;
    default: set_error(GL_INVALID_ENUM);
  }
}

void GLAPIENTRY glGetTexLevelParameteriv(GLenum target, GLint level, GLenum pname, GLint* out) {
  if (!current) return;
  texture_object* t = bound(*current);
  // Only level 0 is tracked; other levels report 0.
  if (!t || level != 0) {
    *out = 0;
    return;
  }
  switch (pname) {
    case GL_TEXTURE_WIDTH: *out = t->width; break;
    case GL_TEXTURE_HEIGHT: *out = t->height; break;
    case GL_TEXTURE_INTERNAL_FORMAT: *out = t->internal_format; break;
    case GL_TEXTURE_BORDER: *out = 0; break;
    // Storage is always 8-bit RGBA in ES. Alpha size comes from the internal format given to
    // glTexImage2D.
    case GL_TEXTURE_RED_SIZE: case GL_TEXTURE_GREEN_SIZE: case GL_TEXTURE_BLUE_SIZE: *out = 8; break;
    case GL_TEXTURE_ALPHA_SIZE: *out = t->has_alpha ? 8 : 0; break;
    default: set_error(GL_INVALID_ENUM);
  }
}

void GLAPIENTRY glGetTexImage(GLenum target, GLint level, GLenum format, GLenum type, GLvoid* pixels) {
  if (!current) return;
  texture_object* t = bound(*current);
  // Every failure here reports GL_INVALID_ENUM.
  if (!t || level != 0 || type != GL_UNSIGNED_BYTE || components(format) == 0) return set_error(GL_INVALID_ENUM);
  // Reads the CPU copy of level 0 rather than ES, packed with the client pack state.
  pack_rgba(current->pack, t->width, t->height, format, t->rgba.data(), pixels);
}

void GLAPIENTRY glTexEnvi(GLenum target, GLenum pname, GLint value) {
  PGL_RECORD(glTexEnvi(target, pname, value));
  // Only GL_TEXTURE_ENV_MODE is stored; other names are ignored.
  if (pname == GL_TEXTURE_ENV_MODE) current->s.tex_env_mode = static_cast<GLenum>(value);
}
void GLAPIENTRY glTexEnvf(GLenum target, GLenum pname, GLfloat value) {
  glTexEnvi(target, pname, static_cast<GLint>(value));
}
void GLAPIENTRY glTexEnvfv(GLenum target, GLenum pname, const GLfloat* v) {
  if (!current) return;
  if (pname == GL_TEXTURE_ENV_COLOR) {
    // The colour is copied into a vec4 so the recorded statement does not depend on the caller's
    // array.
    const vec4 color{v[0], v[1], v[2], v[3]};
    PGL_RECORD(current->s.tex_env_color = color);
    current->s.tex_env_color = color;
  } else {
    glTexEnvi(target, pname, static_cast<GLint>(v[0]));
  }
}

void GLAPIENTRY glTexGeni(GLenum coord, GLenum pname, GLint param) {
  // Texture coordinate generation is kept as state only; the toolkit draws with given coordinates.
}

void GLAPIENTRY glPixelStorei(GLenum pname, GLint v) {
  context* c = current;
  if (!c) return;
  // Pixel store state is not recorded into lists; it is read when an image is converted. Values
  // are not validated, and alignments below 1 are raised to 1 where they are used.
  pixel_store& p = c->pack;
  switch (pname) {
    case GL_UNPACK_ALIGNMENT: p.unpack_alignment = v; break;
    case GL_UNPACK_ROW_LENGTH: p.unpack_row_length = v; break;
    case GL_UNPACK_SKIP_ROWS: p.unpack_skip_rows = v; break;
    case GL_UNPACK_SKIP_PIXELS: p.unpack_skip_pixels = v; break;
    case GL_UNPACK_SWAP_BYTES: p.unpack_swap_bytes = v != 0; break;
    case GL_UNPACK_LSB_FIRST: p.unpack_lsb_first = v != 0; break;
    case GL_PACK_ALIGNMENT: p.pack_alignment = v; break;
    case GL_PACK_ROW_LENGTH: p.pack_row_length = v; break;
    case GL_PACK_SKIP_ROWS: p.pack_skip_rows = v; break;
    case GL_PACK_SKIP_PIXELS: p.pack_skip_pixels = v; break;
    case GL_PACK_SWAP_BYTES: p.pack_swap_bytes = v != 0; break;
    case GL_PACK_LSB_FIRST: p.pack_lsb_first = v != 0; break;
    default: set_error(GL_INVALID_ENUM);
  }
}

void GLAPIENTRY glPixelTransferf(GLenum pname, GLfloat v) {
  PGL_RECORD(glPixelTransferf(pname, v));
  attrib_state& s = current->s;
  // In this file only glDrawPixels applies the scales and biases. Unknown names are ignored.
  switch (pname) {
    case GL_RED_SCALE: s.pixel_scale[0] = v; break;
    case GL_GREEN_SCALE: s.pixel_scale[1] = v; break;
    case GL_BLUE_SCALE: s.pixel_scale[2] = v; break;
    case GL_ALPHA_SCALE: s.pixel_scale[3] = v; break;
    case GL_RED_BIAS: s.pixel_bias[0] = v; break;
    case GL_GREEN_BIAS: s.pixel_bias[1] = v; break;
    case GL_BLUE_BIAS: s.pixel_bias[2] = v; break;
    case GL_ALPHA_BIAS: s.pixel_bias[3] = v; break;
    case GL_MAP_COLOR: s.map_color = v != 0; break;
    default: break;
  }
}
void GLAPIENTRY glPixelTransferi(GLenum pname, GLint v) { glPixelTransferf(pname, static_cast<GLfloat>(v)); }

void GLAPIENTRY glPixelZoom(GLfloat x, GLfloat y) {
  PGL_RECORD(glPixelZoom(x, y));
  // glDrawPixels multiplies the drawn rectangle by these factors.
  current->s.zoom_x = x;
  current->s.zoom_y = y;
}

void GLAPIENTRY glRasterPos3f(GLfloat x, GLfloat y, GLfloat z) {
  PGL_RECORD(glRasterPos3f(x, y, z));
  // The position is taken with w = 1, through the current model-view and projection matrices.
  if (current->inside_begin) return set_error(GL_INVALID_OPERATION);
  raster_position(*current, {x, y, z, 1});
}
void GLAPIENTRY glRasterPos2f(GLfloat x, GLfloat y) { glRasterPos3f(x, y, 0); }
void GLAPIENTRY glRasterPos2i(GLint x, GLint y) { glRasterPos3f(static_cast<GLfloat>(x), static_cast<GLfloat>(y), 0); }
void GLAPIENTRY glRasterPos2d(GLdouble x, GLdouble y) { glRasterPos3f(static_cast<GLfloat>(x), static_cast<GLfloat>(y), 0); }

void GLAPIENTRY glBitmap(GLsizei w, GLsizei h, GLfloat xorig, GLfloat yorig, GLfloat xmove, GLfloat ymove,
                         const GLubyte* bits) {
  context* c = current;
  if (!c) return;
  std::shared_ptr<std::vector<uint8_t>> image;
  // With null bits or an empty size there is no image, but the raster still moves.
  if (bits && w > 0 && h > 0) {
    // Unpacked now: one byte a pixel, 255 where the bit is set.
    image = std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(w) * h * 4, 0);
    const size_t row_bits = c->pack.unpack_row_length > 0 ? c->pack.unpack_row_length : w;
    const size_t align = std::max(1, c->pack.unpack_alignment);
    // Rows are whole bytes padded to the alignment. Example: w = 10 with alignment 4 is 2 bytes,
    // padded to 4. unpack_skip_pixels counts bits.
    const size_t stride = ((row_bits + 7) / 8 + align - 1) / align * align;
    for (GLsizei y = 0; y < h; ++y)
      for (GLsizei x = 0; x < w; ++x) {
        const size_t bit = c->pack.unpack_skip_pixels + x;
        const uint8_t byte = bits[(c->pack.unpack_skip_rows + y) * stride + bit / 8];
        const bool set = c->pack.unpack_lsb_first ? (byte >> (bit % 8)) & 1 : (byte >> (7 - bit % 8)) & 1;
        // Colour channels stay 0 and only the alpha marks set bits.
        if (set) (*image)[(static_cast<size_t>(y) * w + x) * 4 + 3] = 255;
      }
  }
  auto run = [=] {
    context& cc = *current;
    attrib_state& s = cc.s;
    // An invalid raster position neither draws nor moves.
    if (!s.raster_valid) return;
    if (image && cc.render_mode == GL_RENDER) {
      cc.es.BindTexture(GL_TEXTURE_2D, cc.pixel_texture);
      cc.es.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
      cc.es.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, image->data());
      // The origin offsets the image from the raster position, and the corner is floored to whole
      // pixels.
      const float x0 = std::floor(s.raster_position[0] - xorig), y0 = std::floor(s.raster_position[1] - yorig);
      draw_window_image(cc, cc.pixel_texture, x0, y0, x0 + w, y0 + h, s.raster_position[2], true);
    }
    // The raster moves in any render mode, even when nothing was drawn.
    s.raster_position[0] += xmove;
    s.raster_position[1] += ymove;
  };
  // The unpacked bitmap and parameters are captured now, so a replayed list ignores later pixel
  // store changes.
  if (compiling_now() && record(run)) return;
  run();
}

void GLAPIENTRY glDrawPixels(GLsizei w, GLsizei h, GLenum format, GLenum type, const GLvoid* data) {
  context* c = current;
  if (!c) return;
  auto image = std::make_shared<std::vector<uint8_t>>();
  if (!unpack_rgba(c->pack, w, h, format, type, data, *image)) return set_error(GL_INVALID_ENUM);
  auto run = [=] {
    context& cc = *current;
    attrib_state& s = cc.s;
    // Drawing happens only in render mode with a valid raster and a non-empty image. The raster
    // position is never moved.
    if (!s.raster_valid || cc.render_mode != GL_RENDER || w == 0 || h == 0) return;
    // Works on a copy so transfer never alters the image a list keeps.
    std::vector<uint8_t> pixels = *image;
    const bool transfer = s.pixel_scale != vec4{1, 1, 1, 1} || s.pixel_bias != vec4{0, 0, 0, 0};
    if (transfer)
      for (size_t i = 0; i < pixels.size(); ++i) {
        const int k = static_cast<int>(i % 4);
        // Example: 128 with scale 2 and bias 0 gives 1.004, which is clamped to 1, i.e. 255.
        const float v = pixels[i] / 255.0f * s.pixel_scale[k] + s.pixel_bias[k];
        pixels[i] = static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
      }
    cc.es.BindTexture(GL_TEXTURE_2D, cc.pixel_texture);
    cc.es.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    cc.es.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    const float x0 = s.raster_position[0], y0 = s.raster_position[1];
    // The zoom stretches the rectangle's far corner from the raster position.
    draw_window_image(cc, cc.pixel_texture, x0, y0, x0 + w * s.zoom_x, y0 + h * s.zoom_y, s.raster_position[2], false);
  };
  if (compiling_now() && record(run)) return;
  run();
}

void GLAPIENTRY glReadPixels(GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type, GLvoid* data) {
  context* c = current;
  if (!c) return;
  if (format == GL_DEPTH_COMPONENT) {
    std::vector<float> depth(static_cast<size_t>(w) * h);
    // GL_INVALID_OPERATION is raised when read_depth fails.
    if (!read_depth(*c, x, y, w, h, depth.data())) return set_error(GL_INVALID_OPERATION);
    const size_t row_pixels = c->pack.pack_row_length > 0 ? c->pack.pack_row_length : w;
    // Element size comes from the type: 4 for float and unsigned int, 2 for unsigned short, 1
    // otherwise.
    const size_t size = type == GL_FLOAT || type == GL_UNSIGNED_INT ? 4 : type == GL_UNSIGNED_SHORT ? 2 : 1;
    const size_t align = std::max(1, c->pack.pack_alignment);
    const size_t stride = (row_pixels * size + align - 1) / align * align;
    for (GLsizei row = 0; row < h; ++row)
      for (GLsizei col = 0; col < w; ++col) {
        const float d = depth[static_cast<size_t>(row) * w + col];
        uint8_t* o = static_cast<uint8_t*>(data) + row * stride + col * size;
        if (type == GL_FLOAT) std::memcpy(o, &d, 4);
        else if (type == GL_UNSIGNED_INT) {
          // Example: d = 0.5 gives 2147483647 (truncated), while unsigned short rounds 32767.5 up
          // to 32768.
          const GLuint v = static_cast<GLuint>(static_cast<double>(d) * 4294967295.0);
          std::memcpy(o, &v, 4);
        } else if (type == GL_UNSIGNED_SHORT) {
          const GLushort v = static_cast<GLushort>(std::lround(d * 65535.0f));
          std::memcpy(o, &v, 2);
        } else {
          *o = static_cast<uint8_t>(std::lround(d * 255.0f));
        }
      }
    return;
  }
  if (type != GL_UNSIGNED_BYTE || components(format) == 0) return set_error(GL_INVALID_ENUM);
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
  // RGBA rows are always a multiple of 4 bytes, so alignment 4 keeps the buffer tight. The
  // client's pack state is applied afterwards by pack_rgba.
  c->es.PixelStorei(GL_PACK_ALIGNMENT, 4);
  c->es.ReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  pack_rgba(c->pack, w, h, format, rgba.data(), data);
}

}  // extern "C"
