// Glyph display lists: each glyph shape filled with the GLU tessellator under its own fill rule,
// drawn as a front face, and when extruded a back face and lit side walls, then its advance.
#include <GL/gl.h>
#include <GL/glu.h>

#include <array>
#include <cmath>
#include <deque>
#include <new>
#include <numbers>
#include <utility>
#include <vector>

#include "font_face.h"

namespace Palvento::platform {

namespace {

using fonts::ContourPoint;
using fonts::GlyphShape;

// Chord error when the caller leaves the choice. The showcase's label is 29 pixels per em in
// an 800 x 600 window and 52 on a 1920 x 1080 screen: 1/128 em keeps every chord within half a
// pixel of its curve there (no facet shows; docs/label-tolerance.png), with about half the
// triangles of 1/1024 em. Larger text should ask for a finer deviation.
constexpr double DEFAULT_DEVIATION = 1.0 / 128;
// Walls meeting at less than this turn are shaded as one rounded wall.
const double SMOOTH_JOINT_COS = std::cos(25.0 * std::numbers::pi / 180);

struct Vec2 {
  double x, y;
};

// What the tessellator hands back for one glyph: triangles only, three corners each.
struct Tessellation {
  std::vector<std::array<double, 3>> points;  // the contours' points, fixed while it runs
  std::deque<std::array<double, 3>> combined; // new points at crossings; a deque never moves them
  std::vector<Vec2> corners;
  bool failed = false;
  bool out_of_memory = false;  // an allocation failed inside a callback
};

// Registering an edge-flag callback makes the tessellator give separate triangles only.
void GLAPIENTRY on_edge_flag(GLboolean, void*) {}
// No exception may leave a callback: it would unwind through the tessellator's C code and end
// the program at once. A failed allocation is noted and raised again once the tessellator is done.
void GLAPIENTRY on_vertex(void* vertex, void* data) {
  auto* v = static_cast<const double*>(vertex);
  auto* t = static_cast<Tessellation*>(data);
  try {
    t->corners.push_back({v[0], v[1]});
  } catch (const std::bad_alloc&) {
    t->out_of_memory = true;
  }
}
void GLAPIENTRY on_combine(const GLdouble coords[3], void*[4], const GLfloat[4], void** out,
                           void* data) {
  auto* t = static_cast<Tessellation*>(data);
  try {
    t->combined.push_back({coords[0], coords[1], coords[2]});
    *out = t->combined.back().data();
  } catch (const std::bad_alloc&) {
    t->out_of_memory = true;
    *out = nullptr;  // the tessellator then reports an error of its own and stops
  }
}
void GLAPIENTRY on_error(GLenum, void* data) { static_cast<Tessellation*>(data)->failed = true; }

GLUtesselator* new_tessellator() {
  GLUtesselator* tess = gluNewTess();
  if (!tess) return nullptr;
  gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<_GLUfuncptr>(on_edge_flag));
  gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(on_vertex));
  gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(on_combine));
  gluTessCallback(tess, GLU_TESS_ERROR_DATA, reinterpret_cast<_GLUfuncptr>(on_error));
  gluTessNormal(tess, 0, 0, 1);
  return tess;
}

// The filled area of the shape as triangles wound counter-clockwise seen from +z.
std::vector<Vec2> fill_triangles(GLUtesselator* tess, const GlyphShape& shape) {
  Tessellation t;
  size_t total = 0;
  for (const auto& c : shape.contours) total += c.size();
  t.points.reserve(total);
  gluTessProperty(tess, GLU_TESS_WINDING_RULE,
                  shape.even_odd ? GLU_TESS_WINDING_ODD : GLU_TESS_WINDING_NONZERO);
  gluTessBeginPolygon(tess, &t);
  for (const auto& contour : shape.contours) {
    gluTessBeginContour(tess);
    for (const auto& p : contour) {
      t.points.push_back({p.x, p.y, 0});
      gluTessVertex(tess, t.points.back().data(), t.points.back().data());
    }
    gluTessEndContour(tess);
  }
  gluTessEndPolygon(tess);
  if (t.out_of_memory) throw std::bad_alloc();
  if (t.failed) return {};
  std::vector<Vec2> triangles;
  triangles.reserve(t.corners.size());
  for (size_t i = 0; i + 2 < t.corners.size(); i += 3) {
    Vec2 a = t.corners[i], b = t.corners[i + 1], c = t.corners[i + 2];
    double turn = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (turn == 0) continue;
    if (turn < 0) std::swap(b, c);
    triangles.insert(triangles.end(), {a, b, c});
  }
  return triangles;
}

// Front face at z_front facing +z; with a back face, the same triangles reversed at z_back.
void emit_faces(const std::vector<Vec2>& triangles, float z_front, float z_back, bool back) {
  glBegin(GL_TRIANGLES);
  glNormal3f(0, 0, 1);
  for (const Vec2& v : triangles) glVertex3f(float(v.x), float(v.y), z_front);
  if (back) {
    glNormal3f(0, 0, -1);
    for (size_t i = 0; i < triangles.size(); i += 3)
      for (size_t k : {i, i + 2, i + 1})
        glVertex3f(float(triangles[k].x), float(triangles[k].y), z_back);
  }
  glEnd();
}

