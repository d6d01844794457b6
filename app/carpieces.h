// The seven car pieces that every variant is assembled from, and the loading and drawing
// steps that the variants share.
#pragma once
#include <initializer_list>

#include "types.h"

// Piece p of a variant lives in model slot base + p.
enum CarPiece : Palvento::LONGINT {
  BODY = 0,
  FRONT_BUMPER = 1,
  REAR_BUMPER = 2,
  LEFT_DOOR = 3,
  RIGHT_DOOR = 4,
  WINDOWS = 5,
  WHEEL = 6,
};

// A variant's three images, one per image group.
struct CarImages {
  const char* body;             // body and bumpers
  const char* door_and_window;  // doors and windows
  const char* wheel;
};

// Loads the piece's image into slot base + piece, reads the piece's model file into the
// same slot and compiles the slot.
void load_car_piece(Palvento::LONGINT base, CarPiece piece, const CarImages& images);

// Draws the car whose seven pieces are all in place (the doors shut), from slot base.
void draw_complete_car(Palvento::LONGINT base);
