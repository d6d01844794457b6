// The model table: 151 model slots, each a placement and eight element tables of parallel
// arrays, plus the per-slot texture arrays. Program-lifetime globals, zero at start.
#pragma once
#include <string>
#include <type_traits>

#include <palvento/core/checked.h>
#include <palvento/core/types.h>
#include <palvento/image/tgatexture.h>

namespace VORM_Model {

// The toolkit's types the tables are made of, by their short names.
using Palvento::BOOLEAN;
using Palvento::CheckedArray;
using Palvento::LONGINT;
using Palvento::LONGWORD;
using Palvento::PCHAR;
using Palvento::SINGLE;
using Palvento::TGATEXTURE;

// The highest slot index: 151 slots, 0..150.
constexpr LONGINT MAXNUMMDL = 150;

// One field of a table: element 1..100.
template <class T>
using per_element = CheckedArray<T, 1, 100>;

// Placement of a whole model.
struct TGLCONRECTION {
  // Where the model's origin goes.
  SINGLE X, Y, Z;
  // The model's scale; applied only when all three are above 0.
  SINGLE SX, SY, SZ;
};

// Triangles of a model (TTRIANGOLO_), elements 1..COUNT as parallel arrays.
struct TGLTRIANGLE {
  // Kept for the layout; SETBLEND decides.
  per_element<BOOLEAN> BLEND;
  // 1: the element is drawn blended; any other value: opaque.
  per_element<LONGINT> SETBLEND;
  // Kept for the layout; SETSPRITE decides.
  per_element<BOOLEAN> SPRITE;
  // 1: the element is drawn as a sprite (alpha test); any other value: not.
  per_element<LONGINT> SETSPRITE;
  // Kept for the layout; SETBACKFACE decides.
  per_element<BOOLEAN> BACKFACE;
  // 1: the back side is drawn too (the twin emitter); any other value: the front only.
  per_element<LONGINT> SETBACKFACE;
  // Texture offset TX, TY, scale TSX, TSY and turn TR in degrees (TX2: see TTRIANGOLO_).
  per_element<SINGLE> TX, TY, TX2, TSX, TSY, TR;
  // Kept for the layout; nothing reads it.
  per_element<PCHAR> TEXTURE;
  // Element position.
  per_element<SINGLE> X, Y, Z;
  // Corners, relative to the element position.
  per_element<SINGLE> X1, Y1, Z1, X2, Y2, Z2, X3, Y3, Z3;
  // Element turns in degrees about x, y and z.
  per_element<SINGLE> RX, RY, RZ;
  // Elements in use: 1..COUNT (none when below 1).
  LONGINT COUNT;
  // The display list BUILDMODELVORM made for this kind.
  LONGWORD TRIANGLE;
};

// Quads of a model (QUAD_), elements 1..COUNT as parallel arrays.
struct TGLQUAD {
  // Kept for the layout; SETBLEND decides.
  per_element<BOOLEAN> BLEND;
  // 1: the element is drawn blended; any other value: opaque.
  per_element<LONGINT> SETBLEND;
  // Kept for the layout; SETSPRITE decides.
  per_element<BOOLEAN> SPRITE;
  // 1: the element is drawn as a sprite (alpha test); any other value: not.
  per_element<LONGINT> SETSPRITE;
  // Kept for the layout; SETBACKFACE decides.
  per_element<BOOLEAN> BACKFACE;
  // 1: the back side is drawn too (the twin emitter); any other value: the front only.
  per_element<LONGINT> SETBACKFACE;
  // Texture offset TX, TY, scale TSX, TSY and turn TR in degrees.
  per_element<SINGLE> TX, TY, TSX, TSY, TR;
  // Kept for the layout; nothing reads it.
  per_element<PCHAR> TEXTURE;
  // Element position.
  per_element<SINGLE> X, Y, Z;
  // Corners, relative to the element position.
  per_element<SINGLE> X1, Y1, Z1, X2, Y2, Z2, X3, Y3, Z3, X4, Y4, Z4;
  // Element turns in degrees about x, y and z.
  per_element<SINGLE> RX, RY, RZ;
  // Elements in use: 1..COUNT (none when below 1).
  LONGINT COUNT;
  // The display list BUILDMODELVORM made for this kind.
  LONGWORD QUAD;
};

// Boxes of a model (CUBO, a unit box scaled by SX, SY, SZ), elements 1..COUNT.
struct TGLCUBE {
  // Kept for the layout; SETBLEND decides.
  per_element<BOOLEAN> BLEND;
  // 1: the element is drawn blended; any other value: opaque.
  per_element<LONGINT> SETBLEND;
  // Kept for the layout; SETSPRITE decides.
  per_element<BOOLEAN> SPRITE;
  // 1: the element is drawn as a sprite (alpha test); any other value: not.
  per_element<LONGINT> SETSPRITE;
  // Texture offset TX, TY, scale TSX, TSY and turn TR in degrees.
  per_element<SINGLE> TX, TY, TSX, TSY, TR;
  // Kept for the layout; nothing reads it.
  per_element<PCHAR> TEXTURE;
  // Element position.
  per_element<SINGLE> X, Y, Z;
  // Element scale.
  per_element<SINGLE> SX, SY, SZ;
  // Element turns in degrees about x, y and z.
  per_element<SINGLE> RX, RY, RZ;
  // Elements in use: 1..COUNT (none when below 1).
  LONGINT COUNT;
  // The display list BUILDMODELVORM made for this kind.
  LONGWORD CUBE;
};

// Joint tubes of a model (GIUTOTUBO_), elements 1..COUNT.
struct TGLJOINTTUBE {
  // Kept for the layout; SETBLEND decides.
  per_element<BOOLEAN> BLEND;
  // 1: the element is drawn blended; any other value: opaque.
  per_element<LONGINT> SETBLEND;
  // Kept for the layout; SETSPRITE decides.
  per_element<BOOLEAN> SPRITE;
  // 1: the element is drawn as a sprite (alpha test); any other value: not.
  per_element<LONGINT> SETSPRITE;
  // Kept for the layout; SETBACKFACE decides.
  per_element<BOOLEAN> BACKFACE;
  // 1: the back side is drawn too (the twin emitter); any other value: the front only.
  per_element<LONGINT> SETBACKFACE;
  // Texture offset TX, TY, scale TSX, TSY and turn TR in degrees.
  per_element<SINGLE> TX, TY, TSX, TSY, TR;
  // Kept for the layout; nothing reads it.
  per_element<PCHAR> TEXTURE;
  // Element position.
  per_element<SINGLE> X, Y, Z;
  // Element scale.
  per_element<SINGLE> SX, SY, SZ;
  // Element turns in degrees about x, y and z.
  per_element<SINGLE> RX, RY, RZ;
  // Joint-tube parameters of GIUTOTUBO_: segments, turn divisor, first and last segment.
  per_element<LONGINT> N, DIVISION, START, FINE;
  // Joint-tube geometry of GIUTOTUBO_: radius, height, upper and lower cut slopes.
  per_element<SINGLE> R, H, RY1, RY2;
  // Elements in use: 1..COUNT (none when below 1).
  LONGINT COUNT;
  // The display list BUILDMODELVORM made for this kind.
  LONGWORD JOINTTUBE;
};

// Morph tubes of a model: frustum sides or ring bands, elements 1..COUNT.
struct TGLMORPHTUBE {
  // Kept for the layout; SETBLEND decides.
  per_element<BOOLEAN> BLEND;
  // 1: the element is drawn blended; any other value: opaque.
  per_element<LONGINT> SETBLEND;
  // Kept for the layout; SETSPRITE decides.
  per_element<BOOLEAN> SPRITE;
  // 1: the element is drawn as a sprite (alpha test); any other value: not.
  per_element<LONGINT> SETSPRITE;
  // Kept for the layout; SETBACKFACE decides.
  per_element<BOOLEAN> BACKFACE;
  // 1: the back side is drawn too (the twin emitter); any other value: the front only.
  per_element<LONGINT> SETBACKFACE;
  // Kept for the layout; SETPLANETEXTURE decides.
  per_element<BOOLEAN> PLANETEXTURE;
  // 1: a flat ring band (DISCO_); any other value: a frustum side (CONOTRONCO_).
  per_element<LONGINT> SETPLANETEXTURE;
  // Texture offset TX, TY, scale TSX, TSY and turn TR in degrees.
  per_element<SINGLE> TX, TY, TSX, TSY, TR;
  // Kept for the layout; nothing reads it.
  per_element<PCHAR> TEXTURE;
  // Element position.
  per_element<SINGLE> X, Y, Z;
  // Element scale.
  per_element<SINGLE> SX, SY, SZ;
  // Element turns in degrees about x, y and z.
  per_element<SINGLE> RX, RY, RZ;
  // Segments and the first and last of them drawn.
  per_element<LONGINT> N, START, FINE;
  // Height, upper rim radii RS1 x RS2 and lower rim radii RI1 x RI2.
  per_element<SINGLE> H, RS1, RS2, RI1, RI2;
  // Elements in use: 1..COUNT (none when below 1).
  LONGINT COUNT;
  // The display list BUILDMODELVORM made for this kind.
  LONGWORD MORPHTUBE;
};

// Spherical caps of a model (CALOTTA), elements 1..COUNT. The switch arrays stand in their own
// order here: BACKFACE before SPRITE's switch.
struct TGLSEMISPHERE {
  // Kept for the layout; SETBLEND decides.
  per_element<BOOLEAN> BLEND;
  // 1: the element is drawn blended; any other value: opaque.
  per_element<LONGINT> SETBLEND;
  // Kept for the layout; SETSPRITE decides.
  per_element<BOOLEAN> SPRITE;
  // Kept for the layout; SETBACKFACE decides.
  per_element<BOOLEAN> BACKFACE;
  // 1: the back side is drawn too (the twin emitter); any other value: the front only.
  per_element<LONGINT> SETBACKFACE;
  // 1: the element is drawn as a sprite (alpha test); any other value: not.
  per_element<LONGINT> SETSPRITE;
  // Texture offset TX, TY, scale TSX, TSY and turn TR in degrees.
  per_element<SINGLE> TX, TY, TSX, TSY, TR;
  // Kept for the layout; nothing reads it.
  per_element<PCHAR> TEXTURE;
  // Element position.
  per_element<SINGLE> X, Y, Z;
  // Element scale.
  per_element<SINGLE> SX, SY, SZ;
  // Element turns in degrees about x, y and z.
  per_element<SINGLE> RX, RY, RZ;
  // Radius.
  per_element<SINGLE> R;
  // Segments per turn and the cap emitter's divisors (CALOTTA).
  per_element<LONGINT> N, ND1, ND2, NDS, NDI;
  // Elements in use: 1..COUNT (none when below 1).
  LONGINT COUNT;
  // The display list BUILDMODELVORM made for this kind.
  LONGWORD SEMISPHERE;
};

// Spheres of a model (SFERA), elements 1..COUNT.
struct TGLSPHERE {
  // Kept for the layout; SETBLEND decides.
  per_element<BOOLEAN> BLEND;
  // 1: the element is drawn blended; any other value: opaque.
  per_element<LONGINT> SETBLEND;
  // Kept for the layout; SETSPRITE decides.
  per_element<BOOLEAN> SPRITE;
  // 1: the element is drawn as a sprite (alpha test); any other value: not.
  per_element<LONGINT> SETSPRITE;
  // Texture offset TX, TY, scale TSX, TSY and turn TR in degrees.
  per_element<SINGLE> TX, TY, TSX, TSY, TR;
  // Kept for the layout; nothing reads it.
  per_element<PCHAR> TEXTURE;
  // Element position.
  per_element<SINGLE> X, Y, Z;
  // Element scale.
  per_element<SINGLE> SX, SY, SZ;
  // Element turns in degrees about x, y and z.
  per_element<SINGLE> RX, RY, RZ;
  // Radius.
  per_element<SINGLE> R;
  // Segments per turn.
  per_element<LONGINT> N;
  // Elements in use: 1..COUNT (none when below 1).
  LONGINT COUNT;
  // The display list BUILDMODELVORM made for this kind.
  LONGWORD SPHERE;
};

// Tori of a model (TOROIDE), elements 1..COUNT.
struct TGLTORUS {
  // Kept for the layout; SETBLEND decides.
  per_element<BOOLEAN> BLEND;
  // 1: the element is drawn blended; any other value: opaque.
  per_element<LONGINT> SETBLEND;
  // Kept for the layout; SETSPRITE decides.
  per_element<BOOLEAN> SPRITE;
  // 1: the element is drawn as a sprite (alpha test); any other value: not.
  per_element<LONGINT> SETSPRITE;
  // Texture offset TX, TY, scale TSX, TSY and turn TR in degrees.
  per_element<SINGLE> TX, TY, TSX, TSY, TR;
  // Kept for the layout; nothing reads it.
  per_element<PCHAR> TEXTURE;
  // Element position.
  per_element<SINGLE> X, Y, Z;
  // Element scale.
  per_element<SINGLE> SX, SY, SZ;
  // Element turns in degrees about x, y and z.
  per_element<SINGLE> RX, RY, RZ;
  // Tube radius and ring radius.
  per_element<SINGLE> TUBER, R;
  // Segments around the tube and around the ring.
  per_element<LONGINT> SIDES, RINGS;
  // Elements in use: 1..COUNT (none when below 1).
  LONGINT COUNT;
  // The display list BUILDMODELVORM made for this kind.
  LONGWORD TORUS;
};

// One model slot. The primitive kinds always go in this order: triangle, quad, cube, joint
// tube, morph tube, semisphere, sphere, torus.
struct TGLPRIMITIVEMODEL {
  // The model's placement.
  TGLCONRECTION CONRECTION;
  // Its triangles.
  TGLTRIANGLE TRIANGLE;
  // Its quads.
  TGLQUAD QUAD;
  // Its boxes.
  TGLCUBE CUBE;
  // Its joint tubes.
  TGLJOINTTUBE JOINTTUBE;
  // Its morph tubes.
  TGLMORPHTUBE MORPHTUBE;
  // Its spherical caps.
  TGLSEMISPHERE SEMISPHERE;
  // Its spheres.
  TGLSPHERE SPHERE;
  // Its tori.
  TGLTORUS TORUS;
  // Kept for the layout; nothing reads it.
  per_element<PCHAR> TEXTURE;
  // Kept for the layout; nothing reads it.
  LONGINT TEXCOUNT;
};

// Trivial records: the table below is zero-filled storage with no start-up work.
static_assert(std::is_trivially_default_constructible_v<TGLPRIMITIVEMODEL>);

// Per slot; the model table is about 12 MB, so only ever a global.
template <class T>
using per_slot = CheckedArray<T, 0, MAXNUMMDL>;

// The model table: slot 0..150, filled by LOADMODELVORM, built by BUILDMODELVORM.
inline per_slot<TGLPRIMITIVEMODEL> VORMMDL;
// Each slot's BMP texture name (LOADTEXTUREBMP).
inline per_slot<LONGWORD> TEXTUREMDLVORM;
// Each slot's TGA image and its texture name (LOADTEXTURETGA).
inline per_slot<TGATEXTURE> TEXTUREMDLVORMTGA;
// Each slot's PCX texture name (LOADTEXTUREPCX).
inline per_slot<LONGWORD> TEXTUREMDLVORMPCX;
// The image name each slot was given (LOADTEXTUREMODEL); PUTMODELVORM binds by its ending.
inline per_slot<PCHAR> IMAGEMDLVORM;
// The model file last loaded into each slot (LOADMODELVORM), named by the builder's stops.
inline per_slot<std::string> FILEMDLVORM;

}  // namespace VORM_Model
