// Force-included (-include) into the second compilation of the emitter and builder sources that
// makes the capture library: their OpenGL calls and their own public names are renamed here.
//
// Why renamed: the same sources are compiled twice, once against real OpenGL (palvento_gl,
// vorm_model) and once against the capture (vorm_capture), and a program may link both (the vorm
// tool draws and exports). Every function those sources define outside an anonymous namespace
// therefore gets a capture_ name in the second compilation. A function added to one of these
// sources must be added to the list below, or linking both libraries fails with a duplicate
// symbol naming it. Every gl call those sources make must have its capture_ stand-in below, or
// the capture library needs libGL (an undefined reference naming the call).
#pragma once
#include <GL/gl.h>
#include <GL/glu.h>

// Geometry.
void capture_glBegin(GLenum mode);
void capture_glEnd();
void capture_glVertex3f(GLfloat x, GLfloat y, GLfloat z);
void capture_glNormal3f(GLfloat x, GLfloat y, GLfloat z);
void capture_glTexCoord2f(GLfloat s, GLfloat t);

// Matrices.
void capture_glMatrixMode(GLenum mode);
void capture_glPushMatrix();
void capture_glPopMatrix();
void capture_glLoadIdentity();
void capture_glTranslatef(GLfloat x, GLfloat y, GLfloat z);
void capture_glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z);
void capture_glScalef(GLfloat x, GLfloat y, GLfloat z);

// Display lists.
GLuint capture_glGenLists(GLsizei range);
void capture_glNewList(GLuint list, GLenum mode);
void capture_glEndList();

// Render state that decides how a triangle looks.
void capture_glEnable(GLenum cap);
void capture_glDisable(GLenum cap);
void capture_glCullFace(GLenum mode);
void capture_glFrontFace(GLenum mode);
void capture_glBlendFunc(GLenum sfactor, GLenum dfactor);
void capture_glAlphaFunc(GLenum func, GLclampf ref);
void capture_glDepthMask(GLboolean flag);

// View and light set-up: no part of a model; the capture takes and ignores them.
void capture_glClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a);
void capture_glClearDepth(GLclampd depth);
void capture_glViewport(GLint x, GLint y, GLsizei w, GLsizei h);
void capture_glOrtho(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f);
void capture_gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble znear, GLdouble zfar);
void capture_glDepthFunc(GLenum func);
void capture_glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a);
void capture_glLightModeli(GLenum pname, GLint param);
void capture_glLightfv(GLenum light, GLenum pname, const GLfloat* params);
void capture_glHint(GLenum target, GLenum mode);
void capture_glPointSize(GLfloat size);

// The context check (toolkit/glcontext.h): the capture stands ready at any time, like a current
// context, so building a model into meshes never stops on it.
const GLubyte* capture_glGetString(GLenum name);

#define glBegin capture_glBegin
#define glEnd capture_glEnd
#define glVertex3f capture_glVertex3f
#define glNormal3f capture_glNormal3f
#define glTexCoord2f capture_glTexCoord2f
#define glMatrixMode capture_glMatrixMode
#define glPushMatrix capture_glPushMatrix
#define glPopMatrix capture_glPopMatrix
#define glLoadIdentity capture_glLoadIdentity
#define glTranslatef capture_glTranslatef
#define glRotatef capture_glRotatef
#define glScalef capture_glScalef
#define glGenLists capture_glGenLists
#define glNewList capture_glNewList
#define glEndList capture_glEndList
#define glEnable capture_glEnable
#define glDisable capture_glDisable
#define glCullFace capture_glCullFace
#define glFrontFace capture_glFrontFace
#define glBlendFunc capture_glBlendFunc
#define glAlphaFunc capture_glAlphaFunc
#define glDepthMask capture_glDepthMask
#define glClearColor capture_glClearColor
#define glClearDepth capture_glClearDepth
#define glViewport capture_glViewport
#define glOrtho capture_glOrtho
#define gluPerspective capture_gluPerspective
#define glDepthFunc capture_glDepthFunc
#define glColor4f capture_glColor4f
#define glLightModeli capture_glLightModeli
#define glLightfv capture_glLightfv
#define glHint capture_glHint
#define glPointSize capture_glPointSize
#define glGetString capture_glGetString

// The public names of the twice-compiled sources (toolkit/normals.cpp, toolkit/solids.cpp,
// toolkit/view.cpp, model/faces.cpp, model/tubes.cpp, model/builder.cpp).
#define FINDNORMAL capture_FINDNORMAL
#define require_gl_context capture_require_gl_context
#define REDUCETOUNIT capture_REDUCETOUNIT
#define LINEFREE capture_LINEFREE
#define emit_fnormal capture_emit_fnormal
#define CUBO capture_CUBO
#define SFERA capture_SFERA
#define CALOTTA capture_CALOTTA
#define TOROIDE capture_TOROIDE
#define OPENGL_INIT capture_OPENGL_INIT
#define OPENGL_I2D capture_OPENGL_I2D
#define SETGLREFRACTIVE capture_SETGLREFRACTIVE
#define SETGLSPRITE capture_SETGLSPRITE
#define SETGLSPRITEOFF capture_SETGLSPRITEOFF
#define SETGLLIGHT capture_SETGLLIGHT
#define PUTGLPOINTLIGHT capture_PUTGLPOINTLIGHT
#define TEXTUREON capture_TEXTUREON
#define TEXTUREOFF capture_TEXTUREOFF
#define TTRIANGOLO_ capture_TTRIANGOLO_
#define TTRIANGOLO2_ capture_TTRIANGOLO2_
#define QUAD_ capture_QUAD_
#define QUAD2_ capture_QUAD2_
#define CONOTRONCO_ capture_CONOTRONCO_
#define CONOTRONCO2_ capture_CONOTRONCO2_
#define DISCO_ capture_DISCO_
#define DISCO2_ capture_DISCO2_
#define GIUTOTUBO_ capture_GIUTOTUBO_
#define GIUTOTUBO2_ capture_GIUTOTUBO2_
#define BUILDMODELVORM capture_BUILDMODELVORM
#define emit_model_immediate capture_emit_model_immediate
#define calotta_vertex_count capture_calotta_vertex_count
#define toroide_vertex_count capture_toroide_vertex_count
#define conotronco_vertex_count capture_conotronco_vertex_count
#define disco_vertex_count capture_disco_vertex_count
#define giutotubo_vertex_count capture_giutotubo_vertex_count
#define model_vertex_count capture_model_vertex_count
#define program_vertex_count capture_program_vertex_count
#define require_program_vertices capture_require_program_vertices

// Tells the twice-compiled sources that their lists are read back at once and never replayed:
// nothing of a build lasts beyond the capture.
#define PALVENTO_GL_CAPTURE 1
