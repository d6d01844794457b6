// An author's viewer for one .vorm model: framed to its bounds, turned with a left drag, zoomed
// with the wheel or a right drag, reloaded from its file with R; a bad file's error is shown in
// a box captioned "Error" and the viewer goes on with what it showed before.
#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <palvento/VORM_Model.h>
#include <palvento/capture/capture.h>
#include <palvento/core/messagebox.h>
#include <palvento/winsys/native_backend.h>
#include <palvento/winsys/window_system.h>
#include <palvento/window/msgpump.h>
#include <palvento/window/window.h>

#include "viewer.h"

using namespace Palvento;
using namespace VORM_Model;

namespace {

constexpr LONGINT SHOWN = 0;    // the slot drawn
constexpr LONGINT TRYING = 1;   // a reload lands here first, so a bad file leaves SHOWN alone
constexpr LONGINT KEY_R = 'R';
constexpr double HALF_FIELD_OF_VIEW = 22.5 * 3.14159265358979323846 / 180;  // OPENGL_INIT's 45 degrees
constexpr double ZOOM_STEP = 1.1;  // per wheel notch, and per 2 units of right-drag depth

const char* program_name = "model_viewer";
const char* model_file = nullptr;
const char* image_file = "";
long frames_left = -1;

// Where the camera looks and from how far, from the model's bounds.
struct framing {
  float centre[3] = {0, 0, 0};
  double radius = 1;
};
framing frame;
double wheel_notches = 0;

// The bounds of the slot as drawn (element transforms and placement), through the capture of
// what its build emits.
framing frame_of(LONGINT slot) {
  capture::model_mesh mesh = capture::capture_model(slot);
  const TGLCONRECTION& c = VORMMDL[slot].CONRECTION;
  const bool scaled = c.SX > 0 && c.SY > 0 && c.SZ > 0;
  const float offset[3] = {c.X, c.Y, c.Z};
  const float scale[3] = {scaled ? c.SX : 1, scaled ? c.SY : 1, scaled ? c.SZ : 1};
  float low[3] = {0, 0, 0}, high[3] = {0, 0, 0};
  bool any = false;
  for (const auto& kind : mesh.kinds)
    for (const capture::batch& b : kind)
      for (const capture::vertex& v : b.vertices) {
        float p[3];
        for (int a = 0; a < 3; ++a) p[a] = offset[a] + scale[a] * v.position[a];
        if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) continue;
        for (int a = 0; a < 3; ++a) {
          low[a] = any ? std::min(low[a], p[a]) : p[a];
          high[a] = any ? std::max(high[a], p[a]) : p[a];
        }
        any = true;
      }
  framing f;
  if (!any) return f;
  double diagonal = 0;
  for (int a = 0; a < 3; ++a) {
    f.centre[a] = static_cast<float>((static_cast<double>(low[a]) + high[a]) / 2);
    const double extent = static_cast<double>(high[a]) - low[a];  // float could overflow
    diagonal += extent * extent;
  }
  f.radius = std::max(std::sqrt(diagonal) / 2, 1e-3);
  return f;
}

// Reads the model file into the trying slot; only a model that reads and builds replaces the
// one shown. A bad file's stop is shown in a box and leaves the viewer as it was.
void load_model() {
  // The loader skips a missing file without a word; the viewer says it.
  if (!FILEEXIST(model_file)) {
    std::fprintf(stderr, "%s: %s: no such file (or not a regular file)\n", program_name, model_file);
    return;
  }
  try {
    std::memset(&VORMMDL[TRYING], 0, sizeof(TGLPRIMITIVEMODEL));
    LOADMODELVORM(model_file, TRYING);
    framing f = frame_of(TRYING);
    VORMMDL[SHOWN] = VORMMDL[TRYING];
    FILEMDLVORM[SHOWN] = FILEMDLVORM[TRYING];
    BUILDMODELVORM(SHOWN);
    frame = f;
  } catch (const FatalError& e) {
    std::fprintf(stderr, "%s: %s\n", program_name, e.what());
    std::string text = std::string(e.what()) + "\n\nFix the file and press R to read it again.";
    platform::message_box(text.c_str(), "Error", platform::MB_OK | platform::MB_ICONERROR);
  }
}

