// The car of variant 3: no left door, a wheel missing, the bumpers and wheels knocked askew.
#include <iterator>

#include "carpieces.h"
#include "variants.h"

const CarImages MINI00B_IMAGES = {"immagini\\mini00B.bmp", "immagini\\mini00B_2.tga", "immagini\\ruota01B.tga"};

namespace {
const PlacedPiece PIECES[] = {
    {BODY, "body", 0, {}},
    {FRONT_BUMPER, "front bumper", 2, {{PieceStep::TRANSLATE, -19.5f, -1, 0, 0}, {PieceStep::ROTATE, 10, 1, 0, 0}}},
    {REAR_BUMPER, "rear bumper", 2, {{PieceStep::TRANSLATE, 20.5f, 0, 0, 0}, {PieceStep::ROTATE, 15, 0, 0, -1}}},
    {RIGHT_DOOR, "right door", 2, {{PieceStep::TRANSLATE, -9.21f, 0, -10.21f, 0}, {PieceStep::ROTATE, 10, 0, 1, -1}}},
    {WINDOWS, "windows", 0, {}},
    {WHEEL, "front left wheel", 3,
     {{PieceStep::TRANSLATE, -14.5f, 0, 11, 0}, {PieceStep::SCALE, 1.1f, 1.1f, 1, 0}, {PieceStep::ROTATE, 15, -1, 0, 0}}},
    {WHEEL, "rear left wheel", 2, {{PieceStep::TRANSLATE, 14.5f, 0, 11, 0}, {PieceStep::SCALE, 1.1f, 1.1f, 1, 0}}},
    {WHEEL, "rear right wheel", 4,
     {{PieceStep::TRANSLATE, 14.5f, 0, -11, 0},
      {PieceStep::SCALE, 1.1f, 1.1f, 1, 0},
      {PieceStep::ROTATE, 20, -1, 0, 0},
      {PieceStep::ROTATE, 180, 0, 1, 0}}},
};
}  // namespace

const CarLayout MINI00B_CAR = {PIECES, static_cast<int>(std::size(PIECES))};

// Slot 17 (the left door) is never loaded: the layout does not draw it.
void MINI00B_() { load_car(MINI00B_BASE, MINI00B_CAR, MINI00B_IMAGES); }

void MINI00B() { draw_car(MINI00B_BASE, MINI00B_CAR); }
