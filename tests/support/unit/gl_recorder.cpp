// The recording OpenGL / GLU stand-in: definitions of the entry points (C linkage, the
// signatures of the system headers) and the helpers that read the recording.
#include "support/unit/gl_recorder.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <set>
#include <utility>

// Opaque in the GLU header; the stand-in only needs something to point at.
struct GLUtesselator {
  // gluNewTess hands out the address of one function-local static of this type, so every
  // tessellator handle the code under test receives is the same pointer.
  int unused;
};
// Likewise gluNewQuadric returns one static instance, and gluDeleteQuadric only records the call
// and frees nothing.
struct GLUquadric {
  int unused;
};

namespace testsupport {

namespace {

struct SimulatedState {
  // Grows only while keep is true, and gl_clear empties it.
  std::vector<GlCall> calls;
  bool keep = true;      // false: calls are only tallied
  GlCall scratch;        // the call being made while not keeping
  GlTally tally;
  // Set by glBegin and cleared by glEnd inside tally. Together with primitive_vertices, it decides
  // whether a glEnd closes an empty primitive.
  bool in_primitive = false;
  std::size_t primitive_vertices = 0;
  // The next name glGenLists hands out. It starts at 1 because glGenLists returns 0 for a range of
  // zero or less, and glIsList treats every nonzero name below this counter as allocated.
  GLuint next_list = 1;
  // The texture counterpart of next_list: glGenTextures hands names out from here, and glIsTexture
  // compares against it.
  GLuint next_texture = 1;
  // Kept for glIsEnabled. Repeated glEnable calls collapse into one entry, so a single glDisable
  // clears a capability however often it was enabled.
  std::set<GLenum> enabled;
  // Matches OpenGL's initial GL_UNPACK_ALIGNMENT of 4. glPixelStorei updates it, and pixel_bytes
  // pads rows to it.
  GLint unpack_alignment = 4;
  // Answers set by gl_answer_query, keyed by pname. Every glGet*v reads from here.
  std::map<GLenum, std::vector<double>> queries;
  // Buffer and length from glSelectBuffer. The pointer is not owned and is written only when
  // glRenderMode leaves GL_SELECT.
  GLuint* select_buffer = nullptr;
  GLsizei select_size = 0;
  // The mode the last glRenderMode entered. The next glRenderMode reads it to learn which mode it
  // is leaving.
  GLenum render_mode = GL_RENDER;
  // The canned selection answer set by gl_answer_select. It is not consumed, so every exit from
  // GL_SELECT returns it again.
  int select_hits = 0;
  std::vector<uint32_t> select_records;
  bool context_current = true;
};

// Built on first use, so no test has to initialise anything before calling an entry point.
SimulatedState& state() {
  static SimulatedState s;
  return s;
}

// Counts the call into the tally (vertices, empty primitives, finite arguments).
void tally(const char* name, std::initializer_list<double> args) {
  SimulatedState& st = state();
  // Every call passes through here, including those made while keep is false, so the tally stays
  // right for runs that record nothing.
  ++st.tally.calls;
  for (double v : args)
    if (!std::isfinite(v)) st.tally.finite = false;
  // Names are compared as C strings. Every glVertex form shares the 8-character "glVertex" prefix,
  // so one strncmp covers all of them.
  if (std::strcmp(name, "glBegin") == 0) {
    st.in_primitive = true;
    st.primitive_vertices = 0;
  } else if (std::strcmp(name, "glEnd") == 0) {
    // For example, glBegin then glEnd with no glVertex between them counts one empty primitive. A
    // glEnd with no open glBegin counts nothing, because in_primitive is false.
    if (st.in_primitive && st.primitive_vertices == 0) ++st.tally.empty_primitives;
    st.in_primitive = false;
  } else if (std::strncmp(name, "glVertex", 8) == 0) {
    // Every glVertex is counted, whether or not a primitive is open.
    ++st.tally.vertices;
    ++st.primitive_vertices;
  }
}

// Tallies first, then records. The name is copied into a std::string, so entry points pass string
// literals.
void rec(const char* name, std::initializer_list<double> args) {
  tally(name, args);
  if (state().keep) state().calls.push_back(GlCall{name, std::vector<double>(args), {}});
}

// Returns the call just made, so the caller can append pointed-to values or pixel bytes after the
// scalars. While calls are not kept, it returns the single scratch slot, which the next rec_back
// overwrites.
GlCall& rec_back(const char* name, std::initializer_list<double> args) {
  rec(name, args);
  if (state().keep) return state().calls.back();
  state().scratch = GlCall{name, std::vector<double>(args), {}};
  return state().scratch;
}

template <class T>
void append(GlCall& call, const T* values, std::size_t count) {
  // Widens count values after the scalar arguments. A null pointer appends nothing and is never
  // read, so glMultMatrixf(nullptr) records a call with no arguments.
  for (std::size_t i = 0; values != nullptr && i < count; ++i)
    call.args.push_back(static_cast<double>(values[i]));
}

// Values behind a glLight*v pointer.
std::size_t light_count(GLenum pname) {
  // Four values for the colours and the position, three for the spot direction, and one for every
  // other parameter, such as GL_SPOT_EXPONENT.
  switch (pname) {
    case GL_AMBIENT:
    case GL_DIFFUSE:
    case GL_SPECULAR:
    case GL_POSITION: return 4;
    case GL_SPOT_DIRECTION: return 3;
    default: return 1;
  }
}

// Four values by default covers the colour parameters, including combined ones like
// GL_AMBIENT_AND_DIFFUSE. Shininess takes one value and colour indexes take three.
std::size_t material_count(GLenum pname) {
  switch (pname) {
    case GL_SHININESS: return 1;
    case GL_COLOR_INDEXES: return 3;
    default: return 4;
  }
}

// Used only for names with no stored answer, to tell answer_query how many zeros to write. An
// unanswered GL_MODELVIEW_MATRIX yields 16 zeros, an unknown name yields one.
std::size_t query_count(GLenum pname) {
  switch (pname) {
    case GL_VIEWPORT:
    case GL_CURRENT_COLOR:
    case GL_COLOR_CLEAR_VALUE:
    case GL_CURRENT_TEXTURE_COORDS:
    case GL_SCISSOR_BOX: return 4;
    case GL_CURRENT_NORMAL: return 3;
    case GL_DEPTH_RANGE: return 2;
    case GL_MODELVIEW_MATRIX:
    case GL_PROJECTION_MATRIX:
    case GL_TEXTURE_MATRIX: return 16;
    default: return 1;
  }
}

template <class T>
void answer_query(GLenum pname, T* out) {
  const auto found = state().queries.find(pname);
  if (found != state().queries.end()) {
    // With a stored answer, exactly the stored number of values is written, whatever query_count
    // says. For example, gl_answer_query(GL_VIEWPORT, {0, 0, 640, 480}) makes glGetIntegerv write
    // those four ints.
    for (std::size_t i = 0; i < found->second.size(); ++i)
      out[i] = static_cast<T>(found->second[i]);
    return;
  }
  // T{} is zero for every output type, which for GLboolean is GL_FALSE.
  for (std::size_t i = 0; i < query_count(pname); ++i) out[i] = T{};
}

// Bytes per pixel of an unsigned-byte upload. Every format not listed, such as GL_LUMINANCE,
// counts as one.
std::size_t components(GLenum format) {
  switch (format) {
    case GL_RGBA:
    case 0x80E1 /* GL_BGRA */: return 4;
    case GL_RGB:
    case 0x80E0 /* GL_BGR */: return 3;
    case GL_LUMINANCE_ALPHA: return 2;
    default: return 1;
  }
}

// Bytes of a width x height upload of unsigned bytes, rows padded to the unpack alignment.
std::vector<uint8_t> pixel_bytes(GLsizei width, GLsizei height, GLenum format, GLenum type,
                                 const void* pixels) {
  // Nothing is copied for null pixels, empty sizes or any type other than GL_UNSIGNED_BYTE, so
  // such uploads record an empty data.
  if (pixels == nullptr || width <= 0 || height <= 0 || type != GL_UNSIGNED_BYTE) return {};
  // Clamped to at least 1, so a zero or negative alignment set through glPixelStorei cannot divide
  // by zero below.
  const std::size_t align = static_cast<std::size_t>(std::max(state().unpack_alignment, 1));
  const std::size_t row = static_cast<std::size_t>(width) * components(format);
  // Rounds each row up to a multiple of the alignment. A width of 3 in GL_RGB is 9 bytes, which at
  // alignment 4 gives a stride of 12.
  const std::size_t stride = (row + align - 1) / align * align;
  // The last row is not padded. For example, 3 x 2 GL_RGB pixels at alignment 4 take 12 + 9 = 21
  // bytes.
  const std::size_t size = stride * static_cast<std::size_t>(height - 1) + row;
  const auto* bytes = static_cast<const uint8_t*>(pixels);
  return std::vector<uint8_t>(bytes, bytes + size);
}

template <class T>
void append_lists(GlCall& call, GLsizei n, const void* lists) {
  // A negative n reads as zero names.
  append(call, static_cast<const T*>(lists), static_cast<std::size_t>(std::max(n, 0)));
}

// rfind at position 0 tests only the prefix, so glVertex2f, glVertex3dv and the rest all match.
bool is_vertex(const std::string& name) { return name.rfind("glVertex", 0) == 0; }

}  // namespace

double GlCall::arg(std::size_t i) const {
  // An out-of-range index adds a non-fatal gtest failure and returns NaN, so one run reports every
  // bad index instead of stopping at the first.
  if (i >= args.size()) {
    ADD_FAILURE() << name << " has no argument " << i << " (it has " << args.size() << ")";
    return std::numeric_limits<double>::quiet_NaN();
  }
  return args[i];
}

// Returns a mutable reference, so a test may edit or trim the recording in place. gl_clear and
// gl_reset empty this same vector.
std::vector<GlCall>& gl_calls() { return state().calls; }

// Only the calls and the tally are reset. The in-primitive flags stay, so a glEnd after a gl_clear
// is still judged against the primitive opened before it.
void gl_clear() {
  state().calls.clear();
  state().tally = GlTally{};
}

void gl_reset() {
  const bool keep = state().keep;
  // keep is saved and restored around the assignment, because a default SimulatedState would
  // switch recording back on in a test that turned it off.
  state() = SimulatedState{};
  state().keep = keep;
}

void gl_keep_calls(bool keep) { state().keep = keep; }

GlTally gl_tally() { return state().tally; }

void gl_set_context_current(bool current) { state().context_current = current; }

bool gl_context_current() { return state().context_current; }

// Delegates with a one-element name list.
std::vector<GlCall> gl_calls_named(std::string_view name) { return gl_calls_among({name}); }

std::vector<GlCall> gl_calls_among(std::initializer_list<std::string_view> names) {
  std::vector<GlCall> out;
  for (const GlCall& call : state().calls)
    if (std::find(names.begin(), names.end(), call.name) != names.end()) out.push_back(call);
  return out;
}

std::size_t gl_count(std::string_view name) {
  // Counts in place without copying any call.
  return static_cast<std::size_t>(std::count_if(state().calls.begin(), state().calls.end(),
                                                [&](const GlCall& c) { return c.name == name; }));
}

std::vector<std::string> gl_call_names() {
  std::vector<std::string> out;
  for (const GlCall& call : state().calls) out.push_back(call.name);
  return out;
}

// Reads only recorded arguments, so it sees nothing while keep is false. Unlike GlTally::finite,
// it does see the values appended from pointers.
bool gl_all_finite() {
  for (const GlCall& call : state().calls)
    for (double v : call.args)
      if (!std::isfinite(v)) return false;
  return true;
}

std::vector<GlPrimitive> gl_primitives() {
  std::vector<GlPrimitive> out;
  // The defaults are set once per gl_primitives, not at each glBegin, so a normal given before one
  // primitive carries into the next, as in OpenGL.
  double normal[3] = {0, 0, 1}, tex[2] = {0, 0};
  bool inside = false;
  for (const GlCall& call : state().calls) {
    const auto& a = call.args;
    if (call.name == "glBegin") {
      // The mode is kept as its numeric value. The primitive's vertices fill in as later glVertex
      // calls arrive.
      out.push_back(GlPrimitive{static_cast<unsigned>(a.at(0)), {}});
      inside = true;
    } else if (call.name == "glEnd") {
      inside = false;
    } else if (call.name.rfind("glNormal3", 0) == 0) {
      // Every glNormal3 form records exactly three values, so the first three arguments are the
      // normal.
      std::copy(a.begin(), a.begin() + 3, normal);
    } else if (call.name.rfind("glTexCoord2", 0) == 0) {
      std::copy(a.begin(), a.begin() + 2, tex);
    } else if (is_vertex(call.name) && inside) {
      // glVertex2 forms record two values, so z defaults to 0, the z that OpenGL implies.
      const double z = a.size() >= 3 ? a[2] : 0.0;
      out.back().vertices.push_back(
          GlVertex{a.at(0), a.at(1), z, normal[0], normal[1], normal[2], tex[0], tex[1]});
    }
  }
  return out;
}

std::vector<std::vector<GlVertex>> gl_faces(const GlPrimitive& primitive) {
  const auto& v = primitive.vertices;
  std::vector<std::vector<GlVertex>> faces;
  switch (primitive.mode) {
    case GL_TRIANGLES:
      // Trailing vertices that do not fill a whole triangle are dropped: 7 vertices give two
      // triangles.
      for (std::size_t i = 0; i + 2 < v.size(); i += 3) faces.push_back({v[i], v[i + 1], v[i + 2]});
      break;
    case GL_QUADS:
      for (std::size_t i = 0; i + 3 < v.size(); i += 4)
        faces.push_back({v[i], v[i + 1], v[i + 2], v[i + 3]});
      break;
    case GL_QUAD_STRIP:
      // The window is four vertices wide and steps by two. Six vertices give quads (0,1,3,2) and
      // (2,3,5,4); the swap makes each quad's vertices run around its edge instead of zigzagging.
      for (std::size_t i = 0; i + 3 < v.size(); i += 2)
        faces.push_back({v[i], v[i + 1], v[i + 3], v[i + 2]});
      break;
    case GL_TRIANGLE_STRIP:
      // Odd triangles swap their first two vertices, so each keeps the first triangle's winding.
      // Four vertices give (0,1,2) and (2,1,3).
      for (std::size_t i = 0; i + 2 < v.size(); ++i)
        faces.push_back(i % 2 == 0 ? std::vector<GlVertex>{v[i], v[i + 1], v[i + 2]}
                                   : std::vector<GlVertex>{v[i + 1], v[i], v[i + 2]});
      break;
    case GL_TRIANGLE_FAN:
      // Five vertices give (0,1,2), (0,2,3) and (0,3,4). Fewer than three give none.
      for (std::size_t i = 1; i + 1 < v.size(); ++i) faces.push_back({v[0], v[i], v[i + 1]});
      break;
    case GL_POLYGON:
      // The whole polygon becomes one face, with its vertices as given.
      if (v.size() >= 3) faces.push_back(v);
      break;
    // Points, lines and any unlisted mode give no faces.
    default: break;
  }
  return faces;
}

std::array<double, 3> winding_normal(const std::vector<GlVertex>& face) {
  std::array<double, 3> n{0, 0, 0};
  // Sums a term for each edge a to b, wrapping from the last vertex to the first. For (0,0,0),
  // (1,0,0), (1,1,0), (0,1,0), n[2] is 0 + 0 + 2 + 0 = 2, twice the area, pointing +z. An empty
  // face skips the loop and returns zeros.
  for (std::size_t i = 0; i < face.size(); ++i) {
    const GlVertex& a = face[i];
    const GlVertex& b = face[(i + 1) % face.size()];
    n[0] += (a.y - b.y) * (a.z + b.z);
    n[1] += (a.z - b.z) * (a.x + b.x);
    n[2] += (a.x - b.x) * (a.y + b.y);
  }
  return n;
}

void gl_answer_query(unsigned pname, std::vector<double> values) {
  // A later answer for the same pname replaces the earlier one. An empty vector makes the glGet*
  // calls write nothing. Answers survive gl_clear but not gl_reset.
  state().queries[pname] = std::move(values);
}

void gl_answer_select(int hits, std::vector<uint32_t> records) {
  // Stored until gl_reset. Every glRenderMode that leaves GL_SELECT uses the same answer.
  state().select_hits = hits;
  state().select_records = std::move(records);
}

}  // namespace testsupport

