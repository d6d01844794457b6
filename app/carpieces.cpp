// Loading and drawing the car pieces shared by the variants.
#include "carpieces.h"

#include <GL/gl.h>

#include "VORM_Model.h"

using namespace Palvento;
using namespace VORM_Model;

namespace {

const char* const MODEL_FILES[7] = {
    "modelli\\mini00.vorm",         "modelli\\PUAntMini00.vorm",  "modelli\\PUposMini00.vorm",
    "modelli\\PortaSinMini00.vorm", "modelli\\PortaDesMini00.vorm", "modelli\\VetriMini00.vorm",
    "modelli\\ruota00.vorm",
};

const char* image_of(CarPiece piece, const CarImages& images) {
  switch (piece) {
    case BODY:
    case FRONT_BUMPER:
    case REAR_BUMPER: return images.body;
    case LEFT_DOOR:
    case RIGHT_DOOR:
    case WINDOWS: return images.door_and_window;
    case WHEEL: return images.wheel;
  }
  return images.body;
}

// One wheel: the model at an axle end, slightly larger in its own plane; the wheels on the
// far side (z < 0) are the same model turned to face outward.
void put_wheel(LONGINT slot, SINGLE x, SINGLE z, bool far_side) {
  glPushMatrix();
  glTranslatef(x, 0, z);
  glScalef(1.1f, 1.1f, 1);
  if (far_side) glRotatef(180, 0, 1, 0);
  PUTMODELVORM(slot);
  glPopMatrix();
}

}  // namespace

void load_car_piece(LONGINT base, CarPiece piece, const CarImages& images) {
  const LONGINT slot = base + piece;
  LOADTEXTUREMODEL(image_of(piece, images), slot);
  LOADMODELVORM(MODEL_FILES[piece], slot);
  BUILDMODELVORM(slot);
}

void draw_complete_car(LONGINT b) {
  PUTMODELVORM(b + BODY);
  glPushMatrix();
  glTranslatef(-19.5f, 0, 0);
  PUTMODELVORM(b + FRONT_BUMPER);
  glPopMatrix();
  glPushMatrix();
  glTranslatef(20.5f, 0, 0);
  PUTMODELVORM(b + REAR_BUMPER);
  glPopMatrix();
  // Doors turn about their hinges; shut in these variants.
  glPushMatrix();
  glTranslatef(-9.21f, 0, 10.21f);
  glRotatef(0, 0, -1, 0);
  PUTMODELVORM(b + LEFT_DOOR);
  glPopMatrix();
  glPushMatrix();
  glTranslatef(-9.21f, 0, -10.21f);
  glRotatef(0, 0, 1, 0);
  PUTMODELVORM(b + RIGHT_DOOR);
  glPopMatrix();
  PUTMODELVORM(b + WINDOWS);
  put_wheel(b + WHEEL, -14.5f, 11, false);
  put_wheel(b + WHEEL, 14.5f, 11, false);
  put_wheel(b + WHEEL, -14.5f, -11, true);
  put_wheel(b + WHEEL, 14.5f, -11, true);
}
