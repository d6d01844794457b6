// The capture's record of the emitters' GL calls: matrix stacks, current normal and texture
// coordinate, primitives assembled into counter-clockwise triangles, display lists and the render
// state each triangle is drawn in.
#include "gl_recording.h"

#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace {

// Column-major 4 x 4, as OpenGL keeps its matrices.
struct mat4 {
  double m[16];
};

constexpr mat4 IDENTITY = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

mat4 multiply(const mat4& a, const mat4& b) {
  mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      double s = 0;
      for (int k = 0; k < 4; ++k) s += a.m[k * 4 + row] * b.m[c * 4 + k];
      r.m[c * 4 + row] = s;
    }
  return r;
}

struct in_vertex {
  float position[3];
  float normal[3];
  float texcoord[2];
};

struct capture_state {
  std::vector<mat4> modelview{IDENTITY};
  std::vector<mat4> texture{IDENTITY};
  GLenum matrix_mode = GL_MODELVIEW;
  // Normals go through the cofactor matrix of the modelview's upper 3 x 3 (the inverse
  // transpose up to a positive factor), kept until the modelview changes.
  bool normal_matrix_stale = true;
  double normal_matrix[9];

  float normal[3] = {0, 0, 1};
  float texcoord[2] = {0, 0};

  bool in_primitive = false;
  GLenum primitive = GL_TRIANGLES;
  std::vector<in_vertex> vertices;

  capture::look state;
  bool cull = true;
  GLenum cull_face = GL_BACK;
  GLenum front_face = GL_CCW;

  GLuint next_list = 1;
  std::vector<capture::batch> drawn;
  std::map<GLuint, std::vector<capture::batch>> lists;
  std::vector<capture::batch>* target = nullptr;  // the list being recorded, or drawn
};

capture_state& st() {
  static capture_state s;
  return s;
}

std::vector<mat4>& current_stack() {
  capture_state& s = st();
  return s.matrix_mode == GL_TEXTURE ? s.texture : s.modelview;
}

void multiply_current(const mat4& by) {
  mat4& top = current_stack().back();
  top = multiply(top, by);
  if (st().matrix_mode == GL_MODELVIEW) st().normal_matrix_stale = true;
}

const double* normal_matrix() {
  capture_state& s = st();
  if (s.normal_matrix_stale) {
    const double* m = s.modelview.back().m;
    // a(r, c): row r, column c of the upper 3 x 3.
    auto a = [m](int r, int c) { return m[c * 4 + r]; };
    double* n = s.normal_matrix;
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) {
        const int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
        n[r * 3 + c] = a(r1, c1) * a(r2, c2) - a(r1, c2) * a(r2, c1);
      }
    // The cofactor matrix is det times the inverse transpose: a mirror would turn normals.
    const double det = a(0, 0) * n[0] + a(0, 1) * n[1] + a(0, 2) * n[2];
    if (det < 0)
      for (double& v : s.normal_matrix) v = -v;
    s.normal_matrix_stale = false;
  }
  return s.normal_matrix;
}

bool finite3(const float* v) { return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]); }

// Normalises v in place; false when it has no direction.
bool normalise(float* v) {
  const double len = std::sqrt(double(v[0]) * v[0] + double(v[1]) * v[1] + double(v[2]) * v[2]);
  if (!(len > 0) || !std::isfinite(len)) return false;
  for (int k = 0; k < 3; ++k) v[k] = static_cast<float>(v[k] / len);
  return true;
}

