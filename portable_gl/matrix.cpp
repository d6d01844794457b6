// The three matrix stacks (model-view, projection, texture), their GL 1.1 operations, and the
// GLU utilities that only do matrix work. Matrices are single precision, as the desktop driver
// keeps them, so transformed vertices land on the same pixels.
#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

#include "context.h"

namespace pgl {

// Matrices are 16 floats in column-major order: element (row, col) sits at index col * 4 + row, so
// indices 12 to 14 hold the translation.
mat4 identity() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

// Returns a * b, where each result element is the dot product of row `row` of a with column `col`
// of b. multiply_top passes the current matrix as a, so the new matrix b acts on vertices first.
mat4 multiply(const mat4& a, const mat4& b) {
  mat4 r{};
  for (int col = 0; col < 4; ++col)
    for (int row = 0; row < 4; ++row) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += a[k * 4 + row] * b[col * 4 + k];
      r[col * 4 + row] = sum;
    }
  return r;
}

// Returns m * v with v as a column vector. Each output row sums the four columns of m, each
// weighted by one component of v.
vec4 transform(const mat4& m, const vec4& v) {
  vec4 r{};
  for (int row = 0; row < 4; ++row)
    r[row] = m[row] * v[0] + m[4 + row] * v[1] + m[8 + row] * v[2] + m[12 + row] * v[3];
  return r;
}

// Builds the adjugate, whose first column (inv[0], inv[4], inv[8], inv[12]) gives the determinant
// by expanding along the first row. It returns false only when the determinant is exactly zero,
// and in that case `out` is left untouched. A nearly singular matrix still passes, with large
// entries.
bool invert(const mat4& m, mat4& out) {
  // Cofactor expansion in double, then single precision.
  double inv[16], a[16];
  for (int i = 0; i < 16; ++i) a[i] = m[i];
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  const double det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  if (det == 0) return false;
  for (int i = 0; i < 16; ++i) out[i] = static_cast<float>(inv[i] / det);
  return true;
}

// Any mode other than GL_PROJECTION or GL_TEXTURE selects the model-view stack. glMatrixMode lets
// only the three valid modes reach this.
std::vector<mat4>& context::stack(GLenum mode) {
  if (mode == GL_PROJECTION) return projection;
  if (mode == GL_TEXTURE) return texture;
  return modelview;
}

namespace {

// The limits count whole entries, including the base matrix that glPopMatrix never removes. The
// fallback matches `stack`.
size_t depth_limit(GLenum mode) {
  if (mode == GL_PROJECTION) return PROJECTION_DEPTH;
  if (mode == GL_TEXTURE) return TEXTURE_DEPTH;
  return MODELVIEW_DEPTH;
}

// Post-multiplies the matrix from current->top() in place. For example, after glTranslatef then
// glRotatef, the rotation reaches vertices before the translation does.
void multiply_top(const mat4& m) {
  mat4& t = current->top();
  t = multiply(t, m);
}

// A zero-length axis leaves the matrix unchanged and raises no error. The axis is normalized so
// the rotation does not also scale.
void rotate(float angle, float x, float y, float z) {
  const float length = std::sqrt(x * x + y * y + z * z);
  if (length == 0) return;
  x /= length;
  y /= length;
  z /= length;
  // The angle is in degrees. Example: 90 about (0,0,1) gives c = 0 and s = 1, so m[0] = 0, m[1] =
  // 1, m[4] = -1, m[5] = 0, and (1,0,0) maps to (0,1,0).
  const float radians = static_cast<float>(angle * M_PI / 180.0);
  const float s = std::sin(radians), c = std::cos(radians), one_c = 1 - c;
  mat4 m = identity();
  m[0] = x * x * one_c + c;
  m[4] = x * y * one_c - z * s;
  m[8] = x * z * one_c + y * s;
  m[1] = y * x * one_c + z * s;
  m[5] = y * y * one_c + c;
  m[9] = y * z * one_c - x * s;
  m[2] = x * z * one_c - y * s;
  m[6] = y * z * one_c + x * s;
  m[10] = z * z * one_c + c;
  multiply_top(m);
}

// This equals post-multiplying by a translation matrix, without building one: column 3 gains x, y
// and z times columns 0 to 2, for all four rows. Example: identity then (2,3,4) gives m[12..14] =
// 2, 3, 4, with m[15] still 1.
void translate(float x, float y, float z) {
  mat4& m = current->top();
  for (int row = 0; row < 4; ++row) m[12 + row] += m[row] * x + m[4 + row] * y + m[8 + row] * z;
}

// This equals post-multiplying by diag(x, y, z, 1): each of the first three columns is scaled, and
// the translation column is left alone.
void scale(float x, float y, float z) {
  mat4& m = current->top();
  for (int row = 0; row < 4; ++row) {
    m[row] *= x;
    m[4 + row] *= y;
    m[8 + row] *= z;
  }
}

// A true result tells the caller to stop. With no current context it stops quietly; between begin
// and end it also sets GL_INVALID_OPERATION.
bool refuse_in_begin() {
  if (!current) return true;
  if (current->inside_begin) {
    set_error(GL_INVALID_OPERATION);
    return true;
  }
  return false;
}

}  // namespace

