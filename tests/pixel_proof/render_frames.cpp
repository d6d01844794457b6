// Renders the frames the pixel proof compares, with whichever OpenGL the program is linked
// against, into a folder: the showcase's frames 1, 40 and 140 of each variant with the mouse
// over the right arrow, the maximal model on the turntable, the outline label in its flat
// style and extruded italic underlined, each as a binary PPM; and the hit records of selection
// over a grid of mouse positions (the arrows, the maximal model) as text. With --image-buttons,
// the image-button example's frames instead: at rest, with the mouse over the circle, the star
// pressed, and after the star's click with the command named in the status bar.
// Run from the repository root (the data folders are relative): render_frames OUTPUT_DIR
// [--hits-only | --image-buttons].
#include <GL/gl.h>
#include <GL/glu.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <palvento/Palvento.h>
#include <palvento/VORM_Model.h>
#include <palvento/window/compose.h>
#include <palvento/window/msgpump.h>
#include <palvento/winsys/messages.h>
#include <palvento/winsys/sdl/sdl_backend.h>
#include <palvento/winsys/window_system.h>
#include "frame.h"
#include "image_buttons/scene.h"
#include "maximal_model.h"
#include "scene.h"

using namespace Palvento;

namespace {

constexpr LONGINT MAXIMAL_SLOT = 100;
std::string out_dir;
bool only_hits = false;  // selections only (a quick check of the hit records)

void write_frame(const std::string& name) {
  std::vector<unsigned char> px(static_cast<size_t>(WIDTH) * HEIGHT * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, WIDTH, HEIGHT, GL_RGB, GL_UNSIGNED_BYTE, px.data());
  std::ofstream f(out_dir + "/" + name + ".ppm", std::ios::binary);
  f << "P6\n" << WIDTH << " " << HEIGHT << "\n255\n";
  // Rows top-down, as PPM has them.
  for (LONGINT y = HEIGHT - 1; y >= 0; --y)
    f.write(reinterpret_cast<const char*>(&px[static_cast<size_t>(y) * WIDTH * 3]), WIDTH * 3);
}

// One selection pass over LIST, as the toolkit's picking sets it up, every hit record kept.
std::string select_at(LONGINT x, LONGINT y, GLuint list, void (*draw)()) {
  GLuint buffer[256] = {0};
  GLint viewport[4];
  glSelectBuffer(256, buffer);
  glGetIntegerv(GL_VIEWPORT, viewport);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glRenderMode(GL_SELECT);
  glLoadIdentity();
  gluPickMatrix(x, viewport[3] - y, 2.0, 2.0, viewport);
  gluPerspective(45.0, static_cast<GLdouble>(viewport[2]) / viewport[3], 0.5, 150.0);
  glMatrixMode(GL_MODELVIEW);
  glInitNames();
  glPushName(0);
  if (list) glCallList(list);
  if (draw) draw();
  glPopName();
  const GLint hits = glRenderMode(GL_RENDER);
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  if (hits == 0) return "";
  std::string line = std::to_string(x) + " " + std::to_string(y) + ":";
  if (hits < 0) return line + " overflow\n";
  GLint at = 0;
  for (GLint h = 0; h < hits; ++h) {
    const GLuint names = buffer[at];
    line += " [" + std::to_string(names) + " " + std::to_string(buffer[at + 1]) + " " + std::to_string(buffer[at + 2]);
    for (GLuint k = 0; k < names; ++k) line += " " + std::to_string(buffer[at + 3 + k]);
    line += "]";
    at += 3 + static_cast<GLint>(names);
  }
  return line + "\n";
}

void put_maximal() {
  glPushMatrix();
  glRotatef(35, 1, 0, 0);
  glRotatef(ROTOBJ, 0, 1, 0);
  glLoadName(7);
  VORM_Model::PUTMODELVORM(MAXIMAL_SLOT);
  glPopMatrix();
}

void label_frame(const char* text) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();
  glTranslatef(0, 0, -100);
  glRotatef(-20, 0, 1, 0);
  TEXTUREOFF();
  PUTGLTEXT3D(-40, -5, 0, 9, text);
  TEXTUREON();
}

