// Face normals and vertex pairs: FINDNORMAL, REDUCETOUNIT, LINEFREE.
#include <palvento/render/normals.h>

#include <palvento/render/gl_seam.h>

#include <cmath>

namespace Palvento {

// Example: (3, 4, 0) has length 5 and becomes (0.6, 0.8, 0).
void REDUCETOUNIT(std::span<REAL> VECTOR) {
  // Open-array semantics: indices 0..size-1 are valid, anything else stops.
  auto at = [&](std::size_t i) -> REAL& {
    // An empty span makes the upper bound -1, so even index 0 stops.
    range_checked(static_cast<long long>(i), 0, static_cast<long long>(VECTOR.size()) - 1);
    return VECTOR[i];
  };
  const REAL x = at(0), y = at(1), z = at(2);
  // The length is deliberately rounded to single precision before dividing.
  REAL length = static_cast<SINGLE>(std::sqrt(x * x + y * y + z * z));
  // A zero vector is divided by 1 and so stays (0, 0, 0).
  if (length == 0) length = 1;
  at(0) = x / length;
  at(1) = y / length;
  at(2) = z / length;
}

void FINDNORMAL(REAL V1X, REAL V1Y, REAL V1Z, REAL V2X, REAL V2Y, REAL V2Z, REAL V3X,
                REAL V3Y, REAL V3Z) {
  const REAL ax = V1X - V2X, ay = V1Y - V2Y, az = V1Z - V2Z;
  const REAL bx = V2X - V3X, by = V2Y - V3Y, bz = V2Z - V3Z;
  // This is the cross product of (V1 - V2) and (V2 - V3). For V1 (0,0,0), V2 (1,0,0) and V3
  // (1,1,0), the factors are a = (-1,0,0) and b = (0,-1,0), which gives (0, 0, 1).
  FNORMAL[1] = ay * bz - az * by;
  FNORMAL[2] = az * bx - ax * bz;
  FNORMAL[3] = ax * by - ay * bx;
  REAL length = std::sqrt(FNORMAL[1] * FNORMAL[1] + FNORMAL[2] * FNORMAL[2] +
                          FNORMAL[3] * FNORMAL[3]);
  if (length == 0) length = 1;
  for (int k = 1; k <= 3; ++k) FNORMAL[k] /= length;
  // The vector is already unit length here. This second pass only applies REDUCETOUNIT's
  // single-precision rounding of the length.
  REDUCETOUNIT(std::span<REAL>(FNORMAL.data(), FNORMAL.SIZE));
}

void LINEFREE(SINGLE TX1, SINGLE TY1, SINGLE TX2, SINGLE TY2, SINGLE X1, SINGLE Y1, SINGLE Z1,
              SINGLE X2, SINGLE Y2, SINGLE Z2, BOOLEAN TEXTURE) {
  // GL attaches the current texture coordinate to each vertex, so it must be set before its
  // vertex.
  if (TEXTURE) gl->TexCoord2f(TX1, TY1);
  gl->Vertex3f(X1, Y1, Z1);
  if (TEXTURE) gl->TexCoord2f(TX2, TY2);
  gl->Vertex3f(X2, Y2, Z2);
}

void emit_fnormal(SINGLE sign) {
  // Each component is narrowed to a float after the multiply by sign, which flips the normal for a
  // back-side face.
  gl->Normal3f(sign * static_cast<SINGLE>(FNORMAL[1]), sign * static_cast<SINGLE>(FNORMAL[2]),
               sign * static_cast<SINGLE>(FNORMAL[3]));
}

}  // namespace Palvento
