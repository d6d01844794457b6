// The check made before anything that creates OpenGL names (textures, display lists): without a
// current context GL hands out name 0 and drops every call, so a program would draw nothing.
#pragma once
#include <GL/gl.h>

#include <string>

#include <palvento/core/fatal.h>

namespace Palvento {

// Stops with a fatal error naming `operation` when `version`, GL's answer to
// glGetString(GL_VERSION), is null: GL answers null while no context is current on this thread
// (libglvnd and Mesa alike).
inline void require_gl_context(const char* operation, const GLubyte* version) {
  if (version != nullptr) return;
  throw FatalError(std::string(operation) +
                   ": no OpenGL context is current; create the window (CREATEOGLWINDOW) before "
                   "loading textures, building models or preparing text");
}

// The same check, asking the system GL.
inline void require_gl_context(const char* operation) {
  require_gl_context(operation, glGetString(GL_VERSION));
}

}  // namespace Palvento