using testsupport::append;
using testsupport::append_lists;
using testsupport::GlCall;
using testsupport::rec;
using testsupport::rec_back;
using testsupport::state;

extern "C" {

// Primitives and per-vertex state.
void glBegin(GLenum mode) { rec("glBegin", {double(mode)}); }
void glEnd(void) { rec("glEnd", {}); }
// A GLfloat widens to double exactly, so recorded values compare equal to the floats passed.
void glVertex2f(GLfloat x, GLfloat y) { rec("glVertex2f", {x, y}); }
void glVertex2d(GLdouble x, GLdouble y) { rec("glVertex2d", {x, y}); }
// An int inside a braced list of doubles would be a narrowing conversion, so integer arguments are
// cast explicitly.
void glVertex2i(GLint x, GLint y) { rec("glVertex2i", {double(x), double(y)}); }
void glVertex3f(GLfloat x, GLfloat y, GLfloat z) { rec("glVertex3f", {x, y, z}); }
void glVertex3d(GLdouble x, GLdouble y, GLdouble z) { rec("glVertex3d", {x, y, z}); }
void glVertex3i(GLint x, GLint y, GLint z) { rec("glVertex3i", {double(x), double(y), double(z)}); }
// The vector forms read three values through v and record them as separate arguments, so
// glVertex3fv and glVertex3f differ only in name.
void glVertex3fv(const GLfloat* v) { rec("glVertex3fv", {v[0], v[1], v[2]}); }
void glVertex3dv(const GLdouble* v) { rec("glVertex3dv", {v[0], v[1], v[2]}); }
void glNormal3f(GLfloat x, GLfloat y, GLfloat z) { rec("glNormal3f", {x, y, z}); }
void glNormal3d(GLdouble x, GLdouble y, GLdouble z) { rec("glNormal3d", {x, y, z}); }
void glNormal3fv(const GLfloat* v) { rec("glNormal3fv", {v[0], v[1], v[2]}); }
void glNormal3dv(const GLdouble* v) { rec("glNormal3dv", {v[0], v[1], v[2]}); }
void glTexCoord2f(GLfloat s, GLfloat t) { rec("glTexCoord2f", {s, t}); }
void glTexCoord2d(GLdouble s, GLdouble t) { rec("glTexCoord2d", {s, t}); }
void glTexCoord2i(GLint s, GLint t) { rec("glTexCoord2i", {double(s), double(t)}); }
void glTexCoord2fv(const GLfloat* v) { rec("glTexCoord2fv", {v[0], v[1]}); }
void glColor3f(GLfloat r, GLfloat g, GLfloat b) { rec("glColor3f", {r, g, b}); }
void glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) { rec("glColor4f", {r, g, b, a}); }
void glColor3d(GLdouble r, GLdouble g, GLdouble b) { rec("glColor3d", {r, g, b}); }
void glColor4d(GLdouble r, GLdouble g, GLdouble b, GLdouble a) { rec("glColor4d", {r, g, b, a}); }
void glColor3ub(GLubyte r, GLubyte g, GLubyte b) {
  // Unsigned-byte colours are recorded as 0 to 255, not normalised.
  rec("glColor3ub", {double(r), double(g), double(b)});
}
void glColor4ub(GLubyte r, GLubyte g, GLubyte b, GLubyte a) {
  rec("glColor4ub", {double(r), double(g), double(b), double(a)});
}
void glColor3fv(const GLfloat* v) { rec("glColor3fv", {v[0], v[1], v[2]}); }
void glColor4fv(const GLfloat* v) { rec("glColor4fv", {v[0], v[1], v[2], v[3]}); }
// Recorded as one call: it adds no vertices to the tally or to gl_primitives.
void glRectf(GLfloat x1, GLfloat y1, GLfloat x2, GLfloat y2) { rec("glRectf", {x1, y1, x2, y2}); }
void glRasterPos2f(GLfloat x, GLfloat y) { rec("glRasterPos2f", {x, y}); }
void glRasterPos2i(GLint x, GLint y) { rec("glRasterPos2i", {double(x), double(y)}); }
void glRasterPos3f(GLfloat x, GLfloat y, GLfloat z) { rec("glRasterPos3f", {x, y, z}); }