// Replays a recorded matrix command. Mode, push and pop go back through the public entry points,
// which apply refuse_in_begin. Rotate, translate and scale call the internal helpers directly, so
// no begin check runs on replay. The mode travels in `index`, and unknown kinds are ignored.
void run_matrix_command(const list_command& command) {
  const auto& v = command.values;
  switch (command.kind) {
    case list_command::MATRIX_MODE: glMatrixMode(static_cast<GLenum>(command.index)); break;
    case list_command::PUSH_MATRIX: glPushMatrix(); break;
    case list_command::POP_MATRIX: glPopMatrix(); break;
    case list_command::ROTATE: rotate(v[0], v[1], v[2], v[3]); break;
    case list_command::TRANSLATE: translate(v[0], v[1], v[2]); break;
    case list_command::SCALE: scale(v[0], v[1], v[2]); break;
    default: break;
  }
}

}  // namespace pgl

using namespace pgl;

extern "C" {

void GLAPIENTRY glMatrixMode(GLenum mode) {
  PGL_RECORD_VALUES(list_command::MATRIX_MODE, {}, static_cast<int32_t>(mode));
  if (refuse_in_begin()) return;
  // On an invalid enum the mode is unchanged.
  if (mode != GL_MODELVIEW && mode != GL_PROJECTION && mode != GL_TEXTURE) return set_error(GL_INVALID_ENUM);
  current->s.matrix_mode = mode;
}

void GLAPIENTRY glPushMatrix(void) {
  PGL_RECORD_VALUES(list_command::PUSH_MATRIX);
  if (refuse_in_begin()) return;
  auto& st = current->stack(current->s.matrix_mode);
  // A full stack is left as it is. Otherwise the top is duplicated, so the new top starts equal to
  // the one below it.
  if (st.size() >= depth_limit(current->s.matrix_mode)) return set_error(GL_STACK_OVERFLOW);
  st.push_back(st.back());
}

void GLAPIENTRY glPopMatrix(void) {
  PGL_RECORD_VALUES(list_command::POP_MATRIX);
  if (refuse_in_begin()) return;
  auto& st = current->stack(current->s.matrix_mode);
  // The base matrix is never popped; a one-entry stack reports underflow instead.
  if (st.size() <= 1) return set_error(GL_STACK_UNDERFLOW);
  st.pop_back();
}

void GLAPIENTRY glLoadIdentity(void) {
  PGL_RECORD(glLoadIdentity());
  if (refuse_in_begin()) return;
  current->top() = identity();
}

void GLAPIENTRY glLoadMatrixf(const GLfloat* m) {
  // The values are copied into a mat4 before recording, so the recorded statement and the
  // immediate one both read v rather than the caller's array.
  mat4 v;
  for (int i = 0; i < 16; ++i) v[i] = m[i];
  PGL_RECORD(current->top() = v);
  if (refuse_in_begin()) return;
  current->top() = v;
}

void GLAPIENTRY glLoadMatrixd(const GLdouble* m) {
  GLfloat f[16];
  // The values are narrowed to float and go through glLoadMatrixf, so recording and the begin
  // check happen once, there.
  for (int i = 0; i < 16; ++i) f[i] = static_cast<GLfloat>(m[i]);
  glLoadMatrixf(f);
}

void GLAPIENTRY glMultMatrixf(const GLfloat* m) {
  mat4 v;
  for (int i = 0; i < 16; ++i) v[i] = m[i];
  PGL_RECORD(multiply_top(v));
  if (refuse_in_begin()) return;
  multiply_top(v);
}

void GLAPIENTRY glMultMatrixd(const GLdouble* m) {
  GLfloat f[16];
  for (int i = 0; i < 16; ++i) f[i] = static_cast<GLfloat>(m[i]);
  glMultMatrixf(f);
}

void GLAPIENTRY glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
  PGL_RECORD_VALUES(list_command::ROTATE, {angle, x, y, z});
  if (refuse_in_begin()) return;
  rotate(angle, x, y, z);
}
void GLAPIENTRY glRotated(GLdouble angle, GLdouble x, GLdouble y, GLdouble z) {
  glRotatef(static_cast<GLfloat>(angle), static_cast<GLfloat>(x), static_cast<GLfloat>(y), static_cast<GLfloat>(z));
}

