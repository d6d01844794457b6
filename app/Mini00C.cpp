// The car of variant 1: its images, loader and drawer.
#include "carpieces.h"
#include "variants.h"

const CarImages MINI00C_IMAGES = {"immagini\\mini00C.bmp", "immagini\\mini00C_2.tga", "immagini\\ruota01.tga"};

void MINI00C_() { load_car(MINI00C_BASE, COMPLETE_CAR, MINI00C_IMAGES); }

void MINI00C() { draw_car(MINI00C_BASE, COMPLETE_CAR); }
