// Selection and feedback: primitives transformed and clipped on the CPU as the pipeline would,
// hit records (name count, minimum and maximum window depth scaled to 2^32-1, the name stack)
// written as GL 1.1 writes them, and feedback tokens of clipped primitives.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "context.h"

namespace pgl {

namespace {

using clip_vertex = vec4;

// The clip volume's planes in the order the desktop driver clips by: x <= w, x >= -w, y <= w,
// y >= -w, z >= -w, z <= w (axis, sign of the coordinate in w + sign * coordinate >= 0).
constexpr int PLANE_AXIS[6] = {0, 0, 1, 1, 2, 2};
constexpr float PLANE_SIGN[6] = {-1, 1, -1, 1, 1, -1};

// Clips a polygon against the six planes, each new vertex interpolated from the outside vertex
// toward the inside one, so that clipped depths round as the driver's do.
void clip_polygon(std::vector<clip_vertex>& poly) {
  std::vector<clip_vertex> out;
  for (int plane = 0; plane < 6; ++plane) {
    if (poly.empty()) return;
    const int axis = PLANE_AXIS[plane];
    const float sign = PLANE_SIGN[plane];
    auto distance = [&](const clip_vertex& v) { return sign * v[axis] + v[3]; };
    out.clear();
    for (size_t i = 0; i < poly.size(); ++i) {
      const clip_vertex& a = poly[i];
      const clip_vertex& b = poly[(i + 1) % poly.size()];
      const float da = distance(a), db = distance(b);
      if (!(da < 0)) out.push_back(a);
      if ((da < 0) != (db < 0)) {
        const clip_vertex& outside = da < 0 ? a : b;
        const clip_vertex& inside = da < 0 ? b : a;
        const float d_out = da < 0 ? da : db, d_in = da < 0 ? db : da;
        const float t = d_out / (d_out - d_in);
        clip_vertex v;
        for (int k = 0; k < 4; ++k) v[k] = outside[k] + t * (inside[k] - outside[k]);
        out.push_back(v);
      }
    }
    poly.swap(out);
  }
}

// Clips a line segment; false when nothing is left.
bool clip_line(clip_vertex& a, clip_vertex& b) {
  float t0 = 0, t1 = 1;
  for (int plane = 0; plane < 6; ++plane) {
    const int axis = PLANE_AXIS[plane];
    const float sign = PLANE_SIGN[plane];
    const float da = sign * a[axis] + a[3], db = sign * b[axis] + b[3];
    if (da < 0 && db < 0) return false;
    if (da < 0) t0 = std::max(t0, da / (da - db));
    if (db < 0) t1 = std::min(t1, da / (da - db));
  }
  if (t0 > t1) return false;
  const clip_vertex oa = a, ob = b;
  for (int k = 0; k < 4; ++k) {
    a[k] = oa[k] + t0 * (ob[k] - oa[k]);
    b[k] = oa[k] + t1 * (ob[k] - oa[k]);
  }
  return true;
}

// The viewport transform in single precision, by the reciprocal of w, as the desktop driver's
// pipeline does it (the hit depths then agree to the last bit).
vec4 window(const context& c, const clip_vertex& v) {
  const attrib_state& s = c.s;
  const float one_over_w = 1.0f / v[3];
  const float sx = s.viewport[2] * 0.5f, tx = s.viewport[0] + sx;
  const float sy = s.viewport[3] * 0.5f, ty = s.viewport[1] + sy;
  const float sz = static_cast<float>((s.depth_far - s.depth_near) * 0.5), tz = static_cast<float>((s.depth_far + s.depth_near) * 0.5);
  return {v[0] * one_over_w * sx + tx, v[1] * one_over_w * sy + ty, v[2] * one_over_w * sz + tz, 1};
}

void hit(context& c, float z) {
  c.hit_flag = true;
  c.hit_min = std::min(c.hit_min, z);
  c.hit_max = std::max(c.hit_max, z);
}

void feedback(context& c, float value) {
  if (c.feedback_used < c.feedback_size) c.feedback_buffer[c.feedback_used] = value;
  ++c.feedback_used;
}

void feedback_vertex(context& c, const vec4& w) {
  feedback(c, w[0]);
  feedback(c, w[1]);
  if (c.feedback_type != GL_2D) feedback(c, w[2]);
}

// Whether a triangle in window space is culled: by its facing, and always when it has no area.
bool culled(const context& c, const vec4& v0, const vec4& v1, const vec4& v2) {
  if (!c.s.cull_face) return false;
  const float ex = v0[0] - v2[0], ey = v0[1] - v2[1];
  const float fx = v1[0] - v2[0], fy = v1[1] - v2[1];
  const float det = ex * fy - ey * fx;
  if (det == 0) return true;
  const bool front = (det > 0) == (c.s.front_face == GL_CCW);
  if (c.s.cull_mode == GL_FRONT_AND_BACK) return true;
  return c.s.cull_mode == GL_BACK ? !front : front;
}

void write_record(context& c) {
  if (!c.hit_flag) return;
  const GLuint count = static_cast<GLuint>(c.names.size());
  auto put = [&](GLuint v) {
    if (c.select_used < c.select_size) c.select_buffer[c.select_used] = v;
    else c.select_overflow = true;
    ++c.select_used;
  };
  // Depths in [0, 1] scaled by 2^32-1 in single precision, as the desktop driver does.
  const float scale = static_cast<float>(0xffffffffu);
  auto depth = [&](float z) {
    const double v = static_cast<double>(scale * z);
    return v >= 4294967295.0 ? 0xffffffffu : static_cast<GLuint>(v);
  };
  put(count);
  put(depth(c.hit_min));
  put(depth(c.hit_max));
  for (GLuint name : c.names) put(name);
  ++c.hits;
  c.hit_flag = false;
  c.hit_min = 1;
  c.hit_max = 0;
}

}  // namespace

void select_primitives(context& c, GLenum mode, const vertex* vertices, size_t count) {
  const mat4 mvp = multiply(c.projection.back(), c.modelview.back());
  auto clip = [&](const vertex& v) { return transform(mvp, v.position); };
  const size_t step = mode == GL_TRIANGLES ? 3 : mode == GL_LINES ? 2 : 1;
  std::vector<clip_vertex> poly;
  std::vector<vec4> win, all;
  // Whether every vertex of `poly` lies beyond the same plane of the clip volume: then clipping
  // leaves nothing (most triangles, under a pick matrix's small window).
  auto outside_one_plane = [&] {
    for (int k = 0; k < 3; ++k) {
      bool above = true, below = true;
      for (const clip_vertex& v : poly) {
        above = above && v[k] > v[3];
        below = below && v[k] < -v[3];
      }
      if (above || below) return true;
    }
    return false;
  };
  for (size_t i = 0; i + step <= count; i += step) {
    win.clear();
    if (mode == GL_TRIANGLES) {
      poly.assign({clip(vertices[i]), clip(vertices[i + 1]), clip(vertices[i + 2])});
      bool inside = true;
      for (const clip_vertex& v : poly)
        for (int k = 0; k < 3; ++k) inside = inside && v[k] <= v[3] && -v[3] <= v[k];
      if (!inside) {
        if (outside_one_plane()) continue;
        clip_polygon(poly);
      }
      if (poly.size() < 3) continue;
      all.clear();
      for (const clip_vertex& v : poly) all.push_back(window(c, v));
      // A clipped polygon goes on as a fan ending on its first vertex; each triangle is culled
      // on its own, as the driver's pipeline culls after clipping.
      for (size_t k = 2; k < all.size(); ++k) {
        if (culled(c, all[k - 1], all[k], all[0])) continue;
        win.insert(win.end(), {all[k - 1], all[k], all[0]});
      }
      if (win.empty()) continue;
    } else if (mode == GL_LINES) {
      clip_vertex a = clip(vertices[i]), b = clip(vertices[i + 1]);
      if (!clip_line(a, b)) continue;
      win = {window(c, a), window(c, b)};
    } else {
      const clip_vertex p = clip(vertices[i]);
      if (!(p[3] > 0 && std::fabs(p[0]) <= p[3] && std::fabs(p[1]) <= p[3] && std::fabs(p[2]) <= p[3])) continue;
      win = {window(c, p)};
    }
    if (c.render_mode == GL_SELECT) {
      for (const vec4& w : win) hit(c, w[2]);
    } else if (c.render_mode == GL_FEEDBACK) {
      if (mode == GL_TRIANGLES) {
        for (size_t k = 0; k + 2 < win.size(); k += 3) {
          feedback(c, GL_POLYGON_TOKEN);
          feedback(c, 3);
          for (size_t j = 0; j < 3; ++j) feedback_vertex(c, win[k + j]);
        }
      } else {
        feedback(c, mode == GL_LINES ? GL_LINE_TOKEN : GL_POINT_TOKEN);
        for (const vec4& w : win) feedback_vertex(c, w);
      }
    }
  }
}

}  // namespace pgl

