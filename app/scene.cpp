// The car scene: arrow textures, font, the four variants' slots and the pick list.
#include "scene.h"

#include <GL/gl.h>

#include <palvento/Palvento.h>
#include <palvento/model/textures.h>
#include "frame.h"
#include "variants.h"

using namespace Palvento;

void open_showcase_window(const char* title, bool fullscreen) {
  OGLWINDOWSETTING(ARROW, "", GENERIC, "");
  CREATEOGLWINDOW(title, 800, 600, 32, fullscreen);
  OPENGL_INIT(400.0, 0, 0, 0, 0);
  SETGLREFRACTIVE();
  SETGLLIGHT(GL_LIGHT0, 0, 0, 0, 0.1f);
}

void OPENGL_TEXTURE() {
  TEXTURELOADTGAID("immagini\\Arrow00.tga", 0);
  TEXTURELOADTGAID("immagini\\Arrow00_2.tga", 1);
}

void QUAD(SINGLE X1, SINGLE Y1, SINGLE Z1, SINGLE X2, SINGLE Y2, SINGLE Z2, SINGLE X3, SINGLE Y3, SINGLE Z3,
          SINGLE X4, SINGLE Y4, SINGLE Z4) {
  glBegin(GL_QUADS);
  FINDNORMAL(X2, Y2, Z2, X1, Y1, Z1, X3, Y3, Z3);
  glNormal3f(static_cast<SINGLE>(FNORMAL[1]), static_cast<SINGLE>(FNORMAL[2]), static_cast<SINGLE>(FNORMAL[3]));
  LINEFREE(1, 1, 0, 1, X2, Y2, Z2, X1, Y1, Z1, true);
  LINEFREE(0, 0, 1, 0, X3, Y3, Z3, X4, Y4, Z4, true);
  glEnd();
}

void ARROW_SQUARE() { QUAD(-5.5f, 5.5f, 0, 5.5f, 5.5f, 0, -5.5f, -5.5f, 0, 5.5f, -5.5f, 0); }

void OPENGL_CREATELIST() {
  // Pixels an earlier scene kept back belong to a context that may be gone.
  VORM_Model::drop_deferred_textures();
  // The cars in loading order; a scene over the vertex limit stops before anything is made.
  const PlannedCar cars[] = {{MINI00_BASE, &COMPLETE_CAR},
                             {MINI00A_BASE, &COMPLETE_CAR},
                             {MINI00B_BASE, &MINI00B_CAR},
                             {MINI00C_BASE, &COMPLETE_CAR}};
  require_scene_vertices(cars, 4);
  OPENGL_TEXTURE();
  INITTEXT(0.0f, 0, 0, 0);
  SELOBJ = 0;
  // The cars share their images (each body image names three slots, ruota01.tga three cars):
  // each file is decoded once. The first frame shows variant 0 only: the other variants'
  // pixels go up after it (draw_frame), everything that can stop or show a box stays here.
  VORM_Model::share_decoded_images(true);
  MINI00_();
  VORM_Model::defer_texture_uploads(true);
  MINI00A_();
  MINI00B_();
  MINI00C_();
  VORM_Model::defer_texture_uploads(false);
  VORM_Model::share_decoded_images(false);
  first_frame_next();
  // The squares as the overlay draws them, without the press scale and the half turn (a
  // square turned about its centre covers the same area).
  EVENTSELECTION = glGenLists(1);
  glNewList(EVENTSELECTION, GL_COMPILE);
  ADDNAMETOOBJ(DESTRA);
  glPushMatrix();
  glTranslatef(-40, 0, 0);
  ARROW_SQUARE();
  glPopMatrix();
  ADDNAMETOOBJ(SINISTRA);
  glPushMatrix();
  glTranslatef(40, 0, 0);
  ARROW_SQUARE();
  glPopMatrix();
  glEndList();
}