// One triangle in the order given, which OpenGL sees counter-clockwise from its front.
void emit_triangle(const in_vertex& a, const in_vertex& b, const in_vertex& c) {
  capture_state& s = st();
  if (s.cull && s.cull_face == GL_FRONT_AND_BACK) return;
  const in_vertex* v[3] = {&a, &b, &c};
  // Clockwise front faces, or front faces culled (the far side shows): reverse the order so
  // the side that shows is counter-clockwise.
  const bool reverse = (s.front_face == GL_CW) != (s.cull && s.cull_face == GL_FRONT);
  if (reverse) std::swap(v[1], v[2]);
  for (const in_vertex* p : v)
    if (!finite3(p->position)) return;
  float e1[3], e2[3], face[3];
  for (int k = 0; k < 3; ++k) {
    e1[k] = v[1]->position[k] - v[0]->position[k];
    e2[k] = v[2]->position[k] - v[0]->position[k];
  }
  face[0] = e1[1] * e2[2] - e1[2] * e2[1];
  face[1] = e1[2] * e2[0] - e1[0] * e2[2];
  face[2] = e1[0] * e2[1] - e1[1] * e2[0];
  // A triangle as wide as single precision goes (1e38) overflows a float in its edges or their
  // product; it has an area all the same, so that one is measured again in double.
  if (!finite3(face)) {
    double d1[3], d2[3], cross[3];
    for (int k = 0; k < 3; ++k) {
      d1[k] = double(v[1]->position[k]) - v[0]->position[k];
      d2[k] = double(v[2]->position[k]) - v[0]->position[k];
    }
    cross[0] = d1[1] * d2[2] - d1[2] * d2[1];
    cross[1] = d1[2] * d2[0] - d1[0] * d2[2];
    cross[2] = d1[0] * d2[1] - d1[1] * d2[0];
    const double area = std::sqrt(cross[0] * cross[0] + cross[1] * cross[1] + cross[2] * cross[2]);
    if (!(area > 0) || !std::isfinite(area)) return;
    for (int k = 0; k < 3; ++k) face[k] = static_cast<float>(cross[k] / area);
  }
  // No area: OpenGL rasterises nothing.
  if (!normalise(face)) return;

  std::vector<capture::batch>& out = s.target ? *s.target : s.drawn;
  capture::look look = s.state;
  look.double_sided = !s.cull;
  // A blend function or alpha test that is switched off does not tell looks apart.
  if (!look.blend) look.blend_src = GL_SRC_ALPHA, look.blend_dst = GL_ONE;
  if (!look.alpha_test) look.alpha_func = GL_ALWAYS, look.alpha_ref = 0;
  if (out.empty() || !(out.back().state == look)) out.push_back(capture::batch{look, {}});
  std::vector<capture::vertex>& dst = out.back().vertices;
  for (const in_vertex* p : v) {
    capture::vertex o;
    for (int k = 0; k < 3; ++k) o.position[k] = p->position[k];
    for (int k = 0; k < 3; ++k) o.normal[k] = p->normal[k];
    // A zero normal (the emitters give one for a degenerate face) lights as the face itself.
    if (!finite3(o.normal) || !normalise(o.normal))
      for (int k = 0; k < 3; ++k) o.normal[k] = face[k];
    for (int k = 0; k < 2; ++k) o.texcoord[k] = std::isfinite(p->texcoord[k]) ? p->texcoord[k] : 0.0f;
    dst.push_back(o);
  }
}

// Splits the finished primitive into triangles with OpenGL's own winding.
void assemble() {
  capture_state& s = st();
  const std::vector<in_vertex>& v = s.vertices;
  const size_t n = v.size();
  switch (s.primitive) {
    case GL_TRIANGLES:
      for (size_t i = 0; i + 2 < n; i += 3) emit_triangle(v[i], v[i + 1], v[i + 2]);
      break;
    case GL_QUADS:
      for (size_t i = 0; i + 3 < n; i += 4) {
        emit_triangle(v[i], v[i + 1], v[i + 2]);
        emit_triangle(v[i], v[i + 2], v[i + 3]);
      }
      break;
    case GL_QUAD_STRIP:
      // Quad k is v(2k), v(2k+1), v(2k+3), v(2k+2) in winding order.
      for (size_t i = 0; i + 3 < n; i += 2) {
        emit_triangle(v[i], v[i + 1], v[i + 3]);
        emit_triangle(v[i], v[i + 3], v[i + 2]);
      }
      break;
    case GL_TRIANGLE_STRIP:
      for (size_t i = 0; i + 2 < n; ++i) {
        if (i % 2 == 0) emit_triangle(v[i], v[i + 1], v[i + 2]);
        else emit_triangle(v[i + 1], v[i], v[i + 2]);
      }
      break;
    case GL_TRIANGLE_FAN:
    case GL_POLYGON:
      for (size_t i = 1; i + 1 < n; ++i) emit_triangle(v[0], v[i], v[i + 1]);
      break;
    default:  // points and lines make no surface
      break;
  }
}