// Matrices and the view.
void glMatrixMode(GLenum mode) { rec("glMatrixMode", {double(mode)}); }
void glLoadIdentity(void) { rec("glLoadIdentity", {}); }
void glPushMatrix(void) { rec("glPushMatrix", {}); }
void glPopMatrix(void) { rec("glPopMatrix", {}); }
void glTranslatef(GLfloat x, GLfloat y, GLfloat z) { rec("glTranslatef", {x, y, z}); }
void glTranslated(GLdouble x, GLdouble y, GLdouble z) { rec("glTranslated", {x, y, z}); }
void glRotatef(GLfloat a, GLfloat x, GLfloat y, GLfloat z) { rec("glRotatef", {a, x, y, z}); }
void glRotated(GLdouble a, GLdouble x, GLdouble y, GLdouble z) { rec("glRotated", {a, x, y, z}); }
void glScalef(GLfloat x, GLfloat y, GLfloat z) { rec("glScalef", {x, y, z}); }
void glScaled(GLdouble x, GLdouble y, GLdouble z) { rec("glScaled", {x, y, z}); }
// The 16 values follow no scalar arguments, in the order given, which OpenGL reads column by
// column.
void glMultMatrixf(const GLfloat* m) { append(rec_back("glMultMatrixf", {}), m, 16); }
void glMultMatrixd(const GLdouble* m) { append(rec_back("glMultMatrixd", {}), m, 16); }
void glLoadMatrixf(const GLfloat* m) { append(rec_back("glLoadMatrixf", {}), m, 16); }
void glLoadMatrixd(const GLdouble* m) { append(rec_back("glLoadMatrixd", {}), m, 16); }
void glOrtho(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) {
  rec("glOrtho", {l, r, b, t, n, f});
}
void glFrustum(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) {
  rec("glFrustum", {l, r, b, t, n, f});
}
void glViewport(GLint x, GLint y, GLsizei w, GLsizei h) {
  rec("glViewport", {double(x), double(y), double(w), double(h)});
}
void glDepthRange(GLclampd n, GLclampd f) { rec("glDepthRange", {n, f}); }
void glScissor(GLint x, GLint y, GLsizei w, GLsizei h) {
  rec("glScissor", {double(x), double(y), double(w), double(h)});
}

