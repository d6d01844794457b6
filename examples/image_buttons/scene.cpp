// The image-button example's scene (scene.h): the buttons' images and the model written at
// start-up, the window, the buttons and the command hook. Magenta is the colour cut away from
// each button's shape.
#include "image_buttons/scene.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include <palvento/Palvento.h>
#include <palvento/VORM_Model.h>
#include <palvento/winsys/window_system.h>
#include <palvento/window/status_bar.h>
#include <palvento/window/imagebutton.h>
#include <palvento/window/window.h>

#include "fixtures/image_files.h"

using namespace Palvento;

namespace image_buttons_example {

const char* const TITLE = "Pulsanti sagomati";

namespace {

constexpr int SIDE = 64;  // every button image is SIDE x SIDE

using fixtures::rgb;
constexpr rgb MAGENTA{255, 0, 255};

struct button_spec {
  LONGINT id;
  const char* name;
  int x, y;  // top-left corner in the window
  bool (*inside)(double x, double y);
  rgb colour;
  bool indexed;  // written as an 8-bit file with a colour table
};

bool in_circle(double x, double y) { return std::hypot(x - 31.5, y - 31.5) <= 28.0; }

// A right-pointing arrow head: the triangle (8, 6), (58, 32), (8, 58).
bool in_arrow(double x, double y) {
  const double ax = 8, ay = 6, bx = 58, by = 32, cx = 8, cy = 58;
  auto side = [](double px, double py, double qx, double qy, double rx, double ry) {
    return (qx - px) * (ry - py) - (qy - py) * (rx - px);
  };
  const double d1 = side(ax, ay, bx, by, x, y), d2 = side(bx, by, cx, cy, x, y), d3 = side(cx, cy, ax, ay, x, y);
  return d1 >= 0 && d2 >= 0 && d3 >= 0;
}

// A five-pointed star, points at radius 30, notches at radius 12, first point straight up.
bool in_star(double x, double y) {
  const double pi = 3.14159265358979323846;
  std::vector<std::pair<double, double>> poly;
  for (int i = 0; i < 10; ++i) {
    const double a = -pi / 2 + i * pi / 5, r = i % 2 ? 12.0 : 30.0;
    poly.push_back({31.5 + r * std::cos(a), 32.5 + r * std::sin(a)});
  }
  bool in = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const auto [xi, yi] = poly[i];
    const auto [xj, yj] = poly[j];
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
  }
  return in;
}

const button_spec BUTTONS[] = {
    {101, "cerchio", 30, 30, in_circle, {210, 40, 40}, false},
    {102, "freccia", 30, 120, in_arrow, {40, 170, 60}, false},
    {103, "stella", 30, 210, in_star, {230, 180, 30}, true},
};

uint8_t scaled(uint8_t v, double f) { return static_cast<uint8_t>(std::min(255.0, std::round(v * f))); }

// The state's colour: the normal one, lighter for hover, darker for pressed; shaded in four
// steps from top to bottom so the shape reads as raised.
rgb state_colour(rgb base, char state, int y) {
  const double light = state == 'H' ? 1.35 : state == 'P' ? 0.55 : 1.0;
  const double shade = 1.1 - 0.1 * (y * 4 / SIDE);
  return {scaled(base.r, light * shade), scaled(base.g, light * shade), scaled(base.b, light * shade)};
}

void write_button_images(const std::filesystem::path& dir, const button_spec& spec) {
  for (char state : {'N', 'H', 'P'}) {
    const std::string path = (dir / (std::string(spec.name) + state + ".BMP")).string();
    auto pixel = [&](int x, int y) { return spec.inside(x, y) ? state_colour(spec.colour, state, y) : MAGENTA; };
    if (!spec.indexed) {
      fixtures::write_bmp24(path, SIDE, SIDE, pixel);
      continue;
    }
    // Colour table: magenta, then the four shades.
    std::vector<rgb> table{MAGENTA};
    for (int step = 0; step < 4; ++step) table.push_back(state_colour(spec.colour, state, step * SIDE / 4));
    fixtures::write_bmp8(path, SIDE, SIDE, table,
                         [&](int x, int y) { return static_cast<uint8_t>(spec.inside(x, y) ? 1 + y * 4 / SIDE : 0); });
  }
}

SINGLE angle = 0;
constexpr LONGINT MODEL_SLOT = 0;
platform::HANDLE buttons[BUTTON_COUNT];

// A small model of three kinds of element (a box, a ball above it, a ring round it), written
// as a .vorm file: one value per marker line, in the loader's order of each kind.
void write_model(const std::filesystem::path& path) {
  std::ofstream out(path);
  auto values = [&](std::initializer_list<const char*> list) {
    for (const char* v : list) out << " [  " << v << "\n";
  };
  out << "; spinner.vorm - box, ball and ring\n [ VORM model: spinner\n";
  values({"0", "0", "0", "1", "1", "1"});        // placement X, Y, Z, SX, SY, SZ
  values({"0", "0"});                            // no triangles, no quads
  out << "; box\n";
  values({"1", "0", "0", "0", "0", "1", "1", "0"});  // count, switches, texture transform
  values({"0", "0", "0", "20", "30", "0", "0.8", "0.8", "0.8"});
  values({"0", "0", "0"});                       // no joint tubes, morph tubes, semispheres
  out << "; ball\n";
  values({"1", "0", "0", "0", "0", "1", "1", "0"});
  values({"0", "1.3", "0", "0", "0", "0", "1", "1", "1", "0.45", "16"});
  out << "; ring\n";
  values({"1", "0", "0", "0", "0", "1", "1", "0"});
  values({"0", "0", "0", "90", "0", "0", "1", "1", "1", "0.2", "1.7", "12", "32"});
}

// Commands from the buttons arrive through the toolkit's command hook.
LONGINT on_command(LONGWORD, LONGINT, LONGINT WPARAM, LONGINT) {
  for (const button_spec& b : BUTTONS) {
    if (b.id != WPARAM) continue;
    const std::string text = "Ultimo comando: " + std::to_string(b.id) + " (" + b.name + ")";
    platform::set_status_text(HSTATUS, 1, text.c_str());
    std::printf("comando %d %s\n", b.id, b.name);
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace

void write_files(const std::filesystem::path& dir) {
  for (const button_spec& b : BUTTONS) write_button_images(dir, b);
  write_model(dir / "spinner.vorm");
}

void open_scene(const std::filesystem::path& dir) {
  SHOWSTATUSBAR = true;
  MAXSTATUSITEM = 2;
  STATUSITEM[1] = 200;
  STATUSITEM[2] = -1;
  SHOWMENUBAR = true;
  GETINPUTCOMMAND = on_command;
  OGLWINDOWSETTING(ARROW, "", GENERIC, "");
  CREATEOGLWINDOW(TITLE, 800, 600, 32, false);
  platform::set_status_text(HSTATUS, 1, "Nessun comando");
  OPENGL_INIT(100.0, 1.0, 0.2, 0.2, 0.4);
  SETGLLIGHT(GL_LIGHT0, 0, 0, 0, 0.1f);
  glEnable(GL_COLOR_MATERIAL);
  VORM_Model::LOADMODELVORM((dir / "spinner.vorm").string().c_str(), MODEL_SLOT);
  VORM_Model::BUILDMODELVORM(MODEL_SLOT);
  angle = 0;
  for (int i = 0; i < BUTTON_COUNT; ++i) {
    const button_spec& b = BUTTONS[i];
    BMPTYPE = (dir / b.name).string();
    buttons[i] = platform::create_window(SZHOVERCLASS, "", platform::WS_CHILD | platform::WS_VISIBLE, b.x, b.y, SIDE,
                                         SIDE, HWINDOW, b.id);
  }
}


void point_inside(int i, int& x, int& y) {
  // The shapes' centres are inside all three (the star's centre is its body).
  x = BUTTONS[i].x + 31;
  y = BUTTONS[i].y + 33;
}

void draw_frame() {
  glLoadIdentity();
  glTranslatef(0.8f, 0.0f, -7.0f);
  glRotatef(angle, 0.3f, 1.0f, 0.2f);
  glColor3f(0.9f, 0.55f, 0.2f);
  VORM_Model::PUTMODELVORM(MODEL_SLOT);
  angle += 1.0f;
  if (angle >= 360.0f) angle -= 360.0f;
}

}  // namespace image_buttons_example