// Zoom steps either way from the fitted view: 1.1^100, about 14,000 times nearer or farther.
constexpr double MOST_ZOOM_STEPS = 100;
bool zoom_limit_said = false;

// Camera distance in units of the model's radius (the view is set up in those units, so any
// model single precision holds gives finite planes and light): the bounding sphere fills the
// view, then the wheel and the right drag zoom, held within MOST_ZOOM_STEPS (said once).
double camera_distance() {
  const double fit = 1 / std::sin(HALF_FIELD_OF_VIEW) * 1.05;
  double steps = wheel_notches + DEPTH / 2;
  if (!(std::fabs(steps) <= MOST_ZOOM_STEPS)) {
    steps = steps < 0 ? -MOST_ZOOM_STEPS : MOST_ZOOM_STEPS;
    if (!zoom_limit_said) std::fprintf(stderr, "%s: zoom held at its limit\n", program_name);
    zoom_limit_said = true;
  }
  return fit * std::pow(ZOOM_STEP, -steps);
}

// Near and far planes around the model, wherever the zoom has put the camera.
void set_projection(double distance) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  const double near_plane = std::max(distance - 2, distance / 1000);
  gluPerspective(45.0, static_cast<double>(WIDTH) / HEIGHT, near_plane, distance + 2);
  glMatrixMode(GL_MODELVIEW);
}

// One pass of the pump; a wheel message (which the toolkit leaves alone) zooms.
void pump() {
  MSG_.MESSAGE = 0;
  SETGLMSG();
  if (MSG_.MESSAGE == platform::WM_MOUSEWHEEL)
    wheel_notches += static_cast<int16_t>(static_cast<uint32_t>(MSG_.WPARAM) >> 16) / 120.0;
}

// A drag's turn in degrees with whole turns taken off, so any drag stays a finite angle.
double turn_of(double degrees) { return std::isfinite(degrees) ? std::fmod(degrees, 360.0) : 0; }

void draw() {
  const double distance = camera_distance();
  set_projection(distance);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();
  glTranslated(0, 0, -distance);
  PUTGLPOINTLIGHT(GL_LIGHT0, 1, 0, 4, 4, 0.1f);
  TEXTUREON();
  glRotated(20 + turn_of(XROT), 1, 0, 0);
  glRotated(-30 + turn_of(YROT), 0, 1, 0);
  glScaled(1 / frame.radius, 1 / frame.radius, 1 / frame.radius);
  glTranslatef(-frame.centre[0], -frame.centre[1], -frame.centre[2]);
  PUTMODELVORM(SHOWN);
}

int run_viewer() {
  platform::use_native_backend();
  platform::use_native_message_boxes();
  OGLWINDOWSETTING(ARROW, "", GENERIC, "");
  const std::string caption = std::string("Model viewer - ") + model_file + "  (drag: turn, wheel: zoom, R: reload)";
  CREATEOGLWINDOW(caption.c_str(), 800, 600, 32, false);
  OPENGL_INIT(400, 0, 0.25, 0.25, 0.3);
  SETGLREFRACTIVE();
  SETGLLIGHT(GL_LIGHT0, 0, 0, 0, 0.1f);
  if (*image_file) LOADTEXTUREMODEL(image_file, SHOWN);
  load_model();
  MSPEED = 1;
  bool r_was_down = false;
  do {
    pump();
    const bool r_down = SETKEY[KEY_R] != 0;
    if (r_down && !r_was_down) load_model();
    r_was_down = r_down;
    draw();
    platform::swap_buffers(DCWINDOW);
    if (frames_left > 0 && --frames_left == 0) break;
  } while (ACTIVE);
  DELETEOGLWINDOW();
  return 0;
}

}  // namespace

int view_model(const char* program, const char* model, const char* image, long frames) {
  program_name = program;
  model_file = model;
  image_file = image ? image : "";
  frames_left = frames;
  return run_program(program, run_viewer);
}
