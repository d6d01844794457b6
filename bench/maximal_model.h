// The maximal model of the benchmarks: 100 elements of every kind, spread over a grid, at the
// resolutions a car piece uses, written straight into one model slot.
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

inline void fill_maximal_model(Palvento::LONGINT SLOT) {
  VORM_Model::TGLPRIMITIVEMODEL& m = VORM_Model::VORMMDL[SLOT];
  m = {};
  m.CONRECTION = {0, 0, 0, 1, 1, 1};
  for (Palvento::LONGINT i = 1; i <= 100; ++i) {
    place(m.TRIANGLE, i);
    m.TRIANGLE.TX2[i] = 2;
    m.TRIANGLE.X2[i] = 1;
    m.TRIANGLE.Y3[i] = 1;
    place(m.QUAD, i);
    m.QUAD.SETBACKFACE[i] = 1;
    m.QUAD.X2[i] = m.QUAD.X4[i] = 1;
    m.QUAD.Y1[i] = m.QUAD.Y2[i] = 1;
    place(m.CUBE, i);
    place(m.JOINTTUBE, i);
    m.JOINTTUBE.N[i] = 16;
    m.JOINTTUBE.DIVISION[i] = 1;
    m.JOINTTUBE.R[i] = 1;
    m.JOINTTUBE.H[i] = 2;
    place(m.MORPHTUBE, i);
    m.MORPHTUBE.N[i] = 16;
    m.MORPHTUBE.RS1[i] = m.MORPHTUBE.RS2[i] = 1;
    m.MORPHTUBE.RI1[i] = m.MORPHTUBE.RI2[i] = 1.5f;
    m.MORPHTUBE.H[i] = 1;
    place(m.SEMISPHERE, i);
    m.SEMISPHERE.R[i] = 1;
    m.SEMISPHERE.N[i] = 16;
    m.SEMISPHERE.ND1[i] = 1;
    m.SEMISPHERE.ND2[i] = 4;
    place(m.SPHERE, i);
    m.SPHERE.R[i] = 1;
    m.SPHERE.N[i] = 16;
    place(m.TORUS, i);
    m.TORUS.TUBER[i] = 0.3f;
    m.TORUS.R[i] = 1;
    m.TORUS.SIDES[i] = 8;
    m.TORUS.RINGS[i] = 16;
    m.CUBE.COUNT = m.TRIANGLE.COUNT = m.QUAD.COUNT = m.JOINTTUBE.COUNT = i;
    m.MORPHTUBE.COUNT = m.SEMISPHERE.COUNT = m.SPHERE.COUNT = m.TORUS.COUNT = i;
  }
}

}  // namespace bench
