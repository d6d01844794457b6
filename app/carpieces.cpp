// The car pieces' files and places, and their loading and drawing.
#include "carpieces.h"

#include <GL/gl.h>

#include <iterator>

#include <palvento/model/builder.h>
#include <palvento/model/draw.h>
#include <palvento/model/loader.h>
#include <palvento/model/textures.h>

using namespace Palvento;
using namespace VORM_Model;

namespace {

// Indexed by CarPiece value, so the order must follow the enum from BODY (0) to WHEEL (6); every
// wheel entry of a layout reads this one wheel file.
const char* const MODEL_FILES[CAR_PIECE_COUNT] = {
    "modelli\\mini00.vorm",         "modelli\\PUAntMini00.vorm",  "modelli\\PUposMini00.vorm",
    "modelli\\PortaSinMini00.vorm", "modelli\\PortaDesMini00.vorm", "modelli\\VetriMini00.vorm",
    "modelli\\ruota00.vorm",
};

// Doors turn about their hinges, shut here (0 degrees). A wheel sits at an axle end, slightly
// larger in its own plane; the wheels on the far side (z < 0) are the same model turned to face
// outward.
const PlacedPiece COMPLETE_PIECES[] = {
    {BODY, "body", 0, {}},
    {FRONT_BUMPER, "front bumper", 1, {{PieceStep::TRANSLATE, -19.5f, 0, 0, 0}}},
    {REAR_BUMPER, "rear bumper", 1, {{PieceStep::TRANSLATE, 20.5f, 0, 0, 0}}},
    {LEFT_DOOR, "left door", 2, {{PieceStep::TRANSLATE, -9.21f, 0, 10.21f, 0}, {PieceStep::ROTATE, 0, 0, -1, 0}}},
    {RIGHT_DOOR, "right door", 2, {{PieceStep::TRANSLATE, -9.21f, 0, -10.21f, 0}, {PieceStep::ROTATE, 0, 0, 1, 0}}},
    {WINDOWS, "windows", 0, {}},
    {WHEEL, "front left wheel", 2, {{PieceStep::TRANSLATE, -14.5f, 0, 11, 0}, {PieceStep::SCALE, 1.1f, 1.1f, 1, 0}}},
    {WHEEL, "rear left wheel", 2, {{PieceStep::TRANSLATE, 14.5f, 0, 11, 0}, {PieceStep::SCALE, 1.1f, 1.1f, 1, 0}}},
    {WHEEL, "front right wheel", 3,
     {{PieceStep::TRANSLATE, -14.5f, 0, -11, 0}, {PieceStep::SCALE, 1.1f, 1.1f, 1, 0}, {PieceStep::ROTATE, 180, 0, 1, 0}}},
    {WHEEL, "rear right wheel", 3,
     {{PieceStep::TRANSLATE, 14.5f, 0, -11, 0}, {PieceStep::SCALE, 1.1f, 1.1f, 1, 0}, {PieceStep::ROTATE, 180, 0, 1, 0}}},
};

// Turns a step into one fixed-function matrix call; only ROTATE reads d.
void apply(const PieceStep& s) {
  switch (s.kind) {
    case PieceStep::TRANSLATE: glTranslatef(s.a, s.b, s.c); break;
    case PieceStep::ROTATE: glRotatef(s.a, s.b, s.c, s.d); break;
    case PieceStep::SCALE: glScalef(s.a, s.b, s.c); break;
  }
}

// Linear scan of the layout; a piece listed several times, as the four wheels are, still answers
// true just once per query.
bool draws(const CarLayout& car, CarPiece piece) {
  for (int i = 0; i < car.count; ++i)
    if (car.pieces[i].piece == piece) return true;
  return false;
}

}  // namespace

// The count comes from the array itself, so a piece added to COMPLETE_PIECES needs no second edit.
const CarLayout COMPLETE_CAR = {COMPLETE_PIECES, static_cast<int>(std::size(COMPLETE_PIECES))};

const char* model_file_of(CarPiece piece) { return MODEL_FILES[piece]; }

// Maps a piece to one of the variant's three image groups; the return after the switch covers a
// value outside the enum.
const char* image_of(CarPiece piece, const CarImages& images) {
  switch (piece) {
    case BODY:
    case FRONT_BUMPER:
    case REAR_BUMPER: return images.body;
    case LEFT_DOOR:
    case RIGHT_DOOR:
    case WINDOWS: return images.door_and_window;
    case WHEEL: return images.wheel;
  }
  return images.body;
}

// Walks piece numbers rather than layout entries, so each slot is loaded at most once even though
// several WHEEL entries share slot base + 6; a piece the layout never draws leaves its slot
// untouched.
void load_car(LONGINT base, const CarLayout& car, const CarImages& images) {
  for (LONGINT p = 0; p < CAR_PIECE_COUNT; ++p) {
    const CarPiece piece = static_cast<CarPiece>(p);
    if (!draws(car, piece)) continue;  // a piece the car lacks: its slot is never loaded
    const LONGINT slot = base + piece;
    LOADTEXTUREMODEL(image_of(piece, images), slot);
    LOADMODELVORM(model_file_of(piece), slot);
    BUILDMODELVORM(slot);
  }
}

void require_scene_vertices(const PlannedCar* cars, int count) {
  LONGINT first_slot[CAR_PIECE_COUNT];
  long long vertices[CAR_PIECE_COUNT];
  for (LONGINT p = 0; p < CAR_PIECE_COUNT; ++p) first_slot[p] = -1;
  long long total = 0;
  for (int c = 0; c < count; ++c)
    for (LONGINT p = 0; p < CAR_PIECE_COUNT; ++p) {
      const CarPiece piece = static_cast<CarPiece>(p);
      if (!draws(*cars[c].layout, piece)) continue;
      const LONGINT slot = cars[c].base + piece;
      if (first_slot[p] < 0) {
        first_slot[p] = slot;
        LOADMODELVORM(model_file_of(piece), slot);
        vertices[p] = model_vertex_count(slot);
      }
      // Saturating keeps the running sum from overflowing, and the check after every slot makes
      // the stop fall on the first slot that crosses the limit.
      total = saturating_add(total, vertices[p]);
      require_program_vertices(slot, model_file_of(piece), total);
    }
}

// A piece without steps is drawn under the caller's matrix; the others get their steps between a
// push and a pop, so one piece's placement never carries into the next. The front right wheel, for
// example, moves to (-14.5, 0, -11), scales by 1.1 in x and y, then turns 180 degrees about y, in
// table order.
void draw_car(LONGINT base, const CarLayout& car) {
  for (int i = 0; i < car.count; ++i) {
    const PlacedPiece& p = car.pieces[i];
    if (p.step_count == 0) {
      PUTMODELVORM(base + p.piece);
      continue;
    }
    glPushMatrix();
    for (int k = 0; k < p.step_count; ++k) apply(p.steps[k]);
    PUTMODELVORM(base + p.piece);
    glPopMatrix();
  }
}
