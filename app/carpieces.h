// The seven car pieces that every variant is assembled from, where each variant's drawer places
// them (a table, read by the drawers and by the exporter of the cars), and the loading and drawing
// steps that the variants share.
#pragma once
#include <palvento/core/types.h>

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
constexpr int CAR_PIECE_COUNT = 7;

// A variant's three images, one per image group.
struct CarImages {
  const char* body;             // body and bumpers
  const char* door_and_window;  // doors and windows
  const char* wheel;
};

// One matrix call of a piece drawer: glTranslatef(a, b, c), glRotatef(a, b, c, d) (degrees
// about an axis) or glScalef(a, b, c).
struct PieceStep {
  enum Kind { TRANSLATE, ROTATE, SCALE } kind;
  Palvento::SINGLE a, b, c, d;
};

// One piece drawn: its model slot offset, a name, and the calls made between a matrix push and
// pop around the draw (no push and pop at all when there are none).
struct PlacedPiece {
  CarPiece piece;
  const char* name;
  int step_count;
  PieceStep steps[4];
};

// A car as drawn: its pieces in drawing order.
struct CarLayout {
  const PlacedPiece* pieces;
  int count;
};

// The seven pieces in place with the doors shut (variants 0, 1 and 2).
extern const CarLayout COMPLETE_CAR;

// The model file and the image of a piece.
const char* model_file_of(CarPiece piece);
const char* image_of(CarPiece piece, const CarImages& images);

// Loads every piece the layout draws (in piece order): the piece's image into slot base + piece,
// the piece's model file into the same slot, then compiles the slot.
void load_car(Palvento::LONGINT base, const CarLayout& car, const CarImages& images);

// One car of a scene to be loaded: its slot base and layout.
struct PlannedCar {
  Palvento::LONGINT base;
  const CarLayout* layout;
};

// Measures the scene before anything of it is loaded or built: every piece's model file is read
// once (into the slot of its first use, which its loader reads again) and counted, then the
// slots are added up in loading order. Stops at the first slot that takes the scene over the
// model builder's program-wide vertex limit, with the stop the builder would make there, but
// before the textures, the label or any list of the cars before it are made.
void require_scene_vertices(const PlannedCar* cars, int count);

// Draws the layout's pieces from slot base under the caller's matrix.
void draw_car(Palvento::LONGINT base, const CarLayout& car);