using namespace pgl;

namespace {
void name_change() {
  if (current->render_mode == GL_SELECT) write_record(*current);
}
}  // namespace

extern "C" {

void GLAPIENTRY glSelectBuffer(GLsizei size, GLuint* buffer) {
  if (!current) return;
  if (current->render_mode == GL_SELECT) return set_error(GL_INVALID_OPERATION);
  current->select_buffer = buffer;
  current->select_size = size;
}

void GLAPIENTRY glFeedbackBuffer(GLsizei size, GLenum type, GLfloat* buffer) {
  if (!current) return;
  if (current->render_mode == GL_FEEDBACK) return set_error(GL_INVALID_OPERATION);
  current->feedback_buffer = buffer;
  current->feedback_size = size;
  current->feedback_type = type;
}

GLint GLAPIENTRY glRenderMode(GLenum mode) {
  context* c = current;
  if (!c) return 0;
  if (c->inside_begin) {
    set_error(GL_INVALID_OPERATION);
    return 0;
  }
  if (mode != GL_RENDER && mode != GL_SELECT && mode != GL_FEEDBACK) {
    set_error(GL_INVALID_ENUM);
    return 0;
  }
  GLint result = 0;
  if (c->render_mode == GL_SELECT) {
    write_record(*c);
    result = c->select_overflow ? -1 : c->hits;
  } else if (c->render_mode == GL_FEEDBACK) {
    result = c->feedback_used > c->feedback_size ? -1 : c->feedback_used;
  }
  if (mode == GL_SELECT && !c->select_buffer) {
    set_error(GL_INVALID_OPERATION);
    return 0;
  }
  c->render_mode = mode;
  c->select_used = 0;
  c->hits = 0;
  c->select_overflow = false;
  c->hit_flag = false;
  c->hit_min = 1;
  c->hit_max = 0;
  c->feedback_used = 0;
  if (mode == GL_SELECT) c->names.clear();
  return result;
}

void GLAPIENTRY glInitNames(void) {
  PGL_RECORD(glInitNames());
  if (current->render_mode != GL_SELECT) return;
  name_change();
  current->names.clear();
}

void GLAPIENTRY glLoadName(GLuint name) {
  PGL_RECORD(glLoadName(name));
  if (current->render_mode != GL_SELECT) return;
  if (current->names.empty()) return set_error(GL_INVALID_OPERATION);
  name_change();
  current->names.back() = name;
}

void GLAPIENTRY glPushName(GLuint name) {
  PGL_RECORD(glPushName(name));
  if (current->render_mode != GL_SELECT) return;
  name_change();
  if (current->names.size() >= NAME_STACK_DEPTH) return set_error(GL_STACK_OVERFLOW);
  current->names.push_back(name);
}

void GLAPIENTRY glPopName(void) {
  PGL_RECORD(glPopName());
  if (current->render_mode != GL_SELECT) return;
  name_change();
  if (current->names.empty()) return set_error(GL_STACK_UNDERFLOW);
  current->names.pop_back();
}

void GLAPIENTRY glPassThrough(GLfloat token) {
  PGL_RECORD(glPassThrough(token));
  if (current->render_mode != GL_FEEDBACK) return;
  feedback(*current, GL_PASS_THROUGH_TOKEN);
  feedback(*current, token);
}

}  // extern "C"