// Render state.
void glEnable(GLenum cap) {
  // The state is updated before recording, so a later glIsEnabled sees it even while calls are
  // only tallied.
  state().enabled.insert(cap);
  rec("glEnable", {double(cap)});
}
void glDisable(GLenum cap) {
  state().enabled.erase(cap);
  rec("glDisable", {double(cap)});
}
GLboolean glIsEnabled(GLenum cap) {
  rec("glIsEnabled", {double(cap)});
  // Every capability starts disabled, including any that a real context enables by default.
  return state().enabled.count(cap) ? GL_TRUE : GL_FALSE;
}
void glCullFace(GLenum mode) { rec("glCullFace", {double(mode)}); }
void glFrontFace(GLenum mode) { rec("glFrontFace", {double(mode)}); }
void glShadeModel(GLenum mode) { rec("glShadeModel", {double(mode)}); }
void glPolygonMode(GLenum face, GLenum mode) { rec("glPolygonMode", {double(face), double(mode)}); }
void glPolygonOffset(GLfloat factor, GLfloat units) { rec("glPolygonOffset", {factor, units}); }
void glDepthFunc(GLenum func) { rec("glDepthFunc", {double(func)}); }
void glDepthMask(GLboolean flag) { rec("glDepthMask", {double(flag)}); }
void glColorMask(GLboolean r, GLboolean g, GLboolean b, GLboolean a) {
  rec("glColorMask", {double(r), double(g), double(b), double(a)});
}
void glBlendFunc(GLenum s, GLenum d) { rec("glBlendFunc", {double(s), double(d)}); }
void glAlphaFunc(GLenum func, GLclampf ref) { rec("glAlphaFunc", {double(func), ref}); }
void glHint(GLenum target, GLenum mode) { rec("glHint", {double(target), double(mode)}); }
void glLineWidth(GLfloat w) { rec("glLineWidth", {w}); }
void glPointSize(GLfloat s) { rec("glPointSize", {s}); }
void glClear(GLbitfield mask) { rec("glClear", {double(mask)}); }
void glClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a) {
  rec("glClearColor", {r, g, b, a});
}
void glClearDepth(GLclampd d) { rec("glClearDepth", {d}); }
void glPushAttrib(GLbitfield mask) { rec("glPushAttrib", {double(mask)}); }
void glPopAttrib(void) { rec("glPopAttrib", {}); }
void glFlush(void) { rec("glFlush", {}); }
void glFinish(void) { rec("glFinish", {}); }
GLenum glGetError(void) {
  rec("glGetError", {});
  // Returns GL_NO_ERROR every time. The call is still recorded, so a test can check that errors
  // were polled.
  return GL_NO_ERROR;
}
// Answered, not recorded: the toolkit asks it before creating names, to learn whether a context
// is current, and the recorded sequences are about drawing.
const GLubyte* glGetString(GLenum name) {
  // Either way the call is not recorded. The text is a string literal with static storage, the
  // same for every name.
  return testsupport::gl_context_current() ? reinterpret_cast<const GLubyte*>("recording stand-in") : nullptr;
}
void glGetIntegerv(GLenum pname, GLint* out) {
  // Records only pname; the values written back are not part of the recording.
  rec("glGetIntegerv", {double(pname)});
  testsupport::answer_query(pname, out);
}
void glGetFloatv(GLenum pname, GLfloat* out) {
  rec("glGetFloatv", {double(pname)});
  testsupport::answer_query(pname, out);
}
void glGetDoublev(GLenum pname, GLdouble* out) {
  rec("glGetDoublev", {double(pname)});
  testsupport::answer_query(pname, out);
}
void glGetBooleanv(GLenum pname, GLboolean* out) {
  rec("glGetBooleanv", {double(pname)});
  testsupport::answer_query(pname, out);
}

