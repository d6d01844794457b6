// Child windows drawn over the OpenGL frame of their top-level window: each child's painted
// pixels, cut to its shape, are put on the back buffer with glDrawPixels before the swap.
#include <palvento/window/compose.h>

#include <GL/gl.h>

#include <algorithm>
#include <map>
#include <vector>

#include <palvento/winsys/context.h>
#include <palvento/winsys/gdi.h>
#include <palvento/winsys/windows.h>

namespace Palvento::platform {

namespace {

// What is drawn of one child: its pixels cut to its shape, rows bottom-up, alpha 255 where the
// pixel is painted and inside the shape; remade when the child's pixels version changes.
struct composed_child {
  uint64_t version = 0;
  std::vector<uint8_t> pixels;
};
std::map<HANDLE, composed_child> composed;

void compose(const child_pixels& c, composed_child& out) {
  const int32_t width = c.width, height = c.height;
  std::vector<uint8_t> inside(static_cast<size_t>(width) * height, c.region ? 0 : 1);
  std::vector<RECT> rects;
  if (c.region && get_region_rects(c.region, &rects))
    for (const RECT& r : rects)
      for (int32_t y = std::max(r.TOP, 0); y < std::min(r.BOTTOM, height); ++y)
        for (int32_t x = std::max(r.LEFT, 0); x < std::min(r.RIGHT, width); ++x) inside[static_cast<size_t>(y) * width + x] = 1;
  out.pixels.resize(static_cast<size_t>(width) * height * 4);
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* src = &c.pixels[static_cast<size_t>(y) * width * 4];
    uint8_t* dst = &out.pixels[static_cast<size_t>(height - 1 - y) * width * 4];
    for (int32_t x = 0; x < width; ++x) {
      dst[x * 4] = src[x * 4];
      dst[x * 4 + 1] = src[x * 4 + 1];
      dst[x * 4 + 2] = src[x * 4 + 2];
      dst[x * 4 + 3] = (src[x * 4 + 3] == 255 && inside[static_cast<size_t>(y) * width + x]) ? 255 : 0;
    }
  }
  out.version = c.version;
}

// Puts the drawing state that glDrawPixels depends on to plain values.
void plain_pixel_state(int width, int height) {
  glViewport(0, 0, width, height);
  for (GLenum cap : {GL_LIGHTING, GL_DEPTH_TEST, GL_CULL_FACE, GL_BLEND, GL_TEXTURE_1D, GL_TEXTURE_2D, GL_FOG,
                     GL_STENCIL_TEST, GL_SCISSOR_TEST, GL_COLOR_LOGIC_OP, GL_INDEX_LOGIC_OP})
    glDisable(cap);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glEnable(GL_ALPHA_TEST);
  glAlphaFunc(GL_GREATER, 0.5f);
  glPixelZoom(1.0f, 1.0f);
  glPixelTransferi(GL_MAP_COLOR, GL_FALSE);
  for (GLenum scale : {GL_RED_SCALE, GL_GREEN_SCALE, GL_BLUE_SCALE, GL_ALPHA_SCALE}) glPixelTransferf(scale, 1.0f);
  for (GLenum bias : {GL_RED_BIAS, GL_GREEN_BIAS, GL_BLUE_BIAS, GL_ALPHA_BIAS}) glPixelTransferf(bias, 0.0f);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
  glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, width, 0, height, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

}  // namespace

void draw_child_windows(HANDLE window) {
  if (!gl_current_on(window)) return;
  const std::vector<placed_child> children = visible_children(window);
  if (children.empty()) return;
  int32_t width = 0, height = 0;
  gl_drawable_size(window, &width, &height);

  // Everything changed here is put back: the attribute stacks hold the switches and pixel
  // settings; the two matrices are saved by value so that no matrix stack is used.
  GLdouble projection[16], modelview[16];
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
  plain_pixel_state(width, height);
  for (const placed_child& c : children) {
    child_pixels px;
    if (!get_child_pixels(c.window, &px) || px.width <= 0 || px.height <= 0) continue;
    // A new window under a handle seen before starts over: versions are per window.
    auto [it, added] = composed.try_emplace(c.window);
    if (added || it->second.version != px.version || it->second.pixels.size() != static_cast<size_t>(px.width) * px.height * 4)
      compose(px, it->second);
    // A raster position left of or below the window would be invalid: start at the corner and
    // move by the bitmap offset, which may leave the window.
    glRasterPos2i(0, 0);
    glBitmap(0, 0, 0, 0, static_cast<GLfloat>(c.x), static_cast<GLfloat>(height - (c.y + px.height)), nullptr);
    glDrawPixels(px.width, px.height, GL_BGRA, GL_UNSIGNED_BYTE, it->second.pixels.data());
  }
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixd(projection);
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixd(modelview);
  glPopClientAttrib();
  glPopAttrib();
  // Children gone since the last frame take their copies with them.
  for (auto it = composed.begin(); it != composed.end();)
    it = std::any_of(children.begin(), children.end(), [&](const placed_child& c) { return c.window == it->first; })
             ? std::next(it)
             : composed.erase(it);
}

void use_child_window_composition() { set_before_swap(draw_child_windows); }

}  // namespace Palvento::platform
