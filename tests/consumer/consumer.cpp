// A program of a toolkit user, built outside the tree against the installed package (CMake or
// pkg-config) or the embedded tree: it writes a one-box model, draws it and checks two pixels.
// Usage: consumer FOLDER (where the model file is written). Exit code 0 when the box is seen.
#include <GL/gl.h>

#include <cstdio>
#include <string>

#include <palvento/VORM_Model.h>

using namespace Palvento;
using namespace VORM_Model;

namespace {

std::string model_file;

// One marker line: "[" in column 2, the value right-aligned in columns 5-18.
void value(std::FILE* f, const char* text) { std::fprintf(f, " [  %14s\n", text); }

// A box of half-extent 3 at the origin, untextured; every other kind has no element.
bool write_model() {
  std::FILE* f = std::fopen(model_file.c_str(), "w");
  if (!f) return false;
  std::fprintf(f, "; one box\n [ VORM model: box\n");
  for (const char* v : {"0.0", "0.0", "0.0", "1.0", "1.0", "1.0"}) value(f, v);  // placement
  value(f, "0");  // triangles
  value(f, "0");  // quads
  value(f, "1");  // boxes
  for (const char* v : {"0", "0",                      // blend, sprite
                        "0.0", "0.0", "1.0", "1.0", "0.0",  // texture TX TY TSX TSY TR
                        "0.0", "0.0", "0.0",          // X Y Z
                        "0.0", "0.0", "0.0",          // RX RY RZ
                        "3.0", "3.0", "3.0"})         // SX SY SZ
    value(f, v);
  for (int kind = 0; kind < 5; ++kind) value(f, "0");  // joint and morph tubes, caps, spheres, tori
  return std::fclose(f) == 0;
}

int draw() {
  if (!write_model()) return 1;
  CREATEOGLWINDOW("Consumer", 160, 120, 32, false);  // the window and its GL context first
  OPENGL_INIT(400, 0, 0, 0, 0);                      // black background
  LOADMODELVORM(model_file.c_str(), 0);
  BUILDMODELVORM(0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();
  glTranslatef(0, 0, -20);
  glColor3f(1, 1, 1);
  PUTMODELVORM(0);
  glFinish();
  unsigned char centre[4] = {}, corner[4] = {};
  glReadPixels(80, 60, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, centre);
  glReadPixels(2, 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, corner);
  DELETEOGLWINDOW();
  std::printf("centre %d %d %d, corner %d %d %d\n", centre[0], centre[1], centre[2], corner[0], corner[1],
              corner[2]);
  const bool box_seen = centre[0] + centre[1] + centre[2] > 60;
  const bool background_seen = corner[0] + corner[1] + corner[2] == 0;
  return box_seen && background_seen ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: consumer FOLDER\n");
    return 2;
  }
  model_file = std::string(argv[1]) + "/box.vorm";
  return run_program("consumer", draw);
}