void GLAPIENTRY glTranslatef(GLfloat x, GLfloat y, GLfloat z) {
  PGL_RECORD_VALUES(list_command::TRANSLATE, {x, y, z});
  if (refuse_in_begin()) return;
  translate(x, y, z);
}
void GLAPIENTRY glTranslated(GLdouble x, GLdouble y, GLdouble z) {
  glTranslatef(static_cast<GLfloat>(x), static_cast<GLfloat>(y), static_cast<GLfloat>(z));
}

void GLAPIENTRY glScalef(GLfloat x, GLfloat y, GLfloat z) {
  PGL_RECORD_VALUES(list_command::SCALE, {x, y, z});
  if (refuse_in_begin()) return;
  scale(x, y, z);
}
void GLAPIENTRY glScaled(GLdouble x, GLdouble y, GLdouble z) {
  glScalef(static_cast<GLfloat>(x), static_cast<GLfloat>(y), static_cast<GLfloat>(z));
}

void GLAPIENTRY glOrtho(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) {
  // Equal bounds on any axis would divide by zero, so they raise GL_INVALID_VALUE and the matrix
  // is unchanged.
  if (l == r || b == t || n == f) {
    if (current) set_error(GL_INVALID_VALUE);
    return;
  }
  // Example: l = 0, r = 640 gives m[0] = 2/640 and m[12] = -1, so x = 0 maps to -1 and x = 640
  // maps to 1. The product goes through glMultMatrixf, which records it and checks begin.
  mat4 m = identity();
  m[0] = static_cast<float>(2 / (r - l));
  m[5] = static_cast<float>(2 / (t - b));
  m[10] = static_cast<float>(-2 / (f - n));
  m[12] = static_cast<float>(-(r + l) / (r - l));
  m[13] = static_cast<float>(-(t + b) / (t - b));
  m[14] = static_cast<float>(-(f + n) / (f - n));
  glMultMatrixf(m.data());
}

void GLAPIENTRY glFrustum(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) {
  // Near and far must both be positive, because the perspective divide needs a positive w in front
  // of the eye.
  if (n <= 0 || f <= 0 || l == r || b == t || n == f) {
    if (current) set_error(GL_INVALID_VALUE);
    return;
  }
  // m[11] = -1 copies -z_eye into w. Example: n = 1, f = 10 gives m[10] = -11/9 and m[14] = -20/9,
  // so z_eye = -1 yields clip z = -1 and w = 1, which is depth -1 on the near plane.
  mat4 m{};
  m[0] = static_cast<float>(2 * n / (r - l));
  m[5] = static_cast<float>(2 * n / (t - b));
  m[8] = static_cast<float>((r + l) / (r - l));
  m[9] = static_cast<float>((t + b) / (t - b));
  m[10] = static_cast<float>(-(f + n) / (f - n));
  m[11] = -1;
  m[14] = static_cast<float>(-2 * f * n / (f - n));
  glMultMatrixf(m.data());
}