// Lights and materials.
void glLightf(GLenum light, GLenum pname, GLfloat v) {
  rec("glLightf", {double(light), double(pname), v});
}
void glLighti(GLenum light, GLenum pname, GLint v) {
  rec("glLighti", {double(light), double(pname), double(v)});
}
void glLightfv(GLenum light, GLenum pname, const GLfloat* v) {
  // light_count decides how many values are read through v: GL_POSITION records {light, pname, x,
  // y, z, w}.
  append(rec_back("glLightfv", {double(light), double(pname)}), v, testsupport::light_count(pname));
}
void glLightiv(GLenum light, GLenum pname, const GLint* v) {
  append(rec_back("glLightiv", {double(light), double(pname)}), v, testsupport::light_count(pname));
}
void glLightModelf(GLenum pname, GLfloat v) { rec("glLightModelf", {double(pname), v}); }
void glLightModeli(GLenum pname, GLint v) { rec("glLightModeli", {double(pname), double(v)}); }
void glLightModelfv(GLenum pname, const GLfloat* v) {
  // Only GL_LIGHT_MODEL_AMBIENT reads four values; every other model parameter reads one.
  append(rec_back("glLightModelfv", {double(pname)}), v, pname == GL_LIGHT_MODEL_AMBIENT ? 4 : 1);
}
void glMaterialf(GLenum face, GLenum pname, GLfloat v) {
  rec("glMaterialf", {double(face), double(pname), v});
}
void glMateriali(GLenum face, GLenum pname, GLint v) {
  rec("glMateriali", {double(face), double(pname), double(v)});
}
void glMaterialfv(GLenum face, GLenum pname, const GLfloat* v) {
  // material_count decides how many values are read: one for shininess, three for colour indexes,
  // four otherwise.
  append(rec_back("glMaterialfv", {double(face), double(pname)}), v,
         testsupport::material_count(pname));
}
void glColorMaterial(GLenum face, GLenum mode) {
  rec("glColorMaterial", {double(face), double(mode)});
}

