// The check made before anything that creates OpenGL names (textures, display lists): without a
// current context GL hands out name 0 and drops every call, so a program would draw nothing.
#pragma once
#include <GL/gl.h>

#include <string>

#include <palvento/core/fatal.h>

namespace Palvento {

// Stops with a fatal error naming `operation` when no OpenGL context is current on this thread.
// GL answers glGetString with null while no context is current (libglvnd and Mesa alike). Inline
// so that every compilation of the caller (the capture library's too) asks its own GL entry.
inline void require_gl_context(const char* operation) {
  if (glGetString(GL_VERSION) != nullptr) return;
  throw FatalError(std::string(operation) +
                   ": no OpenGL context is current; create the window (CREATEOGLWINDOW) before "
                   "loading textures, building models or preparing text");
}

}  // namespace Palvento