void GLAPIENTRY glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
  PGL_RECORD(glViewport(x, y, width, height));
  if (refuse_in_begin()) return;
  // Negative sizes raise an error. Sizes above es_viewport_limit are clamped, and the clamped size
  // is stored, so raster_position maps into the viewport ES was actually given.
  if (width < 0 || height < 0) return set_error(GL_INVALID_VALUE);
  const GLint limit = current->es_viewport_limit;
  current->s.viewport = {x, y, std::min(width, limit), std::min(height, limit)};
  current->es.Viewport(x, y, current->s.viewport[2], current->s.viewport[3]);
}

void GLAPIENTRY glDepthRange(GLclampd n, GLclampd f) {
  PGL_RECORD(glDepthRange(n, f));
  if (refuse_in_begin()) return;
  // Both ends are clamped to [0, 1] and kept in double. ES receives them narrowed to float.
  current->s.depth_near = std::clamp(n, 0.0, 1.0);
  current->s.depth_far = std::clamp(f, 0.0, 1.0);
  current->es.DepthRangef(static_cast<float>(current->s.depth_near), static_cast<float>(current->s.depth_far));
}

// GLU's matrix utilities.

void GLAPIENTRY gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar) {
  // fovy is in degrees; `half` is half of it in radians. Zero depth, sine or aspect returns with
  // no change and no error.
  const double half = fovy / 2 * M_PI / 180;
  const double depth = zFar - zNear;
  const double sine = std::sin(half);
  if (depth == 0 || sine == 0 || aspect == 0) return;
  const double cotangent = std::cos(half) / sine;
  GLdouble m[16] = {0};
  // Example: fovy = 90 gives cotangent = 1, so an aspect of 2 sets m[0] = 0.5 and m[5] = 1.
  m[0] = cotangent / aspect;
  m[5] = cotangent;
  m[10] = -(zFar + zNear) / depth;
  m[11] = -1;
  m[14] = -2 * zNear * zFar / depth;
  glMultMatrixd(m);
}

void GLAPIENTRY gluOrtho2D(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top) {
  // The depth range is fixed at -1 to 1, as glOrtho requires for 2D.
  glOrtho(left, right, bottom, top, -1, 1);
}

void GLAPIENTRY gluLookAt(GLdouble ex, GLdouble ey, GLdouble ez, GLdouble cx, GLdouble cy, GLdouble cz, GLdouble ux,
                          GLdouble uy, GLdouble uz) {
  // f is the forward direction. side = f × up and u = side × f. Up is not normalized first,
  // because side is normalized afterwards. If up is parallel to f, side stays zero and so does the
  // first row.
  float f[3] = {static_cast<float>(cx - ex), static_cast<float>(cy - ey), static_cast<float>(cz - ez)};
  float up[3] = {static_cast<float>(ux), static_cast<float>(uy), static_cast<float>(uz)};
  auto normalize = [](float* v) {
    const float l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (l == 0) return;
    for (int i = 0; i < 3; ++i) v[i] /= l;
  };
  auto cross = [](const float* a, const float* b, float* out) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
  };
  normalize(f);
  float side[3], u[3];
  cross(f, up, side);
  normalize(side);
  cross(side, f, u);
  // Listed column by column, the rows are side, u and -f, which rotates the eye's axes onto x, y
  // and -z. Example: eye (0,0,5) looking at the origin with up (0,1,0) gives the identity, then a
  // translation of (0,0,-5).
  GLfloat m[16] = {side[0], u[0], -f[0], 0, side[1], u[1], -f[1], 0, side[2], u[2], -f[2], 0, 0, 0, 0, 1};
  glMultMatrixf(m);
  glTranslated(-ex, -ey, -ez);
}