// Display lists.
GLuint glGenLists(GLsizei range) {
  // A range of zero or less returns 0 and leaves the counter alone. On a fresh state,
  // glGenLists(3) returns 1, and the next call starts at 4.
  const GLuint first = range > 0 ? state().next_list : 0;
  if (range > 0) state().next_list += static_cast<GLuint>(range);
  rec("glGenLists", {double(range)});
  return first;
}
void glNewList(GLuint list, GLenum mode) { rec("glNewList", {double(list), double(mode)}); }
void glEndList(void) { rec("glEndList", {}); }
void glCallList(GLuint list) { rec("glCallList", {double(list)}); }
void glCallLists(GLsizei n, GLenum type, const GLvoid* lists) {
  // n and type come first. The list names follow, widened according to type; any other type
  // records only n and type.
  GlCall& call = rec_back("glCallLists", {double(n), double(type)});
  switch (type) {
    case GL_UNSIGNED_BYTE: append_lists<GLubyte>(call, n, lists); break;
    case GL_BYTE: append_lists<GLbyte>(call, n, lists); break;
    case GL_UNSIGNED_SHORT: append_lists<GLushort>(call, n, lists); break;
    case GL_SHORT: append_lists<GLshort>(call, n, lists); break;
    case GL_UNSIGNED_INT: append_lists<GLuint>(call, n, lists); break;
    case GL_INT: append_lists<GLint>(call, n, lists); break;
    case GL_FLOAT: append_lists<GLfloat>(call, n, lists); break;
    default: break;
  }
}
void glDeleteLists(GLuint list, GLsizei range) {
  rec("glDeleteLists", {double(list), double(range)});
}
void glListBase(GLuint base) { rec("glListBase", {double(base)}); }
GLboolean glIsList(GLuint list) {
  rec("glIsList", {double(list)});
  // Every name handed out so far counts as a list, whether or not glDeleteLists was called for it,
  // since that call only records.
  return list != 0 && list < state().next_list ? GL_TRUE : GL_FALSE;
}

