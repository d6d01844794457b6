// The OpenGL ES 2.0 entry points the layer draws with, reached through the context's procedure
// addresses (the layer defines the GL 1.1 names itself, so it can link none of them).
#ifndef PALVENTO_PORTABLE_GL_ES_FUNCTIONS_H
#define PALVENTO_PORTABLE_GL_ES_FUNCTIONS_H

#include <GL/gl.h>

#include "portable_gl.h"

namespace pgl {

// The character type of every string the ES entry points take or fill: attribute and uniform
// names, shader source and info logs. Because it is plain char, std::string::c_str() results and
// char arrays pass straight through, as compile, link and succeeded in draw.cpp pass them.
typedef char es_char;

// X(return type, name without gl, parameter list)
#define PGL_ES_FUNCTIONS(X)                                                                            \
  X(void, ActiveTexture, (GLenum))                                                                    \
  X(void, AttachShader, (GLuint, GLuint))                                                             \
  X(void, BindAttribLocation, (GLuint, GLuint, const es_char*))                                       \
  X(void, BindBuffer, (GLenum, GLuint))                                                               \
  X(void, BindTexture, (GLenum, GLuint))                                                              \
  X(void, BlendFunc, (GLenum, GLenum))                                                                \
  X(void, BufferData, (GLenum, long, const void*, GLenum))                                            \
  X(void, BufferSubData, (GLenum, long, long, const void*))                                           \
  X(void, Clear, (GLbitfield))                                                                        \
  X(void, ClearColor, (GLfloat, GLfloat, GLfloat, GLfloat))                                           \
  X(void, ClearDepthf, (GLfloat))                                                                     \
  X(void, ColorMask, (GLboolean, GLboolean, GLboolean, GLboolean))                                    \
  X(void, CompileShader, (GLuint))                                                                    \
  X(GLuint, CreateProgram, (void))                                                                    \
  X(GLuint, CreateShader, (GLenum))                                                                   \
  X(void, CullFace, (GLenum))                                                                         \
  X(void, DeleteBuffers, (GLsizei, const GLuint*))                                                    \
  X(void, DeleteShader, (GLuint))                                                                     \
  X(void, DeleteTextures, (GLsizei, const GLuint*))                                                   \
  X(void, DepthFunc, (GLenum))                                                                        \
  X(void, DepthMask, (GLboolean))                                                                     \
  X(void, DepthRangef, (GLfloat, GLfloat))                                                            \
  X(void, Disable, (GLenum))                                                                          \
  X(void, DisableVertexAttribArray, (GLuint))                                                         \
  X(void, DrawArrays, (GLenum, GLint, GLsizei))                                                       \
  X(void, DrawElements, (GLenum, GLsizei, GLenum, const void*))                                       \
  X(void, Enable, (GLenum))                                                                           \
  X(void, EnableVertexAttribArray, (GLuint))                                                          \
  X(void, Finish, (void))                                                                             \
  X(void, Flush, (void))                                                                              \
  X(void, FrontFace, (GLenum))                                                                        \
  X(void, GenBuffers, (GLsizei, GLuint*))                                                             \
  X(void, GenTextures, (GLsizei, GLuint*))                                                            \
  X(GLenum, GetError, (void))                                                                         \
  X(void, GetIntegerv, (GLenum, GLint*))                                                              \
  X(void, GetProgramiv, (GLuint, GLenum, GLint*))                                                     \
  X(void, GetProgramInfoLog, (GLuint, GLsizei, GLsizei*, es_char*))                                   \
  X(void, GetShaderiv, (GLuint, GLenum, GLint*))                                                      \
  X(void, GetShaderInfoLog, (GLuint, GLsizei, GLsizei*, es_char*))                                    \
  X(const GLubyte*, GetString, (GLenum))                                                              \
  X(GLint, GetUniformLocation, (GLuint, const es_char*))                                              \
  X(void, LineWidth, (GLfloat))                                                                       \
  X(void, LinkProgram, (GLuint))                                                                      \
  X(void, PixelStorei, (GLenum, GLint))                                                               \
  X(void, PolygonOffset, (GLfloat, GLfloat))                                                          \
  X(void, ReadPixels, (GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*))                        \
  X(void, Scissor, (GLint, GLint, GLsizei, GLsizei))                                                  \
  X(void, ShaderSource, (GLuint, GLsizei, const es_char* const*, const GLint*))                       \
  X(void, TexImage2D, (GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*))   \
  X(void, TexParameteri, (GLenum, GLenum, GLint))                                                     \
  X(void, TexSubImage2D, (GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, const void*))\
  X(void, Uniform1i, (GLint, GLint))                                                                  \
  X(void, Uniform1f, (GLint, GLfloat))                                                                \
  X(void, Uniform1fv, (GLint, GLsizei, const GLfloat*))                                               \
  X(void, Uniform1iv, (GLint, GLsizei, const GLint*))                                                 \
  X(void, Uniform2fv, (GLint, GLsizei, const GLfloat*))                                               \
  X(void, Uniform3fv, (GLint, GLsizei, const GLfloat*))                                               \
  X(void, Uniform4fv, (GLint, GLsizei, const GLfloat*))                                               \
  X(void, UniformMatrix3fv, (GLint, GLsizei, GLboolean, const GLfloat*))                              \
  X(void, UniformMatrix4fv, (GLint, GLsizei, GLboolean, const GLfloat*))                              \
  X(void, UseProgram, (GLuint))                                                                       \
  X(void, VertexAttrib4f, (GLuint, GLfloat, GLfloat, GLfloat, GLfloat))                               \
  X(void, VertexAttribPointer, (GLuint, GLint, GLenum, GLboolean, GLsizei, const void*))              \
  X(void, Viewport, (GLint, GLint, GLsizei, GLsizei))

// ES 3.0 entry points the layer uses where they exist (reading the depth buffer and a list's
// buffers back).
#define PGL_ES3_FUNCTIONS(X)                                                                           \
  X(void*, MapBufferRange, (GLenum, long, long, GLbitfield))                                          \
  X(GLboolean, UnmapBuffer, (GLenum))                                                                 \
  X(void, GenFramebuffers, (GLsizei, GLuint*))                                                        \
  X(void, DeleteFramebuffers, (GLsizei, const GLuint*))                                               \
  X(void, BindFramebuffer, (GLenum, GLuint))                                                          \
  X(void, FramebufferTexture2D, (GLenum, GLenum, GLenum, GLuint, GLint))                              \
  X(GLenum, CheckFramebufferStatus, (GLenum))                                                         \
  X(void, BlitFramebuffer, (GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield, GLenum))

// Turns one X(return type, name, parameter list) entry into a pointer member with that signature,
// named as the entry point without its gl prefix and starting out null. For example, X(void,
// Viewport, (GLint, GLint, GLsizei, GLsizei)) becomes void (GLAPIENTRY* Viewport)(GLint, GLint,
// GLsizei, GLsizei) = nullptr. GLAPIENTRY gives the members the calling convention that the GL
// headers declare for entry points. The macro is defined only around the struct and undefined
// right after it, so the name stays free elsewhere.
#define PGL_ES_POINTER(ret, name, params) ret(GLAPIENTRY* name) params = nullptr;
// One function pointer per entry point, called as c.es.Name(...) in draw.cpp. The two lists are
// the only place the signatures are written, and load_es_functions expands the same lists. A new
// entry point therefore takes one line in PGL_ES_FUNCTIONS or PGL_ES3_FUNCTIONS and gets both its
// member and its lookup, so the member name and the looked-up gl name cannot drift apart.
struct es_functions {
  // The ES 2 pointers come first, then the ES 3 ones. When load_es_functions returns true, every
  // ES 2 pointer is set. An ES 3 pointer stays null wherever the loader found no such function, so
  // it must be tested before it is called. Copying the struct copies only the addresses.
  PGL_ES_FUNCTIONS(PGL_ES_POINTER)
  PGL_ES3_FUNCTIONS(PGL_ES_POINTER)
};
#undef PGL_ES_POINTER

// Fills `es` through `load`; false when any entry point is missing.
bool load_es_functions(es_functions& es, pgl_proc_loader load);

}  // namespace pgl

#endif
