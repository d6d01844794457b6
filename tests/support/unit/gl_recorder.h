// A recording stand-in for the OpenGL 1.1 and GLU entry points, linked into the unit tests in
// place of libGL: every call is appended, with its arguments, to one global list.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// One recorded call. Scalar arguments are kept in parameter order, widened to double (enums
// and names as their numbers). Pointers to a known number of values are expanded in place:
// glLightfv(GL_LIGHT0, GL_POSITION, p) records {GL_LIGHT0, GL_POSITION, p[0], .., p[3]};
// glCallLists records {n, type, list names...}; glMultMatrixf and glLoadMatrixf their 16
// values. Pixel uploads (glTexImage2D, glTexSubImage2D, gluBuild2DMipmaps) keep their bytes,
// rows padded as the current GL_UNPACK_ALIGNMENT says, in `data`.
struct GlCall {
  std::string name;
  std::vector<double> args;
  std::vector<uint8_t> data;

  // args[i]; a missing argument fails the calling test and reads as NaN.
  double arg(std::size_t i) const;
};

// Every call since the last gl_clear or gl_reset, in call order.
std::vector<GlCall>& gl_calls();

// Forgets the recorded calls; the simulated state (list and texture name counters, enable
// flags, query answers) stays.
void gl_clear();

// Forgets the calls and returns the simulated state to that of a fresh context (whether calls
// are kept stays as set).
void gl_reset();

// What the calls since the last gl_clear or gl_reset amount to, kept whether or not the calls
// themselves are: calls made, vertices given, glBegin..glEnd pairs with no vertex, and whether
// every scalar argument was finite.
struct GlTally {
  std::size_t calls = 0;
  std::size_t vertices = 0;
  std::size_t empty_primitives = 0;
  bool finite = true;
};
GlTally gl_tally();

// Keeping calls (the default) or only tallying them: a fuzz target builds models of millions
// of vertices, which kept calls would turn into gigabytes.
void gl_keep_calls(bool keep);

// The calls with the given name, or with any of the given names, in call order.
std::vector<GlCall> gl_calls_named(std::string_view name);
std::vector<GlCall> gl_calls_among(std::initializer_list<std::string_view> names);
std::size_t gl_count(std::string_view name);

// The names of all recorded calls, in order: handy for checking a sequence at a glance.
std::vector<std::string> gl_call_names();

// True when no recorded scalar argument is infinite or NaN.
bool gl_all_finite();

// The geometry as OpenGL would assemble it: each glBegin..glEnd pair with its vertices, each
// vertex carrying the normal and texture coordinate current when it was given (starting from
// OpenGL's defaults (0, 0, 1) and (0, 0) at the first recorded call). glVertex2*/3* and the
// vector forms are understood.
struct GlVertex {
  double x, y, z;
  double nx, ny, nz;
  double s, t;
};
struct GlPrimitive {
  unsigned mode;  // GL_QUADS, GL_QUAD_STRIP, ...
  std::vector<GlVertex> vertices;
};
std::vector<GlPrimitive> gl_primitives();

// Forgets everything (gl_reset), runs `emit` and returns the primitives it produced.
template <class Emit>
std::vector<GlPrimitive> record_primitives(Emit&& emit) {
  gl_reset();
  emit();
  return gl_primitives();
}

// The faces OpenGL rasterises from a primitive, each with its vertices in winding order:
// triangles and quads as given, quad-strip quads as v0 v1 v3 v2, triangle-strip triangles
// with every second one reversed, fans around v0. Points and lines give no faces.
std::vector<std::vector<GlVertex>> gl_faces(const GlPrimitive& primitive);

// The normal of a face's winding (Newell's method, not normalised): it points to the side
// from which the vertices run counter-clockwise. Zero for a degenerate face.
std::array<double, 3> winding_normal(const std::vector<GlVertex>& face);

// Answers for queries. Values given here are what glGetIntegerv / glGetFloatv /
// glGetDoublev / glGetBooleanv write for `pname` (unset names write zeros of the usual
// count: 4 for viewport and colours, 16 for matrices, otherwise 1).
void gl_answer_query(unsigned pname, std::vector<double> values);

// Whether the stand-in acts as a current context (glGetString answers) or as none (it answers
// null); a current one after start-up and after gl_reset.
void gl_set_context_current(bool current);
bool gl_context_current();

// What the next glRenderMode leaving GL_SELECT returns, and the records it writes into the
// buffer given by glSelectBuffer (as far as that buffer reaches).
void gl_answer_select(int hits, std::vector<uint32_t> records);

}  // namespace testsupport