int render() {
  platform::use_sdl_backend();
  open_showcase_window("pixel proof", false);
  OPENGL_CREATELIST();
  // The mouse over the right arrow, found by the toolkit's picking (in the matrices a frame
  // leaves, as the frame picks); no press.
  glClear(GL_COLOR_BUFFER_BIT);
  OPENGL_DRAW();
  std::ofstream hits(out_dir + "/hits.txt");
  LONGINT hover_x = -1, hover_y = -1;
  for (LONGINT y = 0; y < HEIGHT; y += 8)
    for (LONGINT x = 0; x < WIDTH; x += 8) {
      hits << select_at(x, y, EVENTSELECTION, nullptr);
      if (hover_x < 0 && SELECTOBJID(x, y, EVENTSELECTION) == SINISTRA) {
        hover_x = x;
        hover_y = y;
      }
    }
  hits << "hover " << hover_x << " " << hover_y << "\n";
  const bool hits_only = only_hits;
  // Frame N of a variant is drawn after frame N - 1 (whose picking sets the hover); the turns
  // of the frames before are added as the frame adds them, without drawing them.
  for (LONGINT variant = 0; variant < (hits_only ? 0 : 4); ++variant) {
    for (int n : {1, 40, 140}) {
      SELOBJ = variant;
      ROTOBJ = 0;
      OVER = {};
      CLICK = {};
      SETOMX = hover_x;
      SETOMY = hover_y;
      SETMX = SETMY = -1000;
      for (int skipped = 1; skipped < n - 1; ++skipped) ROTOBJ = ROTOBJ + 2.6f;
      for (int drawn = n > 1 ? n - 1 : n; drawn <= n; ++drawn) {
        glClear(GL_COLOR_BUFFER_BIT);
        OPENGL_DRAW();
        if (drawn == n) write_frame("showcase_v" + std::to_string(variant) + "_n" + std::to_string(n));
        platform::swap_buffers(DCWINDOW);
      }
      hits << "variant " << variant << " frame " << n << " over " << int(OVER[1]) << int(OVER[2]) << "\n";
    }
  }
  // The maximal model on the turntable, in the showcase's frame.
  bench::fill_maximal_model(MAXIMAL_SLOT);
  VORM_Model::BUILDMODELVORM(MAXIMAL_SLOT);
  SELOBJ = 0;
  ROTOBJ = 40;
  glClear(GL_COLOR_BUFFER_BIT);
  OPENGL_DRAW();
  put_maximal();
  write_frame("maximal");
  platform::swap_buffers(DCWINDOW);
  for (LONGINT y = 0; y < HEIGHT; y += 10)
    for (LONGINT x = 0; x < WIDTH; x += 10) hits << select_at(x, y, 0, put_maximal);
  // The outline label, flat as the showcase draws it, then extruded, italic and underlined.
  label_frame("Vuvi Vevuvoda 2x");
  write_frame("label_flat");
  platform::swap_buffers(DCWINDOW);
  DELETEGLTEXT();
  INITTEXT(0.4f, 0, 1, 1);
  label_frame("Vuvi Vevuvoda 2x");
  write_frame("label_extruded");
  platform::swap_buffers(DCWINDOW);
  DELETEGLTEXT();
  DELETEOGLWINDOW();
  return 0;
}

// A mouse message at client point (x, y), delivered to the window the toolkit chooses for it
// (the capturing one, else the child under the point inside its shape), as the pump would.
void mouse(uint32_t message, int32_t flags, int x, int y) {
  platform::POINT client{};
  const platform::HANDLE target = platform::mouse_message_target(HWINDOW, x, y, &client);
  const uint32_t at = (static_cast<uint32_t>(client.Y) << 16) | (static_cast<uint32_t>(client.X) & 0xFFFF);
  platform::send_message(target, message, flags, static_cast<int32_t>(at));
}

// One frame of the example as its loop draws it; written (with the buttons and the status bar
// drawn over it, as the swap draws them) when `name` is given.
void buttons_frame(const char* name = nullptr) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  SETGLMSG();
  image_buttons_example::draw_frame();
  if (name) {
    platform::draw_child_windows(HWINDOW);
    write_frame(name);
  }
  platform::swap_buffers(DCWINDOW);
}

// The example's pump takes one message a frame: frames until every message is handled (a
// button's new image painted, the click's command named in the status bar and the bar repainted).
void settle() {
  platform::MSG waiting{};
  for (int n = 0; n < 100 && platform::peek_message(&waiting); ++n) buttons_frame();
}

int render_image_buttons() {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("palvento_pixel_proof_buttons_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  image_buttons_example::write_files(dir);
  platform::use_sdl_backend();
  image_buttons_example::open_scene(dir);
  buttons_frame("buttons_n1");
  int x = 0, y = 0;
  image_buttons_example::point_inside(0, x, y);
  for (int n = 2; n < 40; ++n) buttons_frame();
  buttons_frame("buttons_n40");
  mouse(platform::WM_MOUSEMOVE, 0, x, y);
  settle();
  buttons_frame("buttons_hover");
  image_buttons_example::point_inside(2, x, y);
  mouse(platform::WM_MOUSEMOVE, 0, x, y);
  mouse(platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, x, y);
  settle();
  buttons_frame("buttons_pressed");
  mouse(platform::WM_LBUTTONUP, 0, x, y);
  settle();
  buttons_frame("buttons_command");
  DELETEOGLWINDOW();
  std::filesystem::remove_all(dir);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc == 3 ? argv[2] : "";
  if (argc < 2 || argc > 3 || (argc == 3 && mode != "--hits-only" && mode != "--image-buttons")) {
    std::fprintf(stderr, "usage: render_frames OUTPUT_DIR [--hits-only | --image-buttons]\n");
    return 2;
  }
  out_dir = argv[1];
  if (mode == "--image-buttons") return run_program("render_frames", render_image_buttons);
  only_hits = mode == "--hits-only";
  return run_program("render_frames", render);
}