// Textures and pixels.
void glGenTextures(GLsizei n, GLuint* names) {
  rec("glGenTextures", {double(n)});
  // Names come one at a time from the counter: n = 2 on a fresh state writes 1 and 2.
  for (GLsizei i = 0; i < n; ++i) names[i] = state().next_texture++;
}
void glDeleteTextures(GLsizei n, const GLuint* names) {
  // The deleted names follow n; the counter is left as it is.
  append(rec_back("glDeleteTextures", {double(n)}), names,
         static_cast<std::size_t>(std::max(n, 0)));
}
GLboolean glIsTexture(GLuint name) {
  rec("glIsTexture", {double(name)});
  // Same rule as glIsList: a nonzero name below the counter is a texture.
  return name != 0 && name < state().next_texture ? GL_TRUE : GL_FALSE;
}
void glBindTexture(GLenum target, GLuint name) {
  rec("glBindTexture", {double(target), double(name)});
}
void glTexImage2D(GLenum target, GLint level, GLint internal, GLsizei w, GLsizei h, GLint border,
                  GLenum format, GLenum type, const GLvoid* pixels) {
  GlCall& call =
      rec_back("glTexImage2D", {double(target), double(level), double(internal), double(w),
                                double(h), double(border), double(format), double(type)});
  // data holds the bytes as uploaded, padding included, so a test comparing it must use the
  // alignment in force at the upload.
  call.data = testsupport::pixel_bytes(w, h, format, type, pixels);
}
void glTexSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei w, GLsizei h,
                     GLenum format, GLenum type, const GLvoid* pixels) {
  GlCall& call = rec_back("glTexSubImage2D", {double(target), double(level), double(x), double(y),
                                              double(w), double(h), double(format), double(type)});
  // Measured like glTexImage2D, from w and h of the sub-rectangle.
  call.data = testsupport::pixel_bytes(w, h, format, type, pixels);
}
void glCopyTexImage2D(GLenum target, GLint level, GLenum internal, GLint x, GLint y, GLsizei w,
                      GLsizei h, GLint border) {
  rec("glCopyTexImage2D", {double(target), double(level), double(internal), double(x), double(y),
                           double(w), double(h), double(border)});
}
void glTexParameteri(GLenum target, GLenum pname, GLint v) {
  rec("glTexParameteri", {double(target), double(pname), double(v)});
}
void glTexParameterf(GLenum target, GLenum pname, GLfloat v) {
  rec("glTexParameterf", {double(target), double(pname), v});
}
void glTexEnvi(GLenum target, GLenum pname, GLint v) {
  rec("glTexEnvi", {double(target), double(pname), double(v)});
}
void glTexEnvf(GLenum target, GLenum pname, GLfloat v) {
  rec("glTexEnvf", {double(target), double(pname), v});
}
void glTexGeni(GLenum coord, GLenum pname, GLint v) {
  rec("glTexGeni", {double(coord), double(pname), double(v)});
}
void glPixelStorei(GLenum pname, GLint v) {
  // Only the unpack alignment is kept; other parameters are just recorded. Each upload is measured
  // with the alignment set last.
  if (pname == GL_UNPACK_ALIGNMENT) state().unpack_alignment = v;
  rec("glPixelStorei", {double(pname), double(v)});
}
void glGetTexImage(GLenum target, GLint level, GLenum format, GLenum type, GLvoid*) {
  // Writes nothing into the caller's buffer, which is left unnamed.
  rec("glGetTexImage", {double(target), double(level), double(format), double(type)});
}
void glReadPixels(GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type, GLvoid*) {
  // As with glGetTexImage, the output buffer is left untouched.
  rec("glReadPixels", {double(x), double(y), double(w), double(h), double(format), double(type)});
}
void glDrawPixels(GLsizei w, GLsizei h, GLenum format, GLenum type, const GLvoid* pixels) {
  GlCall& call = rec_back("glDrawPixels", {double(w), double(h), double(format), double(type)});
  // Drawn pixels are kept in data, like an upload.
  call.data = testsupport::pixel_bytes(w, h, format, type, pixels);
}

