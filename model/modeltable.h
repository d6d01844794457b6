// The model table: 151 model slots, each a placement and eight element tables of parallel
// arrays, plus the per-slot texture arrays. Program-lifetime globals, zero at start.
#pragma once
#include <string>
#include <type_traits>

#include "Palvento.h"

namespace VORM_Model {

using Palvento::BOOLEAN;
using Palvento::CheckedArray;
using Palvento::LONGINT;
using Palvento::LONGWORD;
using Palvento::PCHAR;
using Palvento::SINGLE;
using Palvento::TGATEXTURE;

constexpr LONGINT MAXNUMMDL = 150;  // highest slot index: 151 slots

// One field of a table: element 1..100.
template <class T>
using per_element = CheckedArray<T, 1, 100>;

// Placement of a whole model.
struct TGLCONRECTION {
  SINGLE X, Y, Z;
  SINGLE SX, SY, SZ;
};

struct TGLTRIANGLE {
  per_element<BOOLEAN> BLEND;
  per_element<LONGINT> SETBLEND;
  per_element<BOOLEAN> SPRITE;
  per_element<LONGINT> SETSPRITE;
  per_element<BOOLEAN> BACKFACE;
  per_element<LONGINT> SETBACKFACE;
  per_element<SINGLE> TX, TY, TX2, TSX, TSY, TR;
  per_element<PCHAR> TEXTURE;
  per_element<SINGLE> X, Y, Z;
  per_element<SINGLE> X1, Y1, Z1, X2, Y2, Z2, X3, Y3, Z3;
  per_element<SINGLE> RX, RY, RZ;
  LONGINT COUNT;
  LONGWORD TRIANGLE;  // display list
};

struct TGLQUAD {
  per_element<BOOLEAN> BLEND;
  per_element<LONGINT> SETBLEND;
  per_element<BOOLEAN> SPRITE;
  per_element<LONGINT> SETSPRITE;
  per_element<BOOLEAN> BACKFACE;
  per_element<LONGINT> SETBACKFACE;
  per_element<SINGLE> TX, TY, TSX, TSY, TR;
  per_element<PCHAR> TEXTURE;
  per_element<SINGLE> X, Y, Z;
  per_element<SINGLE> X1, Y1, Z1, X2, Y2, Z2, X3, Y3, Z3, X4, Y4, Z4;
  per_element<SINGLE> RX, RY, RZ;
  LONGINT COUNT;
  LONGWORD QUAD;
};

struct TGLCUBE {
  per_element<BOOLEAN> BLEND;
  per_element<LONGINT> SETBLEND;
  per_element<BOOLEAN> SPRITE;
  per_element<LONGINT> SETSPRITE;
  per_element<SINGLE> TX, TY, TSX, TSY, TR;
  per_element<PCHAR> TEXTURE;
  per_element<SINGLE> X, Y, Z;
  per_element<SINGLE> SX, SY, SZ;
  per_element<SINGLE> RX, RY, RZ;
  LONGINT COUNT;
  LONGWORD CUBE;
};

struct TGLJOINTTUBE {
  per_element<BOOLEAN> BLEND;
  per_element<LONGINT> SETBLEND;
  per_element<BOOLEAN> SPRITE;
  per_element<LONGINT> SETSPRITE;
  per_element<BOOLEAN> BACKFACE;
  per_element<LONGINT> SETBACKFACE;
  per_element<SINGLE> TX, TY, TSX, TSY, TR;
  per_element<PCHAR> TEXTURE;
  per_element<SINGLE> X, Y, Z;
  per_element<SINGLE> SX, SY, SZ;
  per_element<SINGLE> RX, RY, RZ;
  per_element<LONGINT> N, DIVISION, START, FINE;
  per_element<SINGLE> R, H, RY1, RY2;
  LONGINT COUNT;
  LONGWORD JOINTTUBE;
};

struct TGLMORPHTUBE {
  per_element<BOOLEAN> BLEND;
  per_element<LONGINT> SETBLEND;
  per_element<BOOLEAN> SPRITE;
  per_element<LONGINT> SETSPRITE;
  per_element<BOOLEAN> BACKFACE;
  per_element<LONGINT> SETBACKFACE;
  per_element<BOOLEAN> PLANETEXTURE;
  per_element<LONGINT> SETPLANETEXTURE;
  per_element<SINGLE> TX, TY, TSX, TSY, TR;
  per_element<PCHAR> TEXTURE;
  per_element<SINGLE> X, Y, Z;
  per_element<SINGLE> SX, SY, SZ;
  per_element<SINGLE> RX, RY, RZ;
  per_element<LONGINT> N, START, FINE;
  per_element<SINGLE> H, RS1, RS2, RI1, RI2;
  LONGINT COUNT;
  LONGWORD MORPHTUBE;
};

// The switch arrays stand in their own order here: BACKFACE before SPRITE's switch.
struct TGLSEMISPHERE {
  per_element<BOOLEAN> BLEND;
  per_element<LONGINT> SETBLEND;
  per_element<BOOLEAN> SPRITE;
  per_element<BOOLEAN> BACKFACE;
  per_element<LONGINT> SETBACKFACE;
  per_element<LONGINT> SETSPRITE;
  per_element<SINGLE> TX, TY, TSX, TSY, TR;
  per_element<PCHAR> TEXTURE;
  per_element<SINGLE> X, Y, Z;
  per_element<SINGLE> SX, SY, SZ;
  per_element<SINGLE> RX, RY, RZ;
  per_element<SINGLE> R;
  per_element<LONGINT> N, ND1, ND2, NDS, NDI;
  LONGINT COUNT;
  LONGWORD SEMISPHERE;
};

struct TGLSPHERE {
  per_element<BOOLEAN> BLEND;
  per_element<LONGINT> SETBLEND;
  per_element<BOOLEAN> SPRITE;
  per_element<LONGINT> SETSPRITE;
  per_element<SINGLE> TX, TY, TSX, TSY, TR;
  per_element<PCHAR> TEXTURE;
  per_element<SINGLE> X, Y, Z;
  per_element<SINGLE> SX, SY, SZ;
  per_element<SINGLE> RX, RY, RZ;
  per_element<SINGLE> R;
  per_element<LONGINT> N;
  LONGINT COUNT;
  LONGWORD SPHERE;
};

struct TGLTORUS {
  per_element<BOOLEAN> BLEND;
  per_element<LONGINT> SETBLEND;
  per_element<BOOLEAN> SPRITE;
  per_element<LONGINT> SETSPRITE;
  per_element<SINGLE> TX, TY, TSX, TSY, TR;
  per_element<PCHAR> TEXTURE;
  per_element<SINGLE> X, Y, Z;
  per_element<SINGLE> SX, SY, SZ;
  per_element<SINGLE> RX, RY, RZ;
  per_element<SINGLE> TUBER, R;
  per_element<LONGINT> SIDES, RINGS;
  LONGINT COUNT;
  LONGWORD TORUS;
};

// One model slot. The primitive kinds always go in this order: triangle, quad, cube, joint
// tube, morph tube, semisphere, sphere, torus.
struct TGLPRIMITIVEMODEL {
  TGLCONRECTION CONRECTION;
  TGLTRIANGLE TRIANGLE;
  TGLQUAD QUAD;
  TGLCUBE CUBE;
  TGLJOINTTUBE JOINTTUBE;
  TGLMORPHTUBE MORPHTUBE;
  TGLSEMISPHERE SEMISPHERE;
  TGLSPHERE SPHERE;
  TGLTORUS TORUS;
  per_element<PCHAR> TEXTURE;  // kept for the layout; nothing reads it
  LONGINT TEXCOUNT;
};

// Trivial records: the table below is zero-filled storage with no start-up work.
static_assert(std::is_trivially_default_constructible_v<TGLPRIMITIVEMODEL>);

// Per slot; the model table is about 12 MB, so only ever a global.
template <class T>
using per_slot = CheckedArray<T, 0, MAXNUMMDL>;

inline per_slot<TGLPRIMITIVEMODEL> VORMMDL;
inline per_slot<LONGWORD> TEXTUREMDLVORM;       // BMP texture name
inline per_slot<TGATEXTURE> TEXTUREMDLVORMTGA;  // decoded TGA image and its texture
inline per_slot<LONGWORD> TEXTUREMDLVORMPCX;    // PCX texture name
inline per_slot<PCHAR> IMAGEMDLVORM;            // the image name the slot was given
inline per_slot<std::string> FILEMDLVORM;       // the model file last loaded into the slot

}  // namespace VORM_Model
