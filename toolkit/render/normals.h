// Face normals (FINDNORMAL into the shared FNORMAL) and vertex pairs emitted into an open
// primitive (LINEFREE).
#pragma once
#include <span>

#include <palvento/core/checked.h>
#include <palvento/core/types.h>

namespace Palvento {

// Result of the last FINDNORMAL: x, y, z. Callers read it right after the call.
inline CheckedArray<REAL, 1, 3> FNORMAL{};

// Unit normal of the triangle V1, V2, V3 (counter-clockwise front) into FNORMAL; the zero
// vector for collinear or coincident points. Issues no OpenGL call.
void FINDNORMAL(REAL V1X, REAL V1Y, REAL V1Z, REAL V2X, REAL V2Y, REAL V2Z, REAL V3X,
                REAL V3Y, REAL V3Z);

// Scales elements 0..2 of VECTOR in place by its length rounded to a 32-bit float (1 when
// that length is 0). Fewer than three elements stop with a range-check error.
void REDUCETOUNIT(std::span<REAL> VECTOR);

// Two vertices, each preceded by its texture coordinate when TEXTURE is true, into the
// primitive the caller has opened.
void LINEFREE(SINGLE TX1, SINGLE TY1, SINGLE TX2, SINGLE TY2, SINGLE X1, SINGLE Y1, SINGLE Z1,
              SINGLE X2, SINGLE Y2, SINGLE Z2, BOOLEAN TEXTURE);

// glNormal3f of FNORMAL, each component multiplied by `sign` (1, or -1 for back-side twins).
void emit_fnormal(SINGLE sign = 1.0f);

}  // namespace Palvento
