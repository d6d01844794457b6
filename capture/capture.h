// Capture of the emitters into triangle meshes: the model builder and the emitters it calls, run
// with the capture's own calls in the GL seam (render/gl_seam.h), so that they build meshes
// instead of drawing.
//
// Use:
//   #include <palvento/capture/capture.h>   (link vorm_capture, and GL as for the model module)
//   capture::model_mesh m = capture::capture_model(slot);   // slot loaded by LOADMODELVORM
//   for (const capture::batch& b : m.kinds[k]) ... b.vertices (3 per triangle) ...
// No OpenGL context is needed and nothing is drawn; the slot's list fields are left as they
// were, so a slot built for drawing can be captured too. Positions and normals are in the
// model's own space (the element transforms applied, the placement not), texture coordinates
// went through each element's texture matrix, and every triangle is counter-clockwise seen
// from the side it shows: back sides drawn with front faces culled come out reversed.
// merged() joins a model's batches of the same look, ready for a vertex buffer per look.
#pragma once
#include <GL/gl.h>

#include <array>
#include <cstddef>
#include <vector>

#include <palvento/core/types.h>

namespace capture {

struct vertex {
  float position[3];
  float normal[3];    // unit length (as drawn with normalisation on)
  float texcoord[2];  // s, t as OpenGL samples them: t = 0 is the first row uploaded
};

// The render state a triangle was drawn in, as far as it changes how it looks.
struct look {
  bool blend = false;         // blending on, with blend_src / blend_dst
  GLenum blend_src = GL_SRC_ALPHA;
  GLenum blend_dst = GL_ONE;
  bool alpha_test = false;    // fragments kept only where alpha_func(alpha, alpha_ref) holds
  GLenum alpha_func = GL_ALWAYS;
  float alpha_ref = 0;
  bool double_sided = false;  // face culling was off: both sides show
  bool textured = true;       // 2D texturing on

  bool operator==(const look&) const = default;
};

// Triangles of one look, three vertices each.
struct batch {
  look state;
  std::vector<vertex> vertices;
};

// The eight lists of one model slot, in kind order (triangle, quad, cube, joint tube, morph tube,
// semisphere, sphere, torus).
constexpr int KIND_COUNT = 8;
struct model_mesh {
  std::array<std::vector<batch>, KIND_COUNT> kinds;
};

// Runs the model builder for slot NUM (0..150) against the capture; the slot's list fields
// keep their values. Fatal stops of the builder (a bad slot number) pass through.
model_mesh capture_model(Palvento::LONGINT NUM);

// All batches of a model joined by look, in order of first appearance.
std::vector<batch> merged(const model_mesh& mesh);
// The same, taking the vertices over instead of copying them where it can.
std::vector<batch> merged(model_mesh&& mesh);

// Number of triangles in a model.
std::size_t triangle_count(const model_mesh& mesh);

}  // namespace capture