void set_enabled(GLenum cap, bool on) {
  capture_state& s = st();
  switch (cap) {
    case GL_BLEND: s.state.blend = on; break;
    case GL_ALPHA_TEST: s.state.alpha_test = on; break;
    case GL_CULL_FACE: s.cull = on; break;
    case GL_TEXTURE_2D: s.state.textured = on; break;
    default: break;
  }
}

// The recording calls, one per entry of the record.

void record_begin(GLenum mode) {
  capture_state& s = st();
  s.in_primitive = true;
  s.primitive = mode;
  s.vertices.clear();
}

void record_end() {
  capture_state& s = st();
  if (!s.in_primitive) return;
  assemble();
  s.in_primitive = false;
  s.vertices.clear();
}

void record_vertex3f(GLfloat x, GLfloat y, GLfloat z) {
  capture_state& s = st();
  if (!s.in_primitive) return;
  in_vertex v;
  const double* m = s.modelview.back().m;
  for (int r = 0; r < 3; ++r) v.position[r] = static_cast<float>(m[r] * x + m[4 + r] * y + m[8 + r] * z + m[12 + r]);
  const double* n = normal_matrix();
  for (int r = 0; r < 3; ++r)
    v.normal[r] = static_cast<float>(n[r * 3] * s.normal[0] + n[r * 3 + 1] * s.normal[1] + n[r * 3 + 2] * s.normal[2]);
  // The texture matrix takes (s, t, 0, 1); the result is divided by its q.
  const double* t = s.texture.back().m;
  const double q = t[3] * s.texcoord[0] + t[7] * s.texcoord[1] + t[15];
  for (int r = 0; r < 2; ++r)
    v.texcoord[r] = static_cast<float>((t[r] * s.texcoord[0] + t[4 + r] * s.texcoord[1] + t[12 + r]) / q);
  s.vertices.push_back(v);
}

void record_normal3f(GLfloat x, GLfloat y, GLfloat z) {
  float* n = st().normal;
  n[0] = x;
  n[1] = y;
  n[2] = z;
}

void record_texcoord2f(GLfloat s, GLfloat t) {
  st().texcoord[0] = s;
  st().texcoord[1] = t;
}

void record_matrixmode(GLenum mode) { st().matrix_mode = mode; }

void record_pushmatrix() {
  std::vector<mat4>& stack = current_stack();
  stack.push_back(stack.back());
}

void record_popmatrix() {
  std::vector<mat4>& stack = current_stack();
  // OpenGL refuses to pop the last matrix (a stack underflow error) and keeps it.
  if (stack.size() > 1) stack.pop_back();
  if (st().matrix_mode == GL_MODELVIEW) st().normal_matrix_stale = true;
}

void record_loadidentity() {
  current_stack().back() = IDENTITY;
  if (st().matrix_mode == GL_MODELVIEW) st().normal_matrix_stale = true;
}

void record_translatef(GLfloat x, GLfloat y, GLfloat z) {
  mat4 t = IDENTITY;
  t.m[12] = x;
  t.m[13] = y;
  t.m[14] = z;
  multiply_current(t);
}

void record_rotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
  // OpenGL normalises the axis; a zero axis leaves the matrix as it is here.
  const double len = std::sqrt(double(x) * x + double(y) * y + double(z) * z);
  if (!(len > 0)) return;
  const double ux = x / len, uy = y / len, uz = z / len;
  const double a = angle * 3.14159265358979323846 / 180.0;
  const double c = std::cos(a), s = std::sin(a), k = 1 - c;
  mat4 r = IDENTITY;
  r.m[0] = ux * ux * k + c;
  r.m[1] = uy * ux * k + uz * s;
  r.m[2] = ux * uz * k - uy * s;
  r.m[4] = ux * uy * k - uz * s;
  r.m[5] = uy * uy * k + c;
  r.m[6] = uy * uz * k + ux * s;
  r.m[8] = ux * uz * k + uy * s;
  r.m[9] = uy * uz * k - ux * s;
  r.m[10] = uz * uz * k + c;
  multiply_current(r);
}

