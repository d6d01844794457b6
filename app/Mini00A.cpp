// The car of variant 2: its images, loader and drawer.
#include "carpieces.h"
#include "variants.h"

namespace {
const CarImages IMAGES = {"immagini\\mini00A.bmp", "immagini\\mini00A_2.tga", "immagini\\ruota01.tga"};
}

void MINI00A_() {
  for (CarPiece p : {BODY, FRONT_BUMPER, REAR_BUMPER, LEFT_DOOR, RIGHT_DOOR, WINDOWS, WHEEL})
    load_car_piece(MINI00A_BASE, p, IMAGES);
}

void MINI00A() { draw_complete_car(MINI00A_BASE); }
