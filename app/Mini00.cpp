// The car of variant 0, the first shown: its images, loader and drawer.
#include "carpieces.h"
#include "variants.h"

const CarImages MINI00_IMAGES = {"immagini\\mini00.bmp", "immagini\\mini00_2.tga", "immagini\\ruota01.tga"};

void MINI00_() { load_car(MINI00_BASE, COMPLETE_CAR, MINI00_IMAGES); }

void MINI00() { draw_car(MINI00_BASE, COMPLETE_CAR); }
