// A checker preloaded into a real program (LD_PRELOAD): it stands in front of the OpenGL and GLU
// calls that take floating-point values, notes any value that is infinite or NaN, counts the
// display lists alive, the lists compiled and the resident memory after chosen builds, and
// writes what it saw to the file named by GL_CHECK_REPORT when the program ends (and, with
// GL_CHECK_SAMPLE_AT set, after every list compiled, for a test that follows the program). Every call is
// passed on unchanged.
#include <GL/gl.h>
#include <GL/glu.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

namespace {

struct checker_state {
  long nonfinite_calls = 0;
  char first_nonfinite[160] = "";
  long lists_compiled = 0;
  long lists_alive = 0;
  long most_lists_alive = 0;
  std::set<GLuint>* alive = nullptr;
  // Resident memory after the GL_CHECK_SAMPLE_AT-th compiled list and after the last one (only
  // with that variable set; -1 otherwise).
  long resident_kb_at_sample = -1;
  long resident_kb_at_last = -1;
  // Parsed from GL_CHECK_SAMPLE_AT; while it stays -1, glEndList only counts lists and writes no
  // report.
  long sample_at = -1;
};
checker_state s;

// Takes the VmRSS figure, in kB, from /proc/self/status; atol skips the spaces and stops at " kB".
// Returns -1 if the file cannot be opened or has no such line.
long resident_kb() {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return -1;
  char line[256];
  long kb = -1;
  while (std::fgets(line, sizeof line, f))
    if (!std::strncmp(line, "VmRSS:", 6)) kb = std::atol(line + 6);
  std::fclose(f);
  return kb;
}

// Every value is widened to double first, so float and double arguments take the same test.
template <class T>
bool all_finite(const T* v, int n) {
  for (int i = 0; i < n; ++i)
    if (!std::isfinite(static_cast<double>(v[i]))) return false;
  return true;
}

// Only the first call with a non-finite value has its name and arguments kept; later ones just
// raise the count.
template <class T>
void check(const char* call, const T* v, int n) {
  if (all_finite(v, n)) return;
  if (s.nonfinite_calls++ == 0) {
    int used = std::snprintf(s.first_nonfinite, sizeof s.first_nonfinite, "%s(", call);
    // Adds no further argument once fewer than 20 bytes are left, keeping room for the closing
    // parenthesis; snprintf truncates within the buffer in any case.
    for (int i = 0; i < n && used < static_cast<int>(sizeof s.first_nonfinite) - 20; ++i)
      used += std::snprintf(s.first_nonfinite + used, sizeof s.first_nonfinite - used, i ? ", %g" : "%g",
                            static_cast<double>(v[i]));
    std::snprintf(s.first_nonfinite + used, sizeof s.first_nonfinite - used, ")");
  }
}

// Looks up the next definition of name after this library, which is the real GL or GLU function;
// without one no call could be passed on, so the program aborts. The pointer is copied bytewise
// into the function-pointer type, whose size the static_assert checks.
template <class F>
F next(const char* name) {
  static_assert(sizeof(F) == sizeof(void*));
  void* p = dlsym(RTLD_NEXT, name);
  if (!p) {
    std::fprintf(stderr, "gl_checker: no %s to pass on to\n", name);
    std::abort();
  }
  F f;
  std::memcpy(&f, &p, sizeof f);
  return f;
}

// Values a light or material parameter carries.
int light_values(GLenum pname) {
  switch (pname) {
    case GL_AMBIENT:
    case GL_DIFFUSE:
    case GL_SPECULAR:
    case GL_POSITION:
    case GL_EMISSION:
    case GL_AMBIENT_AND_DIFFUSE: return 4;
    case GL_SPOT_DIRECTION:
    case GL_COLOR_INDEXES: return 3;
    default: return 1;
  }
}

// Writes nothing without GL_CHECK_REPORT, or if the partial file cannot be opened; "-" stands for
// no non-finite call seen.
void write_report() {
  const char* name = std::getenv("GL_CHECK_REPORT");
  if (!name) return;
  // Written whole under another name and renamed, so a reader never sees half a report.
  char partial[4096];
  std::snprintf(partial, sizeof partial, "%s.partial", name);
  std::FILE* f = std::fopen(partial, "w");
  if (!f) return;
  std::fprintf(f, "nonfinite_calls %ld\nfirst_nonfinite %s\nlists_compiled %ld\nlists_alive %ld\nmost_lists_alive %ld\n"
                  "resident_kb_at_sample %ld\nresident_kb_at_last %ld\n",
               s.nonfinite_calls, s.first_nonfinite[0] ? s.first_nonfinite : "-", s.lists_compiled, s.lists_alive,
               s.most_lists_alive, s.resident_kb_at_sample, s.resident_kb_at_last);
  std::fclose(f);
  // The rename swaps in the finished report in one step, replacing the previous one.
  std::rename(partial, name);
}

// Its constructor runs when the library is loaded, before any wrapped call; its destructor runs at
// normal exit and writes the final report.
struct reporter {
  reporter() {
    // The set of live list names; the wrappers use it through this pointer.
    s.alive = new std::set<GLuint>;
    if (const char* at = std::getenv("GL_CHECK_SAMPLE_AT")) s.sample_at = std::atol(at);
  }
  ~reporter() { write_report(); }
};
reporter report_at_exit;

}  // namespace

