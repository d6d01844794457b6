// Frame drawing, carousel stepping and the arrow overlay with its picking.
#include "frame.h"

#include <GL/gl.h>

#include <algorithm>

#include <palvento/Palvento.h>
#include <palvento/model/textures.h>
#include "scene.h"
#include "variants.h"
#include <palvento/window/msgpump.h>
#include <palvento/winsys/context.h>

using namespace Palvento;

namespace {

// The overlay pass: a 2D view with a light marker outside its volume, an empty colour
// block, then back to the 3D view. It leaves lighting and texturing on.
void OPENGL_DRAW2D() {
  OPENGL_I2D(0, 0, 0, 0);
  PUTGLPOINTLIGHT(GL_LIGHT0, static_cast<SINGLE>(WIDTH) / 2, 0, -400, static_cast<SINGLE>(HEIGHT) / 2, 0.1f);
  glPushMatrix();
  glScalef(1.0f / 13, 1.0f / 13, 1.0f / 13);
  glDisable(GL_LIGHTING);
  TEXTUREOFF();
  glColor3f(0, 0, 0);
  glColor3f(0.95f, 0.95f, 0.95f);
  TEXTUREON();
  glEnable(GL_LIGHTING);
  glPopMatrix();
  OPENGL_INIT(400, 0, 0, 0, 0);
}

// Hooks for a host's own 2D mouse and keyboard handling; the showcase has none.
void OPENGL_MOUSE2D() {}
void OPENGL_KEYBOARD() {}

void draw_variant() {
  switch (SELOBJ) {
    case 0: MINI00(); break;
    case 1: MINI00C(); break;
    case 2: MINI00A(); break;
    case 3: MINI00B(); break;
    default: break;  // stepped past an end: no car this frame
  }
}

// One arrow: hover or rest image, shrunk while pressed; the right one is the left one's
// image turned by a half turn.
void draw_arrow(LONGINT k, SINGLE x, bool half_turn) {
  TEXTURETGASELECTID(OVER[k] ? 0 : 1);
  glPushMatrix();
  glTranslatef(x, 0, 0);
  if (CLICK[k]) glScalef(0.9f, 0.9f, 1);
  else glScalef(1, 1, 1);
  if (half_turn) glRotatef(180, 0, 0, 1);
  ARROW_SQUARE();
  glPopMatrix();
}

bool first_frame_drawn = false;  // since the scene was built

}  // namespace

void first_frame_next() { first_frame_drawn = false; }

void OPENGL_DRAW() { draw_frame(draw_variant); }

void showcase_frame() {
  glClear(GL_COLOR_BUFFER_BIT);
  SETGLMSG();
  OPENGL_DRAW();
  platform::swap_buffers(DCWINDOW);
}

void draw_frame(void (*put_car)()) {
  // The last frame's picks, as they were asked for; the first frame reaches the screen
  // without waiting for them.
  finish_picks();
  // The textures the scene held back go up once its first frame is on the screen.
  if (first_frame_drawn) VORM_Model::upload_deferred_textures();
  first_frame_drawn = true;
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();
  OPENGL_DRAW2D();
  OPENGL_MOUSE2D();
  OPENGL_KEYBOARD();
  // The scene matrix: the arrows, the label and the pick list live in it.
  glScalef(0.25f, 0.25f, 0.25f);
  glTranslatef(0, 0, -100);
  glRotatef(0, 1, 0, 0);
  PUTGLPOINTLIGHT(GL_LIGHT0, 1, 0, 20, 0, 0.1f);
  ROTOBJ = ROTOBJ + 2.6f;
  glPushMatrix();
  glRotatef(35, 1, 0, 0);
  glRotatef(ROTOBJ, 0, 1, 0);
  put_car();
  glPopMatrix();
  TEXTUREOFF();
  if (SELOBJ >= 0 && SELOBJ <= 3) PUTGLTEXT3D(-10, -24, 0, 4, VARIANT_LABELS[SELOBJ]);
  TEXTUREON();
  // The wrap comes before the step: a step past an end leaves one frame without a car.
  if (SELOBJ > 3) SELOBJ = 0;
  if (SELOBJ < 0) SELOBJ = 3;
  glDisable(GL_LIGHTING);
  draw_arrow(1, -40, false);
  draw_arrow(2, 40, true);
  glEnable(GL_LIGHTING);
  if (CLICK[1]) SELOBJ = SELOBJ - 1;
  if (CLICK[2]) SELOBJ = SELOBJ + 1;
  OBJSELECTON();
}

namespace {

// What one frame's two picks depend on: the two mouse positions, the matrix and viewport the
// pick list is tested under and the screen mode. The pick list itself is compiled once.
struct pick_inputs {
  LONGINT hover_x = 0, hover_y = 0, press_x = 0, press_y = 0;
  GLfloat modelview[16] = {};
  GLint viewport[4] = {};
  BOOLEAN fullscreen = false;
};

bool same_inputs(const pick_inputs& a, const pick_inputs& b) {
  return a.hover_x == b.hover_x && a.hover_y == b.hover_y && a.press_x == b.press_x && a.press_y == b.press_y &&
         std::equal(a.modelview, a.modelview + 16, b.modelview) && std::equal(a.viewport, a.viewport + 4, b.viewport) &&
         a.fullscreen == b.fullscreen;
}

pick_inputs picked;            // the inputs whose results OVER and CLICK hold
bool have_picked = false;
pick_inputs waiting;           // newer inputs whose picks have not run yet
bool picks_waiting = false;

void run_picks(const pick_inputs& in) {
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  const bool other_viewport = !std::equal(viewport, viewport + 4, in.viewport);
  if (other_viewport) glViewport(in.viewport[0], in.viewport[1], in.viewport[2], in.viewport[3]);
  glPushMatrix();
  glLoadMatrixf(in.modelview);
  LONGINT r = SELECTOBJID(in.hover_x, in.hover_y, EVENTSELECTION);
  OVER[1] = r == DESTRA;
  OVER[2] = r == SINISTRA;
  r = SELECTOBJID(in.press_x, in.press_y, EVENTSELECTION);
  CLICK[1] = r == DESTRA;
  CLICK[2] = r == SINISTRA;
  glPopMatrix();
  if (other_viewport) glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

}  // namespace

void OBJSELECTON() {
  pick_inputs now;
  now.hover_x = SETOMX;
  now.hover_y = SETOMY;
  now.press_x = SETMX;
  now.press_y = SETMY;
  glGetFloatv(GL_MODELVIEW_MATRIX, now.modelview);
  glGetIntegerv(GL_VIEWPORT, now.viewport);
  now.fullscreen = FULLSCREEN;
  // Nothing the hits depend on has moved: OVER and CLICK already hold them.
  if (have_picked && same_inputs(now, picked)) {
    picks_waiting = false;
    return;
  }
  waiting = now;
  picks_waiting = true;
}

void finish_picks() {
  if (!picks_waiting) return;
  run_picks(waiting);
  picked = waiting;
  have_picked = true;
  picks_waiting = false;
}
