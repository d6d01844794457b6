// Solid emitters: axis-aligned box (CUBO), sphere (SFERA), spherical cap (CALOTTA) and
// torus (TOROIDE), with normals and texture coordinates for every vertex.
#pragma once
#include <palvento/core/types.h>

namespace Palvento {

// Box between the corners (X1, Y1, Z1) and (X2, Y2, Z2): one GL_QUADS primitive of six
// faces (+Z, -Z, +Y, -Y, +X, -X for increasing corners); TSIZE is each face's texture span.
void CUBO(SINGLE X1, SINGLE Y1, SINGLE Z1, SINGLE X2, SINGLE Y2, SINGLE Z2, SINGLE TSIZE);

// Sphere of radius R and N segments per turn around (SX, SY, SZ); the same as
// CALOTTA(SX, SY, SZ, R, N, 1, 2, 0, 0).
void SFERA(SINGLE SX, SINGLE SY, SINGLE SZ, SINGLE R, LONGINT N);

// Part of a sphere: longitude sweep of a 1/ND1 turn, bands from the top pole down to the
// (N div ND2)-th, NDS skipped at the top and NDI dropped at the bottom. N < 4 or R = 0
// gives one point at the centre; ND1 = 0 or ND2 = 0 gives no bands.
void CALOTTA(SINGLE SX, SINGLE SY, SINGLE SZ, SINGLE R, LONGINT N, LONGINT ND1, LONGINT ND2,
             LONGINT NDS, LONGINT NDI);

// Torus around the Z axis at (X, Y, Z): tube radius TUBER, ring radius R, SIDES segments
// around the tube and RINGS around the ring. SIDES <= 0 gives empty strips.
void TOROIDE(SINGLE X, SINGLE Y, SINGLE Z, SINGLE TUBER, SINGLE R, LONGINT SIDES,
             LONGINT RINGS);

// Vertices CALOTTA (and SFERA, as CALOTTA with 1, 2, 0, 0) gives for these values, counted
// the way its loops run, without running them: a caller can refuse a count before any list
// grows. An empty strip counts as one vertex (it takes room in a list). Counts too large for a long long read as LLONG_MAX. The signs are taken and the band
// bounds computed as CALOTTA does, so the same values stop here with its overflow error.
long long calotta_vertex_count(SINGLE R, LONGINT N, LONGINT ND1, LONGINT ND2, LONGINT NDS,
                               LONGINT NDI);

// Vertices TOROIDE gives for SIDES and RINGS (the radii do not change the count).
long long toroide_vertex_count(LONGINT SIDES, LONGINT RINGS);

}  // namespace Palvento
