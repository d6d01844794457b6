// Tube-like model elements, each one GL_QUAD_STRIP swept about +Z over the segments
// START .. NUMPOINTS - FINE: cone frustums (CONOTRONCO_), ring bands (DISCO_) and joint tubes
// (GIUTOTUBO_), with their back-side twins. (X, Y, Z) is added to every vertex.
#pragma once
#include <palvento/core/types.h>

namespace VORM_Model {

// The toolkit's integer and float types, by their short names.
using Palvento::LONGINT;
using Palvento::SINGLE;

// Frustum side: upper rim RIN1 x RIN2 at Z + H, lower rim ROUT1 x ROUT2 at Z; one flat
// normal per step (left in FNORMAL). NUMPOINTS = 0 gives an empty strip.
void CONOTRONCO_(SINGLE X, SINGLE Y, SINGLE Z, LONGINT NUMPOINTS, LONGINT START, LONGINT FINE,
                 SINGLE RIN1, SINGLE RIN2, SINGLE ROUT1, SINGLE ROUT2, SINGLE H);
// The back-side twin of CONOTRONCO_: the same strip with the normals negated.
void CONOTRONCO2_(SINGLE X, SINGLE Y, SINGLE Z, LONGINT NUMPOINTS, LONGINT START, LONGINT FINE,
                  SINGLE RIN1, SINGLE RIN2, SINGLE ROUT1, SINGLE ROUT2, SINGLE H);

// Band between the upper rim RS1 x RS2 at Z + H and the lower rim RI1 x RI2 at Z; each
// vertex's normal is its position. NUMPOINTS = 0 gives an empty strip.
void DISCO_(SINGLE X, SINGLE Y, SINGLE Z, LONGINT NUMPOINTS, LONGINT START, LONGINT FINE,
            SINGLE RS1, SINGLE RS2, SINGLE RI1, SINGLE RI2, SINGLE H);
// The back-side twin of DISCO_: the same strip with the normals negated.
void DISCO2_(SINGLE X, SINGLE Y, SINGLE Z, LONGINT NUMPOINTS, LONGINT START, LONGINT FINE,
             SINGLE RS1, SINGLE RS2, SINGLE RI1, SINGLE RI2, SINGLE H);

// Cylinder of radius R cut by z = Z + H + (RY1 / R)(y - Y) above and z = Z + (RY2 / R)(y - Y)
// below, over a 1/DIVISION turn. NUMPOINTS = 0 or DIVISION = 0 gives an empty strip.
void GIUTOTUBO_(SINGLE X, SINGLE Y, SINGLE Z, LONGINT NUMPOINTS, LONGINT DIVISION, LONGINT START,
                LONGINT FINE, SINGLE R, SINGLE RY1, SINGLE RY2, SINGLE H);
// The back-side twin of GIUTOTUBO_: the same strip with the normals negated.
void GIUTOTUBO2_(SINGLE X, SINGLE Y, SINGLE Z, LONGINT NUMPOINTS, LONGINT DIVISION,
                 LONGINT START, LONGINT FINE, SINGLE R, SINGLE RY1, SINGLE RY2, SINGLE H);

// Vertices one strip of each emitter (front or twin alike) gives for these values, counted
// the way its loop runs, without running it; an empty strip counts as one (it takes room in a
// list). The last segment is computed as the emitters do, so the same values stop here with
// their overflow error.
long long conotronco_vertex_count(LONGINT NUMPOINTS, LONGINT START, LONGINT FINE);
long long disco_vertex_count(LONGINT NUMPOINTS, LONGINT START, LONGINT FINE);
long long giutotubo_vertex_count(LONGINT NUMPOINTS, LONGINT DIVISION, LONGINT START, LONGINT FINE);

}  // namespace VORM_Model
