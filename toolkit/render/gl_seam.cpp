// The system GL's record of the emitters' calls: one-line forwards to the usual names.
#include <palvento/render/gl_seam.h>

#include <GL/glu.h>

namespace Palvento {

namespace {

// Each entry is a captureless lambda that converts to the matching function pointer and forwards
// its arguments unchanged, so the gl names are resolved at link time. Perspective goes to
// gluPerspective, which is why GLU is included here; GenLists and GetString hand back GL's result.
// Designated initializers must follow gl_calls' declaration order, and any member left out would
// be a null pointer. So a new entry in gl_calls needs one here, in the same place.
const gl_calls SYSTEM_CALLS = {
    .Begin = [](GLenum mode) { glBegin(mode); },
    .End = [] { glEnd(); },
    .Vertex3f = [](GLfloat x, GLfloat y, GLfloat z) { glVertex3f(x, y, z); },
    .Normal3f = [](GLfloat x, GLfloat y, GLfloat z) { glNormal3f(x, y, z); },
    .TexCoord2f = [](GLfloat s, GLfloat t) { glTexCoord2f(s, t); },
    .MatrixMode = [](GLenum mode) { glMatrixMode(mode); },
    .PushMatrix = [] { glPushMatrix(); },
    .PopMatrix = [] { glPopMatrix(); },
    .LoadIdentity = [] { glLoadIdentity(); },
    .Translatef = [](GLfloat x, GLfloat y, GLfloat z) { glTranslatef(x, y, z); },
    .Rotatef = [](GLfloat angle, GLfloat x, GLfloat y, GLfloat z) { glRotatef(angle, x, y, z); },
    .Scalef = [](GLfloat x, GLfloat y, GLfloat z) { glScalef(x, y, z); },
    .GenLists = [](GLsizei range) { return glGenLists(range); },
    .NewList = [](GLuint list, GLenum mode) { glNewList(list, mode); },
    .EndList = [] { glEndList(); },
    .DeleteLists = [](GLuint list, GLsizei range) { glDeleteLists(list, range); },
    .Enable = [](GLenum cap) { glEnable(cap); },
    .Disable = [](GLenum cap) { glDisable(cap); },
    .CullFace = [](GLenum mode) { glCullFace(mode); },
    .FrontFace = [](GLenum mode) { glFrontFace(mode); },
    .BlendFunc = [](GLenum sfactor, GLenum dfactor) { glBlendFunc(sfactor, dfactor); },
    .AlphaFunc = [](GLenum func, GLclampf ref) { glAlphaFunc(func, ref); },
    .DepthMask = [](GLboolean flag) { glDepthMask(flag); },
    .ClearColor = [](GLclampf r, GLclampf g, GLclampf b, GLclampf a) { glClearColor(r, g, b, a); },
    .ClearDepth = [](GLclampd depth) { glClearDepth(depth); },
    .Viewport = [](GLint x, GLint y, GLsizei w, GLsizei h) { glViewport(x, y, w, h); },
    .Ortho = [](GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) { glOrtho(l, r, b, t, n, f); },
    .Perspective = [](GLdouble fovy, GLdouble aspect, GLdouble znear, GLdouble zfar) { gluPerspective(fovy, aspect, znear, zfar); },
    .DepthFunc = [](GLenum func) { glDepthFunc(func); },
    .Color4f = [](GLfloat r, GLfloat g, GLfloat b, GLfloat a) { glColor4f(r, g, b, a); },
    .LightModeli = [](GLenum pname, GLint param) { glLightModeli(pname, param); },
    .Lightfv = [](GLenum light, GLenum pname, const GLfloat* params) { glLightfv(light, pname, params); },
    .Hint = [](GLenum target, GLenum mode) { glHint(target, mode); },
    .PointSize = [](GLfloat size) { glPointSize(size); },
    .GetString = [](GLenum name) { return glGetString(name); },
};

}  // namespace

// Returns a reference to the single static record, the one gl starts at. Code that repoints gl can
// use it to point gl back to the system calls, or to forward calls to them.
const gl_calls& system_gl() { return SYSTEM_CALLS; }

// The initializer is the address of a namespace-scope object, so gl already holds it during static
// initialization, before any dynamic initializer runs. It points to const, so a capture swaps the
// pointer rather than editing the record.
const gl_calls* gl = &SYSTEM_CALLS;

}  // namespace Palvento
