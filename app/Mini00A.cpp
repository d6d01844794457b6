// The car of variant 2: its images, loader and drawer.
#include "carpieces.h"
#include "variants.h"

const CarImages MINI00A_IMAGES = {"immagini\\mini00A.bmp", "immagini\\mini00A_2.tga", "immagini\\ruota01.tga"};

void MINI00A_() { load_car(MINI00A_BASE, COMPLETE_CAR, MINI00A_IMAGES); }

void MINI00A() { draw_car(MINI00A_BASE, COMPLETE_CAR); }
