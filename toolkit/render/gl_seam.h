// The OpenGL calls of the emitters (normals, solids), the view set-up and the model builder, made
// through one record: the system GL by default, or a capture's own calls while it runs.
#pragma once
#include <GL/gl.h>

namespace Palvento {

// One entry per GL (or GLU) call those sources make, named after it without the prefix.
struct gl_calls {
  // Geometry.
  void (*Begin)(GLenum mode);
  void (*End)();
  void (*Vertex3f)(GLfloat x, GLfloat y, GLfloat z);
  void (*Normal3f)(GLfloat x, GLfloat y, GLfloat z);
  void (*TexCoord2f)(GLfloat s, GLfloat t);
  // Matrices.
  void (*MatrixMode)(GLenum mode);
  void (*PushMatrix)();
  void (*PopMatrix)();
  void (*LoadIdentity)();
  void (*Translatef)(GLfloat x, GLfloat y, GLfloat z);
  void (*Rotatef)(GLfloat angle, GLfloat x, GLfloat y, GLfloat z);
  void (*Scalef)(GLfloat x, GLfloat y, GLfloat z);
  // Display lists.
  GLuint (*GenLists)(GLsizei range);
  void (*NewList)(GLuint list, GLenum mode);
  void (*EndList)();
  void (*DeleteLists)(GLuint list, GLsizei range);
  // Render state that decides how a triangle looks.
  void (*Enable)(GLenum cap);
  void (*Disable)(GLenum cap);
  void (*CullFace)(GLenum mode);
  void (*FrontFace)(GLenum mode);
  void (*BlendFunc)(GLenum sfactor, GLenum dfactor);
  void (*AlphaFunc)(GLenum func, GLclampf ref);
  void (*DepthMask)(GLboolean flag);
  // View and light set-up.
  void (*ClearColor)(GLclampf r, GLclampf g, GLclampf b, GLclampf a);
  void (*ClearDepth)(GLclampd depth);
  void (*Viewport)(GLint x, GLint y, GLsizei w, GLsizei h);
  void (*Ortho)(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f);
  void (*Perspective)(GLdouble fovy, GLdouble aspect, GLdouble znear, GLdouble zfar);  // GLU's
  void (*DepthFunc)(GLenum func);
  void (*Color4f)(GLfloat r, GLfloat g, GLfloat b, GLfloat a);
  void (*LightModeli)(GLenum pname, GLint param);
  void (*Lightfv)(GLenum light, GLenum pname, const GLfloat* params);
  void (*Hint)(GLenum target, GLenum mode);
  void (*PointSize)(GLfloat size);
  // The context check (glcontext.h) of the model builder.
  const GLubyte* (*GetString)(GLenum name);
};

// The system GL: each entry a one-line forward to the call of the same name, so that whatever
// provides the usual gl names at link time (the system library, a GL layered over another API, a
// test's recording stand-in) is the one called.
const gl_calls& system_gl();

// The calls in use. A capture points it at its own record while it runs and back afterwards.
extern const gl_calls* gl;

}  // namespace Palvento