Vec2 unit(double x, double y) {
  double length = std::hypot(x, y);
  return length > 0 ? Vec2{x / length, y / length} : Vec2{0, 0};
}

// The wall normal at a contour point: shared by both walls where the outline runs on smoothly.
Vec2 joint_normal(const ContourPoint& p, Vec2 before, Vec2 after, Vec2 own) {
  bool smooth = p.smooth || before.x * after.x + before.y * after.y > SMOOTH_JOINT_COS;
  if (!smooth) return own;
  Vec2 mean = unit(before.x + after.x, before.y + after.y);
  return mean.x == 0 && mean.y == 0 ? own : mean;
}

// One quad per contour edge between z_front and z_back (z_front above), facing outward.
void emit_walls(const GlyphShape& shape, float z_front, float z_back) {
  glBegin(GL_QUADS);
  std::vector<Vec2> normals;
  for (const auto& contour : shape.contours) {
    size_t n = contour.size();
    normals.resize(n);
    // The fill lies right of each edge, so outward is its left.
    for (size_t i = 0; i < n; ++i) {
      const ContourPoint &p = contour[i], &q = contour[(i + 1) % n];
      normals[i] = unit(-(q.y - p.y), q.x - p.x);
    }
    for (size_t i = 0; i < n; ++i) {
      size_t prev = (i + n - 1) % n, next = (i + 1) % n;
      const ContourPoint &p = contour[i], &q = contour[next];
      Vec2 np = joint_normal(p, normals[prev], normals[i], normals[i]);
      Vec2 nq = joint_normal(q, normals[i], normals[next], normals[i]);
      glNormal3f(float(np.x), float(np.y), 0);
      glVertex3f(float(p.x), float(p.y), z_front);
      glNormal3f(float(nq.x), float(nq.y), 0);
      glVertex3f(float(q.x), float(q.y), z_front);
      glVertex3f(float(q.x), float(q.y), z_back);
      glNormal3f(float(np.x), float(np.y), 0);
      glVertex3f(float(p.x), float(p.y), z_back);
    }
  }
  glEnd();
}

OutlineGlyphMetrics metrics_of(const GlyphShape& shape) {
  OutlineGlyphMetrics m{0, 0, 0, 0, float(shape.advance_x), float(shape.advance_y)};
  bool any = false;
  double left = 0, right = 0, bottom = 0, top = 0;
  for (const auto& contour : shape.contours)
    for (const auto& p : contour) {
      if (!any || p.x < left) left = p.x;
      if (!any || p.x > right) right = p.x;
      if (!any || p.y < bottom) bottom = p.y;
      if (!any || p.y > top) top = p.y;
      any = true;
    }
  if (any) {
    m.black_box_x = float(right - left);
    m.black_box_y = float(top - bottom);
    m.origin_x = float(left);
    m.origin_y = float(top);
  }
  return m;
}

// The glyph's whole list. Tessellation happens before the list opens, so no other list is ever
// open while it is built.
void compile_glyph(GLuint list, GLUtesselator* tess, const GlyphShape& shape, float extrusion) {
  std::vector<Vec2> triangles = fill_triangles(tess, shape);
  // The solid spans z = 0 .. -extrusion; its upper face is the one that faces +z.
  float z_front = extrusion > 0 ? 0.0f : -extrusion;
  float z_back = extrusion > 0 ? -extrusion : 0.0f;
  bool solid = extrusion != 0;
  glNewList(list, GL_COMPILE);
  if (!triangles.empty()) emit_faces(triangles, z_front, z_back, solid);
  if (solid) emit_walls(shape, z_front, z_back);
  glTranslatef(float(shape.advance_x), float(shape.advance_y), 0);
  glEndList();
}

}  // namespace

bool use_font_outlines(LONGWORD dc, LONGWORD first, LONGWORD count, LONGWORD list_base,
                       float deviation, float extrusion, OutlineGlyphMetrics* metrics) {
  const fonts::OutlineFont* font = fonts::font_of(dc);
  if (!font || !metrics || list_base == 0 || !std::isfinite(extrusion)) return false;
  if (first > 255 || count > 256 - first || list_base > 0xFFFFFFFFu - count) return false;
  GLint open_list = 0;
  glGetIntegerv(GL_LIST_INDEX, &open_list);
  if (open_list != 0) return false;
  GLUtesselator* tess = new_tessellator();
  if (!tess) return false;
  double tolerance = deviation > 0 && std::isfinite(deviation) ? deviation : DEFAULT_DEVIATION;
  for (LONGWORD i = 0; i < count; ++i) {
    GlyphShape shape = fonts::glyph_shape(*font, static_cast<uint8_t>(first + i), tolerance);
    compile_glyph(list_base + i, tess, shape, extrusion);
    metrics[i] = metrics_of(shape);
  }
  gluDeleteTess(tess);
  return true;
}

}  // namespace Palvento::platform
