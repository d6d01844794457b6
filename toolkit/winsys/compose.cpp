// Child windows drawn over the OpenGL frame of their top-level window: each child's painted
// pixels, cut to its shape, are put on the back buffer with glDrawPixels before the swap.
#include <palvento/winsys/compose.h>

#include <GL/gl.h>

#include <algorithm>

#include <palvento/winsys/gdi.h>
#include "state.h"

namespace Palvento::platform {

using winsys::find_window;
using winsys::native;
using winsys::state;

namespace {

struct placed_child {
  winsys::Window* window;
  int32_t x, y;  // top-left corner in the top-level window's client area
};

// Visible children, each after its parent and after the siblings made before it.
void collect(HANDLE parent, int32_t ox, int32_t oy, std::vector<placed_child>& out) {
  for (auto& [h, w] : state().windows) {
    if (w.parent != parent || w.native || !(w.style & WS_VISIBLE)) continue;
    out.push_back({&w, ox + w.rect.LEFT, oy + w.rect.TOP});
    collect(h, ox + w.rect.LEFT, oy + w.rect.TOP, out);
  }
}

// Rows bottom-up for glDrawPixels; alpha 255 where the pixel is painted and inside the shape.
void compose(winsys::Window& w) {
  const int32_t width = w.pixel_width, height = w.pixel_height;
  std::vector<uint8_t> inside(static_cast<size_t>(width) * height, w.region ? 0 : 1);
  std::vector<RECT> rects;
  if (w.region && get_region_rects(w.region, &rects))
    for (const RECT& r : rects)
      for (int32_t y = std::max(r.TOP, 0); y < std::min(r.BOTTOM, height); ++y)
        for (int32_t x = std::max(r.LEFT, 0); x < std::min(r.RIGHT, width); ++x) inside[static_cast<size_t>(y) * width + x] = 1;
  w.composed.resize(w.pixels.size());
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* src = &w.pixels[static_cast<size_t>(y) * width * 4];
    uint8_t* dst = &w.composed[static_cast<size_t>(height - 1 - y) * width * 4];
    for (int32_t x = 0; x < width; ++x) {
      dst[x * 4] = src[x * 4];
      dst[x * 4 + 1] = src[x * 4 + 1];
      dst[x * 4 + 2] = src[x * 4 + 2];
      dst[x * 4 + 3] = (src[x * 4 + 3] == 255 && inside[static_cast<size_t>(y) * width + x]) ? 255 : 0;
    }
  }
  w.composed_dirty = false;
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
  winsys::Window* top = find_window(window);
  if (!top || !top->native || !native().gl_current_on(top->native)) return;
  std::vector<placed_child> children;
  collect(window, 0, 0, children);
  if (children.empty()) return;
  int32_t width = 0, height = 0;
  native().gl_drawable_size(top->native, &width, &height);

  // Everything changed here is put back: the attribute stacks hold the switches and pixel
  // settings; the two matrices are saved by value so that no matrix stack is used.
  GLdouble projection[16], modelview[16];
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
  plain_pixel_state(width, height);
  for (const placed_child& c : children) {
    winsys::Window& w = *c.window;
    if (w.pixel_width <= 0 || w.pixel_height <= 0) continue;
    if (w.composed_dirty) compose(w);
    // A raster position left of or below the window would be invalid: start at the corner and
    // move by the bitmap offset, which may leave the window.
    glRasterPos2i(0, 0);
    glBitmap(0, 0, 0, 0, static_cast<GLfloat>(c.x), static_cast<GLfloat>(height - (c.y + w.pixel_height)), nullptr);
    glDrawPixels(w.pixel_width, w.pixel_height, GL_BGRA, GL_UNSIGNED_BYTE, w.composed.data());
  }
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixd(projection);
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixd(modelview);
  glPopClientAttrib();
  glPopAttrib();
}

}  // namespace Palvento::platform
