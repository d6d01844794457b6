// Immediate mode: glBegin/glEnd with the current colour, normal and texture coordinate, every
// primitive type broken into triangles, lines or points the way the desktop rasteriser breaks
// them, and drawn at once, recorded into the display list being compiled, or selected.
#include <GL/gl.h>

#include "context.h"

namespace pgl {

namespace {

bool valid_primitive(GLenum p) {
  switch (p) {
    case GL_POINTS: case GL_LINES: case GL_LINE_STRIP: case GL_LINE_LOOP: case GL_TRIANGLES:
    case GL_TRIANGLE_STRIP: case GL_TRIANGLE_FAN: case GL_QUADS: case GL_QUAD_STRIP: case GL_POLYGON:
      return true;
    default:
      return false;
  }
}

void tri(std::vector<vertex>& out, const std::vector<vertex>& in, size_t a, size_t b, size_t c) {
  out.push_back(in[a]);
  out.push_back(in[b]);
  out.push_back(in[c]);
}

// The vertex a primitive's value comes from when compiling: set in the list so far, or not known.
void compile_values(display_list& list, vertex& v) {
  if (list.known & HAS_COLOR) v.color = list.known_color;
  if (list.known & HAS_NORMAL) v.normal = list.known_normal;
  if (list.known & HAS_TEXCOORD) v.texcoord = list.known_texcoord;
}

}  // namespace

GLenum decompose(GLenum p, const std::vector<vertex>& in, std::vector<vertex>& out) {
  const size_t n = in.size();
  switch (p) {
    case GL_POINTS:
      out.insert(out.end(), in.begin(), in.end());
      return GL_POINTS;
    case GL_LINES:
      out.insert(out.end(), in.begin(), in.begin() + static_cast<long>(n - n % 2));
      return GL_LINES;
    case GL_LINE_STRIP:
    case GL_LINE_LOOP:
      for (size_t i = 0; i + 1 < n; ++i) {
        out.push_back(in[i]);
        out.push_back(in[i + 1]);
      }
      if (p == GL_LINE_LOOP && n >= 2) {
        out.push_back(in[n - 1]);
        out.push_back(in[0]);
      }
      return GL_LINES;
    case GL_TRIANGLES:
      out.insert(out.end(), in.begin(), in.begin() + static_cast<long>(n - n % 3));
      return GL_TRIANGLES;
    case GL_TRIANGLE_STRIP:
      for (size_t i = 0; i + 2 < n; ++i) {
        if (i % 2 == 0) tri(out, in, i, i + 1, i + 2);
        else tri(out, in, i + 1, i, i + 2);
      }
      return GL_TRIANGLES;
    case GL_TRIANGLE_FAN:
      for (size_t i = 1; i + 1 < n; ++i) tri(out, in, 0, i, i + 1);
      return GL_TRIANGLES;
    case GL_QUADS:
      // Each quad as (0,1,3) and (1,2,3): the split and the provoking vertex of the desktop driver.
      for (size_t i = 0; i + 3 < n; i += 4) {
        tri(out, in, i, i + 1, i + 3);
        tri(out, in, i + 1, i + 2, i + 3);
      }
      return GL_TRIANGLES;
    case GL_QUAD_STRIP:
      for (size_t i = 0; i + 3 < n; i += 2) {
        tri(out, in, i + 2, i, i + 3);
        tri(out, in, i, i + 1, i + 3);
      }
      return GL_TRIANGLES;
    case GL_POLYGON:
      // A fan whose triangles end on the first vertex: flat shading takes a polygon's first.
      for (size_t i = 1; i + 1 < n; ++i) tri(out, in, i, i + 1, 0);
      return GL_TRIANGLES;
    default:
      return GL_TRIANGLES;
  }
}

// Appends triangles, lines or points whose vertices all carry `attributes` to the list being
// compiled, merging them with the list's previous draw when nothing came between and their
// attributes agree.
void compile_geometry(context& c, GLenum mode, const std::vector<vertex>& vertices, uint8_t attributes) {
  if (vertices.empty()) return;
  display_list& list = *c.compiling;
  const bool can_merge = !list.commands.empty() && list.commands.back().kind == list_command::DRAW &&
                         list.batches[list.commands.back().index].mode == mode &&
                         list.batches[list.commands.back().index].attributes == attributes;
  if (!can_merge) {
    batch b;
    b.mode = mode;
    b.attributes = attributes;
    list.batches.push_back(b);
    list.batch_offset.push_back(static_cast<GLint>(list.vertices.size() * sizeof(float)));
    list_command command;
    command.kind = list_command::DRAW;
    command.index = static_cast<int32_t>(list.batches.size() - 1);
    list.commands.push_back(command);
  }
  batch& b = list.batches.back();
  for (const vertex& v : vertices) {
    list.vertices.insert(list.vertices.end(), {v.position[0], v.position[1], v.position[2]});
    if (attributes & HAS_NORMAL) list.vertices.insert(list.vertices.end(), v.normal.begin(), v.normal.end());
    if (attributes & HAS_COLOR) list.vertices.insert(list.vertices.end(), v.color.begin(), v.color.end());
    if (attributes & HAS_TEXCOORD) list.vertices.insert(list.vertices.end(), {v.texcoord[0], v.texcoord[1]});
  }
  b.count += static_cast<GLsizei>(vertices.size());
}

// Draws or selects a primitive recorded with some of its values still to come from the current
// ones (those missing from `known` at each vertex), filled in when the list runs.
void run_primitive(GLenum primitive, std::vector<vertex> vertices, const std::vector<uint8_t>& known) {
  context* c = current;
  if (!c) return;
  for (size_t i = 0; i < vertices.size(); ++i) {
    if (!(known[i] & HAS_NORMAL)) vertices[i].normal = c->s.normal;
    if (!(known[i] & HAS_COLOR)) vertices[i].color = c->s.color;
    if (!(known[i] & HAS_TEXCOORD)) vertices[i].texcoord = c->s.texcoord;
  }
  std::vector<vertex> out;
  const GLenum mode = decompose(primitive, vertices, out);
  if (c->render_mode != GL_RENDER) select_primitives(*c, mode, out.data(), out.size());
  else draw_vertices(*c, mode, out.data(), out.size());
}

// A primitive of the list being compiled: merged into the list's buffer when every vertex has the
// same values fixed; else (a colour, normal or texture coordinate first set after its first
// vertex) kept as a command that takes the rest from the current values when it runs.
void compile_primitive(context& c, GLenum mode, const std::vector<vertex>& out) {
  uint8_t all = c.begun_known.empty() ? 0 : 0xFF, any = 0;
  for (uint8_t k : c.begun_known) {
    all &= k;
    any |= k;
  }
  if (all == any) return compile_geometry(c, mode, out, all);
  record([primitive = c.primitive, vertices = c.begun, known = c.begun_known] {
    run_primitive(primitive, vertices, known);
  });
}

}  // namespace pgl

