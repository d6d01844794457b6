// The car of variant 1: its images, loader and drawer.
#include "carpieces.h"
#include "variants.h"

namespace {
const CarImages IMAGES = {"immagini\\mini00C.bmp", "immagini\\mini00C_2.tga", "immagini\\ruota01.tga"};
}

void MINI00C_() {
  for (CarPiece p : {BODY, FRONT_BUMPER, REAR_BUMPER, LEFT_DOOR, RIGHT_DOOR, WINDOWS, WHEEL})
    load_car_piece(MINI00C_BASE, p, IMAGES);
}

void MINI00C() { draw_complete_car(MINI00C_BASE); }