// The static local resolves the real function once, on its first call, and reuses it after that.
#define PASS_ON(name, type) static const auto real = next<type>(#name)

extern "C" {

// Each wrapper checks its floating-point arguments and then calls the real function with them
// unchanged, whatever the check found.
void glVertex3f(GLfloat x, GLfloat y, GLfloat z) {
  PASS_ON(glVertex3f, void (*)(GLfloat, GLfloat, GLfloat));
  const GLfloat v[] = {x, y, z};
  check("glVertex3f", v, 3);
  real(x, y, z);
}
void glVertex2f(GLfloat x, GLfloat y) {
  PASS_ON(glVertex2f, void (*)(GLfloat, GLfloat));
  const GLfloat v[] = {x, y};
  check("glVertex2f", v, 2);
  real(x, y);
}
void glNormal3f(GLfloat x, GLfloat y, GLfloat z) {
  PASS_ON(glNormal3f, void (*)(GLfloat, GLfloat, GLfloat));
  const GLfloat v[] = {x, y, z};
  check("glNormal3f", v, 3);
  real(x, y, z);
}
void glTexCoord2f(GLfloat a, GLfloat b) {
  PASS_ON(glTexCoord2f, void (*)(GLfloat, GLfloat));
  const GLfloat v[] = {a, b};
  check("glTexCoord2f", v, 2);
  real(a, b);
}
void glTranslatef(GLfloat x, GLfloat y, GLfloat z) {
  PASS_ON(glTranslatef, void (*)(GLfloat, GLfloat, GLfloat));
  const GLfloat v[] = {x, y, z};
  check("glTranslatef", v, 3);
  real(x, y, z);
}
void glTranslated(GLdouble x, GLdouble y, GLdouble z) {
  PASS_ON(glTranslated, void (*)(GLdouble, GLdouble, GLdouble));
  const GLdouble v[] = {x, y, z};
  check("glTranslated", v, 3);
  real(x, y, z);
}
void glRotatef(GLfloat a, GLfloat x, GLfloat y, GLfloat z) {
  PASS_ON(glRotatef, void (*)(GLfloat, GLfloat, GLfloat, GLfloat));
  const GLfloat v[] = {a, x, y, z};
  check("glRotatef", v, 4);
  real(a, x, y, z);
}
void glScalef(GLfloat x, GLfloat y, GLfloat z) {
  PASS_ON(glScalef, void (*)(GLfloat, GLfloat, GLfloat));
  const GLfloat v[] = {x, y, z};
  check("glScalef", v, 3);
  real(x, y, z);
}
// Checks all 16 elements of the matrix.
void glMultMatrixd(const GLdouble* m) {
  PASS_ON(glMultMatrixd, void (*)(const GLdouble*));
  check("glMultMatrixd", m, 16);
  real(m);
}
void glMultMatrixf(const GLfloat* m) {
  PASS_ON(glMultMatrixf, void (*)(const GLfloat*));
  check("glMultMatrixf", m, 16);
  real(m);
}
void glLoadMatrixf(const GLfloat* m) {
  PASS_ON(glLoadMatrixf, void (*)(const GLfloat*));
  check("glLoadMatrixf", m, 16);
  real(m);
}
void glOrtho(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) {
  PASS_ON(glOrtho, void (*)(GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble));
  const GLdouble v[] = {l, r, b, t, n, f};
  check("glOrtho", v, 6);
  real(l, r, b, t, n, f);
}
void glFrustum(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) {
  PASS_ON(glFrustum, void (*)(GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble));
  const GLdouble v[] = {l, r, b, t, n, f};
  check("glFrustum", v, 6);
  real(l, r, b, t, n, f);
}
void gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble n, GLdouble f) {
  PASS_ON(gluPerspective, void (*)(GLdouble, GLdouble, GLdouble, GLdouble));
  const GLdouble v[] = {fovy, aspect, n, f};
  check("gluPerspective", v, 4);
  real(fovy, aspect, n, f);
}
// How many values are checked depends on pname, through light_values.
void glLightfv(GLenum light, GLenum pname, const GLfloat* p) {
  PASS_ON(glLightfv, void (*)(GLenum, GLenum, const GLfloat*));
  check("glLightfv", p, light_values(pname));
  real(light, pname, p);
}
void glLightf(GLenum light, GLenum pname, GLfloat p) {
  PASS_ON(glLightf, void (*)(GLenum, GLenum, GLfloat));
  check("glLightf", &p, 1);
  real(light, pname, p);
}
void glMaterialfv(GLenum face, GLenum pname, const GLfloat* p) {
  PASS_ON(glMaterialfv, void (*)(GLenum, GLenum, const GLfloat*));
  check("glMaterialfv", p, light_values(pname));
  real(face, pname, p);
}
void glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
  PASS_ON(glColor4f, void (*)(GLfloat, GLfloat, GLfloat, GLfloat));
  const GLfloat v[] = {r, g, b, a};
  check("glColor4f", v, 4);
  real(r, g, b, a);
}
void glColor3f(GLfloat r, GLfloat g, GLfloat b) {
  PASS_ON(glColor3f, void (*)(GLfloat, GLfloat, GLfloat));
  const GLfloat v[] = {r, g, b};
  check("glColor3f", v, 3);
  real(r, g, b);
}
void glPointSize(GLfloat size) {
  PASS_ON(glPointSize, void (*)(GLfloat));
  check("glPointSize", &size, 1);
  real(size);
}

