// The car of variant 3: no left door, a wheel missing, the bumpers and wheels knocked askew.
#include <GL/gl.h>

#include "VORM_Model.h"
#include "carpieces.h"
#include "variants.h"

using namespace VORM_Model;

namespace {
const CarImages IMAGES = {"immagini\\mini00B.bmp", "immagini\\mini00B_2.tga", "immagini\\ruota01B.tga"};
constexpr Palvento::LONGINT B = MINI00B_BASE;
}  // namespace

// Slot 17 (the left door) is never loaded.
void MINI00B_() {
  for (CarPiece p : {BODY, FRONT_BUMPER, REAR_BUMPER, RIGHT_DOOR, WINDOWS, WHEEL}) load_car_piece(B, p, IMAGES);
}

void MINI00B() {
  PUTMODELVORM(B + BODY);
  glPushMatrix();
  glTranslatef(-19.5f, -1, 0);
  glRotatef(10, 1, 0, 0);
  PUTMODELVORM(B + FRONT_BUMPER);
  glPopMatrix();
  glPushMatrix();
  glTranslatef(20.5f, 0, 0);
  glRotatef(15, 0, 0, -1);
  PUTMODELVORM(B + REAR_BUMPER);
  glPopMatrix();
  glPushMatrix();
  glTranslatef(-9.21f, 0, -10.21f);
  glRotatef(10, 0, 1, -1);
  PUTMODELVORM(B + RIGHT_DOOR);
  glPopMatrix();
  PUTMODELVORM(B + WINDOWS);
  glPushMatrix();
  glTranslatef(-14.5f, 0, 11);
  glScalef(1.1f, 1.1f, 1);
  glRotatef(15, -1, 0, 0);
  PUTMODELVORM(B + WHEEL);
  glPopMatrix();
  glPushMatrix();
  glTranslatef(14.5f, 0, 11);
  glScalef(1.1f, 1.1f, 1);
  PUTMODELVORM(B + WHEEL);
  glPopMatrix();
  glPushMatrix();
  glTranslatef(14.5f, 0, -11);
  glScalef(1.1f, 1.1f, 1);
  glRotatef(20, -1, 0, 0);
  glRotatef(180, 0, 1, 0);
  PUTMODELVORM(B + WHEEL);
  glPopMatrix();
}
