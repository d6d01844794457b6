// vorm render: one model drawn offscreen through the toolkit (the same lists, light and view set-up
// as the showcase), framed to its bounds, read back and written as a PNG.
#include <GL/gl.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <palvento/Palvento.h>
#include <palvento/VORM_Model.h>
#include <palvento/export/model_scene.h>
#include <palvento/export/output_files.h>
#include "cli.h"
#include <palvento/io/files.h>
#include <palvento/winsys/sdl/sdl_backend.h>
#include <palvento/winsys/window_system.h>

namespace vorm_tool {

namespace {

constexpr int SLOT = 0;
constexpr double FIELD_OF_VIEW = 45.0;  // OPENGL_INIT's vertical field of view, degrees
// The showcase's car, about 25 units from its centre to a corner, is lit from 8 of those
// radii above; a model of radius r gets the same light scaled by r / 25.
constexpr double SHOWCASE_CAR_RADIUS = 25.0;

// An angle in degrees; refused when it is not a number or lies beyond single precision (it would
// reach OpenGL as infinity). Whole turns are taken off, so a large angle keeps its precision.
bool number_of(const std::string& text, double& value) {
  if (text.empty()) return true;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (!end || *end != 0 || !std::isfinite(v) || std::fabs(v) > FLT_MAX) return false;
  value = std::fmod(v, 360.0);
  return true;
}

bool size_of(const std::string& text, int& w, int& h) {
  if (text.empty()) return true;
  unsigned a = 0, b = 0;
  char tail = 0;
  if (std::sscanf(text.c_str(), "%ux%u%c", &a, &b, &tail) != 2) return false;
  if (a < 1 || b < 1 || a > 8192 || b > 8192) return false;
  w = static_cast<int>(a);
  h = static_cast<int>(b);
  return true;
}

// The centre and radius of the bounds' sphere; false when the bounds reach beyond single
// precision (a placement that scales a model past it), where nothing can be framed.
bool sphere_of(const double lo[3], const double hi[3], double centre[3], double& radius) {
  radius = 0;
  for (int k = 0; k < 3; ++k) {
    if (!(std::fabs(lo[k]) <= FLT_MAX && std::fabs(hi[k]) <= FLT_MAX)) return false;
    centre[k] = (lo[k] + hi[k]) / 2;
    radius += (hi[k] - lo[k]) * (hi[k] - lo[k]);
  }
  radius = std::sqrt(radius) / 2;
  if (!(radius > 0)) radius = 1;
  return true;
}

// Draws slot SLOT into the current window and returns its pixels, top row first. The view is
// set up in units of the model's radius (the model scaled by 1 / radius inside it), so that a
// model of any size that single precision holds gives finite planes, distances and light.
std::vector<uint8_t> draw(const double centre[3], double radius, double yaw, double pitch) {
  using namespace Palvento;
  // The bounding sphere fits the narrower of the two fields of view.
  const double half_v = FIELD_OF_VIEW / 2 * M_PI / 180;
  const double half_h = std::atan(std::tan(half_v) * WIDTH / HEIGHT);
  const double distance = 1 / std::sin(std::min(half_v, half_h)) * 1.02;
  OPENGL_INIT(distance + 2, 0, 0, 0, 0);
  SETGLREFRACTIVE();
  SETGLLIGHT(GL_LIGHT0, 0, 0, 0, 0.1f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();
  glTranslatef(0, 0, static_cast<GLfloat>(-distance));
  glPushMatrix();
  const GLfloat k = static_cast<GLfloat>(1 / SHOWCASE_CAR_RADIUS);
  glScalef(k, k, k);
  // The showcase's light, 20 / 0.1 = 200 units above the car's centre.
  PUTGLPOINTLIGHT(GL_LIGHT0, 1, 0, 20, 0, 0.1f);
  glPopMatrix();
  glRotatef(static_cast<GLfloat>(pitch), 1, 0, 0);
  glRotatef(static_cast<GLfloat>(yaw), 0, 1, 0);
  glScaled(1 / radius, 1 / radius, 1 / radius);
  glTranslatef(static_cast<GLfloat>(-centre[0]), static_cast<GLfloat>(-centre[1]), static_cast<GLfloat>(-centre[2]));
  VORM_Model::PUTMODELVORM(SLOT);
  glFinish();
  std::vector<uint8_t> bottom_first(static_cast<size_t>(WIDTH) * HEIGHT * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, WIDTH, HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, bottom_first.data());
  std::vector<uint8_t> top_first(bottom_first.size());
  const size_t row = static_cast<size_t>(WIDTH) * 4;
  for (int y = 0; y < HEIGHT; ++y)
    std::copy_n(bottom_first.data() + (HEIGHT - 1 - y) * row, row, top_first.data() + y * row);
  return top_first;
}

namespace ws = Palvento::platform;
constexpr const char* WINDOW_CLASS = "VormRender";

int32_t render_window_proc(ws::HANDLE w, int32_t m, int32_t wp, int32_t lp) { return ws::def_window_proc(w, m, wp, lp); }

// A window of the given client size with its OpenGL context current and the toolkit's window
// globals set, so the view set-up routines frame it; false when the layer cannot make one.
bool open_window(int width, int height) {
  using namespace Palvento;
  Palvento::platform::use_sdl_backend();
  if (!ws::get_class_info(WINDOW_CLASS, nullptr)) ws::register_class({0, render_window_proc, 0, 0, 0, WINDOW_CLASS, 0});
  const ws::HANDLE window = ws::create_window(WINDOW_CLASS, "vorm render", ws::WS_POPUP | ws::WS_VISIBLE, ws::CW_USEDEFAULT,
                                              ws::CW_USEDEFAULT, width, height, 0, 0);
  if (!window) return false;
  const ws::HANDLE dc = ws::get_dc(window);
  const ws::PIXELFORMATDESCRIPTOR pfd{40, 1, ws::PFD_DRAW_TO_WINDOW | ws::PFD_SUPPORT_OPENGL | ws::PFD_DOUBLEBUFFER,
                                      0, 32, 32, 0, 0, 0, 0, 0};
  ws::set_pixel_format(dc, ws::choose_pixel_format(dc, pfd), pfd);
  const ws::HANDLE context = ws::gl_create_context(dc);
  if (!context || !ws::gl_make_current(dc, context)) {
    if (context) ws::gl_delete_context(context);
    ws::release_dc(window, dc);
    ws::destroy_window(window);
    return false;
  }
  HWINDOW = window;
  DCWINDOW = dc;
  RCWINDOW = context;
  WIDTH = width;
  HEIGHT = height;
  return true;
}

void close_window() {
  using namespace Palvento;
  ws::gl_make_current(DCWINDOW, 0);
  ws::gl_delete_context(RCWINDOW);
  ws::release_dc(HWINDOW, DCWINDOW);
  ws::destroy_window(HWINDOW);
  HWINDOW = DCWINDOW = RCWINDOW = 0;
}

}  // namespace

int run_render(const args& words) {
  options o;
  std::string error;
  if (!read_options(words, {"--image", "-o", "--size", "--yaw", "--pitch"}, {}, o, error))
    return usage_error("render", error);
  const std::string out = o.value("-o"), image = o.value("--image");
  if (o.words.empty()) return usage_error("render", "no model given");
  if (o.words.size() > 1) return usage_error("render", "one model at a time");
  if (out.empty()) return usage_error("render", "no output file given (-o OUT.png)");
  if (ending_of(out) != ".png") return usage_error("render", "'" + out + "' does not end in .png");
  int width = 800, height = 600;
  double yaw = 30, pitch = 35;
  if (!size_of(o.value("--size"), width, height))
    return usage_error("render", "--size takes WIDTHxHEIGHT, 1 to 8192 each, not '" + o.value("--size") + "'");
  if (!number_of(o.value("--yaw"), yaw))
    return usage_error("render", "--yaw takes degrees, a finite number of single precision, not '" + o.value("--yaw") + "'");
  if (!number_of(o.value("--pitch"), pitch))
    return usage_error("render",
                       "--pitch takes degrees, a finite number of single precision, not '" + o.value("--pitch") + "'");
  const std::string& model = o.words[0];
  std::vector<std::string> inputs = {model};
  if (!image.empty()) inputs.push_back(image);
  if (!vorm_export::check_output(out, "'" + out + "'", inputs, error)) return fail("render", EXIT_IO, error);

  // The model's bounds come from the capture, before any window exists.
  vorm_export::scene s;
  try {
    if (!vorm_export::model_scene(model, image, SLOT, s, error)) return fail("render", EXIT_IO, error);
  } catch (const Palvento::FatalError& e) {
    return fail("render", EXIT_BAD_MODEL, stop_report(e, model));
  }
  double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
  // A model that draws nothing is framed about its origin.
  if (!vorm_export::world_bounds(s, lo, hi))
    for (int k = 0; k < 3; ++k) lo[k] = hi[k] = 0;
  double centre[3], radius;
  if (!sphere_of(lo, hi, centre, radius))
    return fail("render", EXIT_BAD_MODEL, model + ": the placed model reaches beyond single precision; nothing to frame");

  // No display is needed: the windowing layer takes the screenless driver when it is named.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  if (!open_window(width, height)) return fail("render", EXIT_IO, "no OpenGL window to draw in");
  std::vector<uint8_t> pixels;
  // The slot keeps the image name's pointer, which lives only as long as this call's options:
  // it is cleared before the slot is drawn without an image and once the drawing is done.
  VORM_Model::IMAGEMDLVORM[SLOT] = nullptr;
  try {
    if (!image.empty()) VORM_Model::LOADTEXTUREMODEL(image.c_str(), SLOT);
    VORM_Model::BUILDMODELVORM(SLOT);
    pixels = draw(centre, radius, yaw, pitch);
  } catch (const Palvento::FatalError& e) {
    close_window();
    VORM_Model::IMAGEMDLVORM[SLOT] = nullptr;
    return fail("render", EXIT_BAD_MODEL, stop_report(e, model));
  }
  close_window();
  VORM_Model::IMAGEMDLVORM[SLOT] = nullptr;
  const std::vector<uint8_t> png = vorm_export::encode_png_top_first(width, height, pixels.data(), false);
  if (!vorm_export::write_output(out, png, inputs, error)) return fail("render", EXIT_IO, error);
  std::printf("wrote %s (%d x %d pixels, %zu bytes, %zu triangles)\n", out.c_str(), width, height, png.size(),
              triangles_of(s));
  return EXIT_GOOD;
}

}  // namespace vorm_tool
