// Cone-frustum, ring-band and joint-tube emitters and their back-side twins. Every angle and
// coordinate is held as a 32-bit float; angles come from pi in extended precision.
#include <palvento/model/tubes.h>

#include <palvento/render/gl_seam.h>

#include <cmath>

#include <palvento/render/normals.h>
#include <palvento/core/checked.h>

namespace VORM_Model {

using namespace Palvento;

namespace {

// Pi held as a long double, so each angle is computed in extended precision before checked_single
// narrows it to a float.
constexpr long double PI_EXT = 3.141592653589793238462643383279502884L;

// One vertex position as the emitters pass it to the GL calls.
struct Point {
  SINGLE x, y, z;
};

// Last segment index of a sweep; the subtraction is checked like every LONGINT operation.
long long last_step(LONGINT NUMPOINTS, LONGINT FINE) {
  // Returned as long long so that a caller's loop index, counting up to a last step equal to
  // LONGINT's maximum, cannot overflow on its final increment.
  return checked_sub<LONGINT>(NUMPOINTS, FINE);
}

// Vertices of one strip of `per_step` vertices for each segment START .. NUMPOINTS - FINE (the
// 64-bit difference of two 32-bit ends cannot overflow); an empty strip counts one.
long long strip_vertex_count(LONGINT NUMPOINTS, LONGINT START, LONGINT FINE, long long per_step) {
  // The emitters skip their loop when NUMPOINTS is 0 and draw only an empty strip, which is
  // counted as 1.
  if (NUMPOINTS == 0) return 1;
  // Example: NUMPOINTS 12, START 0, FINE 0 gives last 12 and 13 steps, so 52 vertices at 4 per
  // step or 26 at 2. A START past the last step leaves steps at 0 or below, which counts as 1.
  const long long steps = last_step(NUMPOINTS, FINE) - START + 1;
  // saturating_mul caps the product rather than letting it overflow.
  return steps > 0 ? saturating_mul(steps, per_step) : 1;
}

// A point of an elliptical rim with semi-axes a (along X) and b (along Y) at height z.
Point rim(SINGLE X, SINGLE Y, SINGLE z, SINGLE a, SINGLE b, SINGLE angle) {
  const long double c = std::cos(static_cast<long double>(angle));
  const long double s = std::sin(static_cast<long double>(angle));
  // z passes through unchanged. Both rim coordinates are checked as they narrow to floats.
  return {checked_single(X + a * c), checked_single(Y + b * s), z};
}

// normal_sign is handed to emit_fnormal after FINDNORMAL: 1 for CONOTRONCO_ and -1 for its twin
// CONOTRONCO2_.
void frustum(SINGLE normal_sign, SINGLE X, SINGLE Y, SINGLE Z, LONGINT NUMPOINTS, LONGINT START,
             LONGINT FINE, SINGLE RIN1, SINGLE RIN2, SINGLE ROUT1, SINGLE ROUT2, SINGLE H) {
  // Begin and End are always paired, even when no segment is drawn.
  gl->Begin(GL_QUAD_STRIP);
  // With no segments the quarter-segment is infinite: nothing but the empty strip.
  if (NUMPOINTS != 0) {
    // A quarter of one segment's angle. For NUMPOINTS 4 it is pi/8, about 0.393.
    const SINGLE da = checked_single(2 * PI_EXT / NUMPOINTS / 4);
    const SINGLE top_z = checked_single(static_cast<long double>(Z) + H);
    // One above the top rim. It is passed to LINEFREE together with Z, not used as a vertex
    // height.
    const SINGLE top_t = checked_single(static_cast<long double>(Z) + H + 1);
    const long long last = last_step(NUMPOINTS, FINE);
    for (long long i = START; i <= last; ++i) {
      // The divisor NUMPOINTS + 0.1 makes each step slightly shorter than a segment.
      const SINGLE a = checked_single(2 * PI_EXT * i / (NUMPOINTS + 0.1L));
      // The four corners are staggered across the segment. For NUMPOINTS 4 and i 1: a is about
      // 1.533, a1 about 1.729, a2 about 2.514 and b2 about 2.711.
      const SINGLE a1 = checked_single(a + da / 2.0L);
      const SINGLE b1 = a;
      const SINGLE a2 = checked_single(a + 5.0L * da / 2.0L);
      const SINGLE b2 = checked_single(a + 3.0L * da);
      // The upper corners lie on the RIN1 x RIN2 ellipse at Z + H. The lower corners lie on the
      // ROUT1 x ROUT2 ellipse at Z.
      const Point t1 = rim(X, Y, top_z, RIN1, RIN2, a1);
      const Point u1 = rim(X, Y, Z, ROUT1, ROUT2, b1);
      const Point t2 = rim(X, Y, top_z, RIN1, RIN2, a2);
      const Point u2 = rim(X, Y, Z, ROUT1, ROUT2, b2);
      // The face normal comes from the plane through the segment's first three corners.
      FINDNORMAL(t1.x, t1.y, t1.z, u1.x, u1.y, u1.z, t2.x, t2.y, t2.z);
      emit_fnormal(normal_sign);
      // The first LINEFREE argument is twice the corner's angle plus X, so it grows steadily
      // around the sweep.
      LINEFREE(checked_single(2.0L * a1 + X), top_t, checked_single(2.0L * b1 + X), Z,
               t1.x, t1.y, t1.z, u1.x, u1.y, u1.z, true);
      LINEFREE(checked_single(2.0L * a2 + X), top_t, checked_single(2.0L * b2 + X), Z,
               t2.x, t2.y, t2.z, u2.x, u2.y, u2.z, true);
    }
  }
  gl->End();
}

void band(bool twin, SINGLE X, SINGLE Y, SINGLE Z, LONGINT NUMPOINTS, LONGINT START,
          LONGINT FINE, SINGLE RS1, SINGLE RS2, SINGLE RI1, SINGLE RI2, SINGLE H) {
  gl->Begin(GL_QUAD_STRIP);
  if (NUMPOINTS != 0) {
    const long long last = last_step(NUMPOINTS, FINE);
    for (long long i = START; i <= last; ++i) {
      // Unlike the frustum, each step here covers exactly one whole segment.
      const SINGLE a = checked_single(2 * PI_EXT * i / NUMPOINTS);
      const long double c = std::cos(static_cast<long double>(a));
      const long double s = std::sin(static_cast<long double>(a));
      // The upper rim uses RS1 x RS2 at height Z + H. The lower rim uses RI1 x RI2 at Z.
      const Point up = rim(X, Y, checked_single(static_cast<long double>(Z) + H), RS1, RS2, a);
      if (twin)
        // The twin's normal is taken at the mirrored angle -A, with -Z for Z.
        gl->Normal3f(up.x, checked_single(Y - RS2 * s),
                     checked_single(static_cast<long double>(H) - Z));
      else
        gl->Normal3f(up.x, up.y, up.z);
      // The upper vertices map to a unit circle about (X, Y) in texture space and the lower ones
      // to a circle of radius 9, so the band takes an annulus of the image.
      gl->TexCoord2f(checked_single(X + c), checked_single(Y + s));
      gl->Vertex3f(up.x, up.y, up.z);
      const Point low = rim(X, Y, Z, RI1, RI2, a);
      // The lower twin normal is mirrored the same way, with -Z as its z.
      if (twin)
        gl->Normal3f(low.x, checked_single(Y - RI2 * s), -Z);
      else
        gl->Normal3f(low.x, low.y, low.z);
      gl->TexCoord2f(checked_single(X + 9 * c), checked_single(Y + 9 * s));
      gl->Vertex3f(low.x, low.y, low.z);
    }
  }
  gl->End();
}

void joint(bool twin, SINGLE X, SINGLE Y, SINGLE Z, LONGINT NUMPOINTS, LONGINT DIVISION,
           LONGINT START, LONGINT FINE, SINGLE R, SINGLE RY1, SINGLE RY2, SINGLE H) {
  gl->Begin(GL_QUAD_STRIP);
  // DIVISION 0 would divide by zero, so it draws the empty strip, as giutotubo_vertex_count's
  // count of 1 expects.
  if (NUMPOINTS != 0 && DIVISION != 0) {
    const long long last = last_step(NUMPOINTS, FINE);
    for (long long i = START; i <= last; ++i) {
      // DIVISION sets the part of a turn the sweep covers. For DIVISION 2 and NUMPOINTS 8, step 8
      // reaches pi, half a turn.
      const SINGLE a = checked_single(2 * PI_EXT / DIVISION * i / NUMPOINTS);
      const long double c = std::cos(static_cast<long double>(a));
      const long double s = std::sin(static_cast<long double>(a));
      const SINGLE x = checked_single(X + R * c);
      const SINGLE y = checked_single(Y + R * s);
      const SINGLE twin_y = checked_single(Y - R * s);
      // The texture s coordinate grows with the angle, scaled by R and offset by H.
      const SINGLE tex_s = checked_single(X + R * (static_cast<long double>(H) + a));
      // The upper edge rises and falls with sin(a) by RY1, so it is cut on a slope. The vertex's z
      // doubles as its texture t coordinate.
      const SINGLE up_z = checked_single(Z + RY1 * s + H);
      if (twin)
        gl->Normal3f(x, twin_y, checked_single(Z - RY1 * s + H));
      else
        gl->Normal3f(x, y, up_z);
      gl->TexCoord2f(tex_s, up_z);
      gl->Vertex3f(x, y, up_z);
      // The lower edge follows its own slope RY2, so the tube's height varies around the sweep.
      const SINGLE low_z = checked_single(Z + RY2 * s);
      if (twin)
        gl->Normal3f(x, twin_y, checked_single(Z - RY2 * s));
      else
        gl->Normal3f(x, y, low_z);
      gl->TexCoord2f(tex_s, low_z);
      gl->Vertex3f(x, y, low_z);
    }
  }
  gl->End();
}

}  // namespace

long long conotronco_vertex_count(LONGINT NUMPOINTS, LONGINT START, LONGINT FINE) {
  // Four vertices per step, matching frustum's two LINEFREE calls per segment.
  return strip_vertex_count(NUMPOINTS, START, FINE, 4);
}

long long disco_vertex_count(LONGINT NUMPOINTS, LONGINT START, LONGINT FINE) {
  return strip_vertex_count(NUMPOINTS, START, FINE, 2);
}

long long giutotubo_vertex_count(LONGINT NUMPOINTS, LONGINT DIVISION, LONGINT START, LONGINT FINE) {
  // DIVISION 0 and NUMPOINTS 0 both count 1, as joint draws nothing in either case.
  return DIVISION == 0 ? 1 : strip_vertex_count(NUMPOINTS, START, FINE, 2);
}

void CONOTRONCO_(SINGLE X, SINGLE Y, SINGLE Z, LONGINT NUMPOINTS, LONGINT START, LONGINT FINE,
                 SINGLE RIN1, SINGLE RIN2, SINGLE ROUT1, SINGLE ROUT2, SINGLE H) {
  frustum(1, X, Y, Z, NUMPOINTS, START, FINE, RIN1, RIN2, ROUT1, ROUT2, H);
}

// The back-side twin draws the same strip with its face normal negated.
void CONOTRONCO2_(SINGLE X, SINGLE Y, SINGLE Z, LONGINT NUMPOINTS, LONGINT START, LONGINT FINE,
                  SINGLE RIN1, SINGLE RIN2, SINGLE ROUT1, SINGLE ROUT2, SINGLE H) {
  frustum(-1, X, Y, Z, NUMPOINTS, START, FINE, RIN1, RIN2, ROUT1, ROUT2, H);
}

void DISCO_(SINGLE X, SINGLE Y, SINGLE Z, LONGINT NUMPOINTS, LONGINT START, LONGINT FINE,
            SINGLE RS1, SINGLE RS2, SINGLE RI1, SINGLE RI2, SINGLE H) {
  band(false, X, Y, Z, NUMPOINTS, START, FINE, RS1, RS2, RI1, RI2, H);
}

void DISCO2_(SINGLE X, SINGLE Y, SINGLE Z, LONGINT NUMPOINTS, LONGINT START, LONGINT FINE,
             SINGLE RS1, SINGLE RS2, SINGLE RI1, SINGLE RI2, SINGLE H) {
  // The twin uses normals taken at the mirrored angle, but the vertices and texture coordinates
  // are the same.
  band(true, X, Y, Z, NUMPOINTS, START, FINE, RS1, RS2, RI1, RI2, H);
}

void GIUTOTUBO_(SINGLE X, SINGLE Y, SINGLE Z, LONGINT NUMPOINTS, LONGINT DIVISION, LONGINT START,
                LONGINT FINE, SINGLE R, SINGLE RY1, SINGLE RY2, SINGLE H) {
  joint(false, X, Y, Z, NUMPOINTS, DIVISION, START, FINE, R, RY1, RY2, H);
}

void GIUTOTUBO2_(SINGLE X, SINGLE Y, SINGLE Z, LONGINT NUMPOINTS, LONGINT DIVISION,
                 LONGINT START, LONGINT FINE, SINGLE R, SINGLE RY1, SINGLE RY2, SINGLE H) {
  // The twin mirrors only the normals' y and z. The vertices are unchanged.
  joint(true, X, Y, Z, NUMPOINTS, DIVISION, START, FINE, R, RY1, RY2, H);
}

}  // namespace VORM_Model