// A return of 0 means nothing was generated, so no names are recorded. Otherwise the names first
// to first + range - 1 join the set, and most_lists_alive keeps the highest count seen.
GLuint glGenLists(GLsizei range) {
  PASS_ON(glGenLists, GLuint (*)(GLsizei));
  const GLuint first = real(range);
  for (GLsizei i = 0; first && i < range; ++i) s.alive->insert(first + static_cast<GLuint>(i));
  s.lists_alive = static_cast<long>(s.alive->size());
  if (s.lists_alive > s.most_lists_alive) s.most_lists_alive = s.lists_alive;
  return first;
}
// Names not in the set, never generated or already deleted, erase nothing; the count is updated
// before the call goes on.
void glDeleteLists(GLuint list, GLsizei range) {
  PASS_ON(glDeleteLists, void (*)(GLuint, GLsizei));
  for (GLsizei i = 0; i < range; ++i) s.alive->erase(list + static_cast<GLuint>(i));
  s.lists_alive = static_cast<long>(s.alive->size());
  real(list, range);
}
// Counted after the real call. With sample_at = 3, the third list sets both memory figures, and
// each list after it updates only resident_kb_at_last; lists before the third leave both at -1 in
// their reports.
void glEndList() {
  PASS_ON(glEndList, void (*)());
  real();
  ++s.lists_compiled;
  if (s.sample_at < 0) return;
  if (s.lists_compiled == s.sample_at) s.resident_kb_at_sample = resident_kb();
  if (s.lists_compiled >= s.sample_at) s.resident_kb_at_last = resident_kb();
  // Followed as it runs: the report after every list.
  write_report();
}

}  // extern "C"