using namespace pgl;

namespace {

void add_vertex(float x, float y, float z, float w) {
  context* c = current;
  if (!c) return;
  if (!c->inside_begin) return;  // outside glBegin/glEnd a vertex has no effect
  vertex v{{x, y, z, w}, c->s.normal, c->s.color, c->s.texcoord};
  if (compiling_now()) {
    compile_values(*c->compiling, v);
    c->begun_known.push_back(c->compiling->known);
  }
  c->begun.push_back(v);
}

void set_color(float r, float g, float b, float a) {
  context* c = current;
  if (!c) return;
  if (compiling_now()) {
    display_list& list = *c->compiling;
    list.known |= HAS_COLOR;
    list.known_color = {r, g, b, a};
    if (!c->inside_begin && record([=] { set_color(r, g, b, a); })) return;
    if (c->compiling_mode == GL_COMPILE) return;
  }
  c->s.color = {r, g, b, a};
  if (c->s.color_material) track_color_material(*c);
}

void set_normal(float x, float y, float z) {
  context* c = current;
  if (!c) return;
  if (compiling_now()) {
    display_list& list = *c->compiling;
    list.known |= HAS_NORMAL;
    list.known_normal = {x, y, z};
    if (!c->inside_begin && record([=] { set_normal(x, y, z); })) return;
    if (c->compiling_mode == GL_COMPILE) return;
  }
  c->s.normal = {x, y, z};
}

void set_texcoord(float s, float t) {
  context* c = current;
  if (!c) return;
  if (compiling_now()) {
    display_list& list = *c->compiling;
    list.known |= HAS_TEXCOORD;
    list.known_texcoord = {s, t, 0, 1};
    if (!c->inside_begin && record([=] { set_texcoord(s, t); })) return;
    if (c->compiling_mode == GL_COMPILE) return;
  }
  c->s.texcoord = {s, t, 0, 1};
}

float ub(GLubyte v) { return v / 255.0f; }

}  // namespace

namespace pgl {
void set_current_color(float r, float g, float b, float a) { set_color(r, g, b, a); }
void set_current_normal(float x, float y, float z) { set_normal(x, y, z); }
void set_current_texcoord(float s, float t) { set_texcoord(s, t); }
}  // namespace pgl

