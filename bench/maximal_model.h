// The maximal model of the benchmarks: 100 elements of every kind, spread over a grid, at the
// resolutions a car piece uses, written straight into one model slot; and models of some kinds
// with fewer elements, for the scaling benchmark.
#pragma once
#include <palvento/VORM_Model.h>

namespace bench {

template <class TABLE>
void place(TABLE& t, Palvento::LONGINT i) {
  t.X[i] = static_cast<Palvento::SINGLE>(i % 10) * 3 - 15;
  t.Y[i] = static_cast<Palvento::SINGLE>(i / 10) * 3 - 15;
  t.Z[i] = 0;
  t.RX[i] = static_cast<Palvento::SINGLE>(i * 7);
  t.RY[i] = static_cast<Palvento::SINGLE>(i * 11);
  if constexpr (requires { t.SX[i]; }) t.SX[i] = t.SY[i] = t.SZ[i] = 1;
  t.TSX[i] = t.TSY[i] = 1;
}

// The kinds, as bits of a set.
enum : unsigned {
  TRIANGLES = 1, QUADS = 2, BOXES = 4, JOINT_TUBES = 8, MORPH_TUBES = 16, SEMISPHERES = 32, SPHERES = 64,
  TORI = 128, ALL_KINDS = 255
};

// N elements (at most 100) of each kind in KINDS, the kinds in BACK_SIDED with their back side
// on (only triangles, quads, tubes and caps have one).
inline void fill_model(Palvento::LONGINT SLOT, Palvento::LONGINT N, unsigned KINDS, unsigned BACK_SIDED) {
  VORM_Model::TGLPRIMITIVEMODEL& m = VORM_Model::VORMMDL[SLOT];
  m = {};
  m.CONRECTION = {0, 0, 0, 1, 1, 1};
  const Palvento::LONGINT back = 1;
  for (Palvento::LONGINT i = 1; i <= N; ++i) {
    place(m.TRIANGLE, i);
    m.TRIANGLE.TX2[i] = 2;
    m.TRIANGLE.X2[i] = 1;
    m.TRIANGLE.Y3[i] = 1;
    if (BACK_SIDED & TRIANGLES) m.TRIANGLE.SETBACKFACE[i] = back;
    place(m.QUAD, i);
    if (BACK_SIDED & QUADS) m.QUAD.SETBACKFACE[i] = back;
    m.QUAD.X2[i] = m.QUAD.X4[i] = 1;
    m.QUAD.Y1[i] = m.QUAD.Y2[i] = 1;
    place(m.CUBE, i);
    place(m.JOINTTUBE, i);
    m.JOINTTUBE.N[i] = 16;
    m.JOINTTUBE.DIVISION[i] = 1;
    m.JOINTTUBE.R[i] = 1;
    m.JOINTTUBE.H[i] = 2;
    if (BACK_SIDED & JOINT_TUBES) m.JOINTTUBE.SETBACKFACE[i] = back;
    place(m.MORPHTUBE, i);
    m.MORPHTUBE.N[i] = 16;
    m.MORPHTUBE.RS1[i] = m.MORPHTUBE.RS2[i] = 1;
    m.MORPHTUBE.RI1[i] = m.MORPHTUBE.RI2[i] = 1.5f;
    m.MORPHTUBE.H[i] = 1;
    if (BACK_SIDED & MORPH_TUBES) m.MORPHTUBE.SETBACKFACE[i] = back;
    place(m.SEMISPHERE, i);
    m.SEMISPHERE.R[i] = 1;
    m.SEMISPHERE.N[i] = 16;
    m.SEMISPHERE.ND1[i] = 1;
    m.SEMISPHERE.ND2[i] = 4;
    if (BACK_SIDED & SEMISPHERES) m.SEMISPHERE.SETBACKFACE[i] = back;
    place(m.SPHERE, i);
    m.SPHERE.R[i] = 1;
    m.SPHERE.N[i] = 16;
    place(m.TORUS, i);
    m.TORUS.TUBER[i] = 0.3f;
    m.TORUS.R[i] = 1;
    m.TORUS.SIDES[i] = 8;
    m.TORUS.RINGS[i] = 16;
  }
  auto count = [&](unsigned kind) { return (KINDS & kind) ? N : 0; };
  m.TRIANGLE.COUNT = count(TRIANGLES);
  m.QUAD.COUNT = count(QUADS);
  m.CUBE.COUNT = count(BOXES);
  m.JOINTTUBE.COUNT = count(JOINT_TUBES);
  m.MORPHTUBE.COUNT = count(MORPH_TUBES);
  m.SEMISPHERE.COUNT = count(SEMISPHERES);
  m.SPHERE.COUNT = count(SPHERES);
  m.TORUS.COUNT = count(TORI);
}

// 100 elements of every kind, the quads back-sided.
inline void fill_maximal_model(Palvento::LONGINT SLOT) { fill_model(SLOT, 100, ALL_KINDS, QUADS); }

}  // namespace bench
