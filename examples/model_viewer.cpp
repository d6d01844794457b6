// Shows one .vorm model with its image, turning on the showcase's turntable view.
// Usage: example_model_viewer MODEL [IMAGE] [--frames N]
//   MODEL, IMAGE  file names (backslashes or slashes); IMAGE is a BMP, TGA or PCX file
//   --frames N    quit after N frames (for scripted screenshots); Escape quits too
// Drag with the left button to tilt and turn the model by hand.
#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "VORM_Model.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/window_system.h"
#include "window/msgpump.h"
#include "window/window.h"

using namespace Palvento;
using namespace VORM_Model;

namespace {

const char* model_file = nullptr;
const char* image_file = "";
long frames_left = -1;

int viewer() {
  platform::use_sdl_backend();
  platform::use_desktop_message_boxes();
  OGLWINDOWSETTING(ARROW, "", GENERIC, "");
  CREATEOGLWINDOW("Model viewer", 800, 600, 32, false);
  OPENGL_INIT(400, 0, 0, 0, 0);
  SETGLREFRACTIVE();
  SETGLLIGHT(GL_LIGHT0, 0, 0, 0, 0.1f);
  if (*image_file) LOADTEXTUREMODEL(image_file, 0);
  LOADMODELVORM(model_file, 0);
  BUILDMODELVORM(0);
  MSPEED = 1;
  SINGLE turn = 0;
  do {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SETGLMSG();
    // The showcase's scene matrix and light, the model on the turntable.
    glLoadIdentity();
    glScalef(0.25f, 0.25f, 0.25f);
    glTranslatef(0, 0, -100);
    PUTGLPOINTLIGHT(GL_LIGHT0, 1, 0, 20, 0, 0.1f);
    TEXTUREON();
    glPushMatrix();
    glRotatef(35 + XROT, 1, 0, 0);
    glRotatef(turn + YROT, 0, 1, 0);
    PUTMODELVORM(0);
    glPopMatrix();
    platform::swap_buffers(DCWINDOW);
    if (!LEFTMOUSEDOWN) turn += 1;
    if (frames_left > 0 && --frames_left == 0) break;
  } while (ACTIVE);
  DELETEOGLWINDOW();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) frames_left = std::atol(argv[++i]);
    else if (!model_file) model_file = argv[i];
    else image_file = argv[i];
  }
  if (!model_file) {
    std::fprintf(stderr, "usage: %s MODEL [IMAGE] [--frames N]\n", argv[0]);
    return 2;
  }
  return run_program("model_viewer", viewer);
}