// Selection-mode picking.
void glSelectBuffer(GLsizei size, GLuint* buffer) {
  // The buffer is only remembered here; glRenderMode fills it later.
  state().select_buffer = buffer;
  state().select_size = size;
  rec("glSelectBuffer", {double(size)});
}
GLint glRenderMode(GLenum mode) {
  // Recorded before the switch, with the mode being entered as its argument.
  rec("glRenderMode", {double(mode)});
  GLint result = 0;
  // Only leaving GL_SELECT returns hits and fills the buffer; leaving any other mode returns 0.
  if (state().render_mode == GL_SELECT) {
    const std::size_t room = static_cast<std::size_t>(std::max(state().select_size, 0));
    const auto& records = state().select_records;
    // Copies at most select_size records, and none without a buffer. With a size of 4 and six
    // records, the first four are written, and the return is still the set hit count.
    for (std::size_t i = 0; i < records.size() && i < room && state().select_buffer; ++i)
      state().select_buffer[i] = records[i];
    result = state().select_hits;
  }
  // Updated after the copy, so the next call knows which mode it is leaving.
  state().render_mode = mode;
  return result;
}
void glInitNames(void) { rec("glInitNames", {}); }
void glPushName(GLuint name) { rec("glPushName", {double(name)}); }
void glPopName(void) { rec("glPopName", {}); }
void glLoadName(GLuint name) { rec("glLoadName", {double(name)}); }

// GLU.
void gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zn, GLdouble zf) {
  rec("gluPerspective", {fovy, aspect, zn, zf});
}
void gluPickMatrix(GLdouble x, GLdouble y, GLdouble dx, GLdouble dy, GLint* viewport) {
  // The four viewport values follow the scalars; a null viewport appends nothing.
  append(rec_back("gluPickMatrix", {x, y, dx, dy}), viewport, 4);
}
void gluOrtho2D(GLdouble l, GLdouble r, GLdouble b, GLdouble t) { rec("gluOrtho2D", {l, r, b, t}); }
void gluLookAt(GLdouble ex, GLdouble ey, GLdouble ez, GLdouble cx, GLdouble cy, GLdouble cz,
               GLdouble ux, GLdouble uy, GLdouble uz) {
  rec("gluLookAt", {ex, ey, ez, cx, cy, cz, ux, uy, uz});
}
GLint gluBuild2DMipmaps(GLenum target, GLint internal, GLsizei w, GLsizei h, GLenum format,
                        GLenum type, const void* data) {
  GlCall& call = rec_back("gluBuild2DMipmaps", {double(target), double(internal), double(w),
                                                double(h), double(format), double(type)});
  call.data = testsupport::pixel_bytes(w, h, format, type, data);
  // Returns 0 for success. The bytes are measured like glTexImage2D, at the current unpack
  // alignment.
  return 0;
}
const GLubyte* gluErrorString(GLenum error) {
  rec("gluErrorString", {double(error)});
  // The same text for every code, recorded so a test can see it was asked.
  return reinterpret_cast<const GLubyte*>("no error");
}
GLUtesselator* gluNewTess(void) {
  static GLUtesselator tess;
  rec("gluNewTess", {});
  return &tess;
}
void gluDeleteTess(GLUtesselator*) { rec("gluDeleteTess", {}); }
void gluTessCallback(GLUtesselator*, GLenum which, _GLUfuncptr) {
  rec("gluTessCallback", {double(which)});
}
void gluTessProperty(GLUtesselator*, GLenum which, GLdouble v) {
  rec("gluTessProperty", {double(which), v});
}
void gluTessNormal(GLUtesselator*, GLdouble x, GLdouble y, GLdouble z) {
  rec("gluTessNormal", {x, y, z});
}
void gluTessBeginPolygon(GLUtesselator*, GLvoid*) { rec("gluTessBeginPolygon", {}); }
void gluTessBeginContour(GLUtesselator*) { rec("gluTessBeginContour", {}); }
void gluTessVertex(GLUtesselator*, GLdouble* location, GLvoid*) {
  // Reads three coordinates through location. The per-vertex data pointer is not recorded.
  rec("gluTessVertex", {location[0], location[1], location[2]});
}
void gluTessEndContour(GLUtesselator*) { rec("gluTessEndContour", {}); }
void gluTessEndPolygon(GLUtesselator*) { rec("gluTessEndPolygon", {}); }
GLUquadric* gluNewQuadric(void) {
  static GLUquadric quadric;
  rec("gluNewQuadric", {});
  return &quadric;
}
void gluDeleteQuadric(GLUquadric*) { rec("gluDeleteQuadric", {}); }
// Quadric shapes are recorded as single calls with their parameters and add no vertices to the
// tally or to gl_primitives.
void gluSphere(GLUquadric*, GLdouble radius, GLint slices, GLint stacks) {
  rec("gluSphere", {radius, double(slices), double(stacks)});
}
void gluCylinder(GLUquadric*, GLdouble base, GLdouble top, GLdouble height, GLint slices,
                 GLint stacks) {
  rec("gluCylinder", {base, top, height, double(slices), double(stacks)});
}
void gluDisk(GLUquadric*, GLdouble inner, GLdouble outer, GLint slices, GLint loops) {
  // Like gluSphere and gluCylinder, only the parameters are recorded.
  rec("gluDisk", {inner, outer, double(slices), double(loops)});
}

}  // extern "C"
