// The capture's record of the emitters' GL calls (private to the capture): matrix stacks, current
// normal and texture coordinate, primitives assembled into triangles, display lists, render state.
#pragma once
#include <GL/gl.h>

#include <vector>

#include <palvento/capture/capture.h>
#include <palvento/render/gl_seam.h>

namespace capture {

// The calls that record instead of drawing.
const Palvento::gl_calls& recording_calls();

// Resets the recording: identity matrices, the showcase's start-up state (culling of back faces
// on, counter-clockwise front faces, texturing on, blending and alpha test off), no lists.
void begin();

// Moves out the triangles recorded into display list `name` (none for an unknown name).
std::vector<batch> take_list(GLuint name);

}  // namespace capture