void GLAPIENTRY gluPickMatrix(GLdouble x, GLdouble y, GLdouble width, GLdouble height, GLint viewport[4]) {
  // A non-positive region size returns without change.
  if (width <= 0 || height <= 0) return;
  // The translation moves the pick centre to the origin, and the scale makes the region fill clip
  // space. Example: viewport (0,0,100,100), x = y = 50, width = 10 gives translate 0 and scale 10.
  glTranslatef(static_cast<GLfloat>((viewport[2] - 2 * (x - viewport[0])) / width),
               static_cast<GLfloat>((viewport[3] - 2 * (y - viewport[1])) / height), 0);
  glScalef(static_cast<GLfloat>(viewport[2] / width), static_cast<GLfloat>(viewport[3] / height), 1);
}

namespace {
// The double-precision counterpart of `transform`, for GLU's caller-supplied double matrices.
void multiply_d(const GLdouble* m, const double* in, double* out) {
  for (int row = 0; row < 4; ++row)
    out[row] = m[row] * in[0] + m[4 + row] * in[1] + m[8 + row] * in[2] + m[12 + row] * in[3];
}
}  // namespace

// Object to eye to clip space, then a perspective divide. Normalized coordinates in [-1, 1] map to
// [0, 1] and then onto the viewport. wz stays in [0, 1] without the depth range. It fails only
// when w is exactly 0.
GLint GLAPIENTRY gluProject(GLdouble ox, GLdouble oy, GLdouble oz, const GLdouble model[16], const GLdouble proj[16],
                            const GLint view[4], GLdouble* wx, GLdouble* wy, GLdouble* wz) {
  double in[4] = {ox, oy, oz, 1}, eye[4], clip[4];
  multiply_d(model, in, eye);
  multiply_d(proj, eye, clip);
  if (clip[3] == 0) return GL_FALSE;
  for (int i = 0; i < 3; ++i) clip[i] = clip[i] / clip[3] * 0.5 + 0.5;
  *wx = clip[0] * view[2] + view[0];
  *wy = clip[1] * view[3] + view[1];
  *wz = clip[2];
  return GL_TRUE;
}

GLint GLAPIENTRY gluUnProject(GLdouble wx, GLdouble wy, GLdouble wz, const GLdouble model[16], const GLdouble proj[16],
                              const GLint view[4], GLdouble* ox, GLdouble* oy, GLdouble* oz) {
  mat4 m, p, inverse;
  for (int i = 0; i < 16; ++i) {
    m[i] = static_cast<float>(model[i]);
    p[i] = static_cast<float>(proj[i]);
  }
  // Invert in double for the accuracy GLU gives.
  double a[16], pm[16];
  // pm = proj * model, summed in double, then narrowed to float because `invert` takes a mat4.
  for (int col = 0; col < 4; ++col)
    for (int row = 0; row < 4; ++row) {
      double sum = 0;
      for (int k = 0; k < 4; ++k) sum += proj[k * 4 + row] * model[col * 4 + k];
      pm[col * 4 + row] = sum;
    }
  mat4 pmf;
  for (int i = 0; i < 16; ++i) pmf[i] = static_cast<float>(pm[i]);
  (void)m;
  (void)p;
  if (!invert(pmf, inverse)) return GL_FALSE;
  for (int i = 0; i < 16; ++i) a[i] = inverse[i];
  // This reverses gluProject's mapping. Example: wx = 320 with view[2] = 640 gives x = 0, and wz =
  // 0.5 gives z = 0.
  double in[4] = {(wx - view[0]) / view[2] * 2 - 1, (wy - view[1]) / view[3] * 2 - 1, wz * 2 - 1, 1}, out[4];
  multiply_d(a, in, out);
  // The homogeneous divide needs a non-zero w; an exact zero reports failure, and the outputs are
  // left unwritten.
  if (out[3] == 0) return GL_FALSE;
  *ox = out[0] / out[3];
  *oy = out[1] / out[3];
  *oz = out[2] / out[3];
  return GL_TRUE;
}

}  // extern "C"