void record_scalef(GLfloat x, GLfloat y, GLfloat z) {
  mat4 t = IDENTITY;
  t.m[0] = x;
  t.m[5] = y;
  t.m[10] = z;
  multiply_current(t);
}

// The capture stands ready at any time, like a current context: building a model into meshes
// never stops on the context check.
const GLubyte* record_getstring(GLenum) { return reinterpret_cast<const GLubyte*>("capture"); }

GLuint record_genlists(GLsizei range) {
  capture_state& s = st();
  const GLuint first = s.next_list;
  s.next_list += static_cast<GLuint>(range > 0 ? range : 0);
  return range > 0 ? first : 0;
}

void record_newlist(GLuint list, GLenum) {
  capture_state& s = st();
  s.target = &s.lists[list];
  s.target->clear();
}

void record_endlist() {
  st().target = nullptr;
}

void record_deletelists(GLuint list, GLsizei range) {
  for (GLsizei i = 0; i < range; ++i) st().lists.erase(list + static_cast<GLuint>(i));
}

void record_enable(GLenum cap) { set_enabled(cap, true); }
void record_disable(GLenum cap) { set_enabled(cap, false); }
void record_cullface(GLenum mode) { st().cull_face = mode; }
void record_frontface(GLenum mode) { st().front_face = mode; }

void record_blendfunc(GLenum sfactor, GLenum dfactor) {
  st().state.blend_src = sfactor;
  st().state.blend_dst = dfactor;
}

void record_alphafunc(GLenum func, GLclampf ref) {
  st().state.alpha_func = func;
  st().state.alpha_ref = ref;
}

// Depth writes, view and light set-up are no part of a model: taken and ignored.
void record_depthmask(GLboolean) {}
void record_clearcolor(GLclampf, GLclampf, GLclampf, GLclampf) {}
void record_cleardepth(GLclampd) {}
void record_viewport(GLint, GLint, GLsizei, GLsizei) {}
void record_ortho(GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble) {}
void record_perspective(GLdouble, GLdouble, GLdouble, GLdouble) {}
void record_depthfunc(GLenum) {}
void record_color4f(GLfloat, GLfloat, GLfloat, GLfloat) {}
void record_lightmodeli(GLenum, GLint) {}
void record_lightfv(GLenum, GLenum, const GLfloat*) {}
void record_hint(GLenum, GLenum) {}
void record_pointsize(GLfloat) {}

}  // namespace

namespace capture {

const Palvento::gl_calls& recording_calls() {
  static const Palvento::gl_calls calls = {
      .Begin = record_begin,
      .End = record_end,
      .Vertex3f = record_vertex3f,
      .Normal3f = record_normal3f,
      .TexCoord2f = record_texcoord2f,
      .MatrixMode = record_matrixmode,
      .PushMatrix = record_pushmatrix,
      .PopMatrix = record_popmatrix,
      .LoadIdentity = record_loadidentity,
      .Translatef = record_translatef,
      .Rotatef = record_rotatef,
      .Scalef = record_scalef,
      .GenLists = record_genlists,
      .NewList = record_newlist,
      .EndList = record_endlist,
      .DeleteLists = record_deletelists,
      .Enable = record_enable,
      .Disable = record_disable,
      .CullFace = record_cullface,
      .FrontFace = record_frontface,
      .BlendFunc = record_blendfunc,
      .AlphaFunc = record_alphafunc,
      .DepthMask = record_depthmask,
      .ClearColor = record_clearcolor,
      .ClearDepth = record_cleardepth,
      .Viewport = record_viewport,
      .Ortho = record_ortho,
      .Perspective = record_perspective,
      .DepthFunc = record_depthfunc,
      .Color4f = record_color4f,
      .LightModeli = record_lightmodeli,
      .Lightfv = record_lightfv,
      .Hint = record_hint,
      .PointSize = record_pointsize,
      .GetString = record_getstring,
  };
  return calls;
}

void begin() { st() = capture_state{}; }

std::vector<batch> take_list(GLuint name) {
  const auto it = st().lists.find(name);
  if (it == st().lists.end()) return {};
  std::vector<batch> out = std::move(it->second);
  st().lists.erase(it);
  return out;
}

}  // namespace capture