extern "C" {

void GLAPIENTRY glBegin(GLenum mode) {
  context* c = current;
  if (!c) return;
  if (c->inside_begin) return set_error(GL_INVALID_OPERATION);
  if (!valid_primitive(mode)) return set_error(GL_INVALID_ENUM);
  c->inside_begin = true;
  c->primitive = mode;
  c->begun.clear();
  c->begun_known.clear();
}

void GLAPIENTRY glEnd(void) {
  context* c = current;
  if (!c) return;
  if (!c->inside_begin) return set_error(GL_INVALID_OPERATION);
  c->inside_begin = false;
  std::vector<vertex>& out = c->decomposed;  // its room stays from one primitive to the next
  out.clear();
  out.reserve(c->begun.size() * 2);
  const GLenum mode = decompose(c->primitive, c->begun, out);
  if (compiling_now()) {
    compile_primitive(*c, mode, out);
    if (c->compiling_mode == GL_COMPILE) return;
    // Compiled and executed: what runs now uses the current values, as the list would.
  }
  if (c->render_mode != GL_RENDER) select_primitives(*c, mode, out.data(), out.size());
  else draw_vertices(*c, mode, out.data(), out.size());
}

void GLAPIENTRY glVertex2f(GLfloat x, GLfloat y) { add_vertex(x, y, 0, 1); }
void GLAPIENTRY glVertex2d(GLdouble x, GLdouble y) { add_vertex(float(x), float(y), 0, 1); }
void GLAPIENTRY glVertex2i(GLint x, GLint y) { add_vertex(float(x), float(y), 0, 1); }
void GLAPIENTRY glVertex3f(GLfloat x, GLfloat y, GLfloat z) { add_vertex(x, y, z, 1); }
void GLAPIENTRY glVertex3d(GLdouble x, GLdouble y, GLdouble z) { add_vertex(float(x), float(y), float(z), 1); }
void GLAPIENTRY glVertex3i(GLint x, GLint y, GLint z) { add_vertex(float(x), float(y), float(z), 1); }
void GLAPIENTRY glVertex3fv(const GLfloat* v) { add_vertex(v[0], v[1], v[2], 1); }
void GLAPIENTRY glVertex3dv(const GLdouble* v) { add_vertex(float(v[0]), float(v[1]), float(v[2]), 1); }
void GLAPIENTRY glVertex2fv(const GLfloat* v) { add_vertex(v[0], v[1], 0, 1); }

void GLAPIENTRY glColor3f(GLfloat r, GLfloat g, GLfloat b) { set_color(r, g, b, 1); }
void GLAPIENTRY glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) { set_color(r, g, b, a); }
void GLAPIENTRY glColor3d(GLdouble r, GLdouble g, GLdouble b) { set_color(float(r), float(g), float(b), 1); }
void GLAPIENTRY glColor4d(GLdouble r, GLdouble g, GLdouble b, GLdouble a) {
  set_color(float(r), float(g), float(b), float(a));
}
void GLAPIENTRY glColor3fv(const GLfloat* v) { set_color(v[0], v[1], v[2], 1); }
void GLAPIENTRY glColor4fv(const GLfloat* v) { set_color(v[0], v[1], v[2], v[3]); }
void GLAPIENTRY glColor3ub(GLubyte r, GLubyte g, GLubyte b) { set_color(ub(r), ub(g), ub(b), 1); }
void GLAPIENTRY glColor4ub(GLubyte r, GLubyte g, GLubyte b, GLubyte a) { set_color(ub(r), ub(g), ub(b), ub(a)); }

void GLAPIENTRY glNormal3f(GLfloat x, GLfloat y, GLfloat z) { set_normal(x, y, z); }
void GLAPIENTRY glNormal3d(GLdouble x, GLdouble y, GLdouble z) { set_normal(float(x), float(y), float(z)); }
void GLAPIENTRY glNormal3fv(const GLfloat* v) { set_normal(v[0], v[1], v[2]); }
void GLAPIENTRY glNormal3dv(const GLdouble* v) { set_normal(float(v[0]), float(v[1]), float(v[2])); }

void GLAPIENTRY glTexCoord2f(GLfloat s, GLfloat t) { set_texcoord(s, t); }
void GLAPIENTRY glTexCoord2d(GLdouble s, GLdouble t) { set_texcoord(float(s), float(t)); }
void GLAPIENTRY glTexCoord2i(GLint s, GLint t) { set_texcoord(float(s), float(t)); }
void GLAPIENTRY glTexCoord2fv(const GLfloat* v) { set_texcoord(v[0], v[1]); }

void GLAPIENTRY glRectf(GLfloat x1, GLfloat y1, GLfloat x2, GLfloat y2) {
  glBegin(GL_POLYGON);
  glVertex2f(x1, y1);
  glVertex2f(x2, y1);
  glVertex2f(x2, y2);
  glVertex2f(x1, y2);
  glEnd();
}

}  // extern "C"
