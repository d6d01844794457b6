// The car of variant 0, the first shown: its images, loader and drawer.
#include "carpieces.h"
#include "variants.h"

namespace {
const CarImages IMAGES = {"immagini\\mini00.bmp", "immagini\\mini00_2.tga", "immagini\\ruota01.tga"};
}

void MINI00_() {
  for (CarPiece p : {BODY, FRONT_BUMPER, REAR_BUMPER, LEFT_DOOR, RIGHT_DOOR, WINDOWS, WHEEL})
    load_car_piece(MINI00_BASE, p, IMAGES);
}

void MINI00() { draw_complete_car(MINI00_BASE); }
