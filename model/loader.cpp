// LOADMODELVORM: the placement, then per primitive kind a count and that many elements, each
// value on a marker line of its own (columns 5 to 18), in the kind's fixed file order.
#include "loader.h"

namespace VORM_Model {

namespace {

using Palvento::LOADFILEDATEF;
using Palvento::LOADFILEDATEI;

constexpr LONGINT VALUE_COLUMN = 5;
constexpr LONGINT VALUE_LENGTH = 14;

LONGINT next_integer() { return LOADFILEDATEI(VALUE_COLUMN, VALUE_LENGTH, true); }
SINGLE next_float() { return LOADFILEDATEF(VALUE_COLUMN, VALUE_LENGTH, true); }

// Each value is read before its element index is checked, so a count above 100 stops on
// element 101's first value after reading it.
void read_integer(per_element<LONGINT>& field, LONGINT i) {
  LONGINT v = next_integer();
  field[i] = v;
}

void read_float(per_element<SINGLE>& field, LONGINT i) {
  SINGLE v = next_float();
  field[i] = v;
}

// The tail shared by all kinds but triangles and quads: translation, rotation, then scale
// (the record keeps scale before rotation).
template <class TABLE>
void read_placement_rotation_scale(TABLE& t, LONGINT i) {
  read_float(t.X, i); read_float(t.Y, i); read_float(t.Z, i);
  read_float(t.RX, i); read_float(t.RY, i); read_float(t.RZ, i);
  read_float(t.SX, i); read_float(t.SY, i); read_float(t.SZ, i);
}

void read_triangle(TGLTRIANGLE& t, LONGINT i) {
  read_integer(t.SETBLEND, i); read_integer(t.SETSPRITE, i); read_integer(t.SETBACKFACE, i);
  read_float(t.TX, i); read_float(t.TY, i); read_float(t.TX2, i);
  read_float(t.TSX, i); read_float(t.TSY, i); read_float(t.TR, i);
  read_float(t.X, i); read_float(t.Y, i); read_float(t.Z, i);
  read_float(t.X1, i); read_float(t.Y1, i); read_float(t.Z1, i);
  read_float(t.X2, i); read_float(t.Y2, i); read_float(t.Z2, i);
  read_float(t.X3, i); read_float(t.Y3, i); read_float(t.Z3, i);
  read_float(t.RX, i); read_float(t.RY, i); read_float(t.RZ, i);
}

void read_quad(TGLQUAD& t, LONGINT i) {
  read_integer(t.SETBLEND, i); read_integer(t.SETSPRITE, i); read_integer(t.SETBACKFACE, i);
  read_float(t.TX, i); read_float(t.TY, i);
  read_float(t.TSX, i); read_float(t.TSY, i); read_float(t.TR, i);
  read_float(t.X, i); read_float(t.Y, i); read_float(t.Z, i);
  read_float(t.X1, i); read_float(t.Y1, i); read_float(t.Z1, i);
  read_float(t.X2, i); read_float(t.Y2, i); read_float(t.Z2, i);
  read_float(t.X3, i); read_float(t.Y3, i); read_float(t.Z3, i);
  read_float(t.X4, i); read_float(t.Y4, i); read_float(t.Z4, i);
  read_float(t.RX, i); read_float(t.RY, i); read_float(t.RZ, i);
}

void read_cube(TGLCUBE& t, LONGINT i) {
  read_integer(t.SETBLEND, i); read_integer(t.SETSPRITE, i);
  read_float(t.TX, i); read_float(t.TY, i);
  read_float(t.TSX, i); read_float(t.TSY, i); read_float(t.TR, i);
  read_placement_rotation_scale(t, i);
}

// Geometry in the order of the joint-tube emitter's parameters: R, RY1, RY2, H.
void read_joint_tube(TGLJOINTTUBE& t, LONGINT i) {
  read_integer(t.SETBLEND, i); read_integer(t.SETSPRITE, i); read_integer(t.SETBACKFACE, i);
  read_float(t.TX, i); read_float(t.TY, i);
  read_float(t.TSX, i); read_float(t.TSY, i); read_float(t.TR, i);
  read_placement_rotation_scale(t, i);
  read_integer(t.N, i); read_integer(t.DIVISION, i); read_integer(t.START, i); read_integer(t.FINE, i);
  read_float(t.R, i); read_float(t.RY1, i); read_float(t.RY2, i); read_float(t.H, i);
}

// Geometry in the order of the disc and frustum emitters' parameters: RS1, RS2, RI1, RI2, H.
void read_morph_tube(TGLMORPHTUBE& t, LONGINT i) {
  read_integer(t.SETBLEND, i); read_integer(t.SETSPRITE, i); read_integer(t.SETBACKFACE, i);
  read_integer(t.SETPLANETEXTURE, i);
  read_float(t.TX, i); read_float(t.TY, i);
  read_float(t.TSX, i); read_float(t.TSY, i); read_float(t.TR, i);
  read_placement_rotation_scale(t, i);
  read_integer(t.N, i); read_integer(t.START, i); read_integer(t.FINE, i);
  read_float(t.RS1, i); read_float(t.RS2, i); read_float(t.RI1, i); read_float(t.RI2, i);
  read_float(t.H, i);
}

// The file gives the switches in the usual order, whatever the record's order.
void read_semisphere(TGLSEMISPHERE& t, LONGINT i) {
  read_integer(t.SETBLEND, i); read_integer(t.SETSPRITE, i); read_integer(t.SETBACKFACE, i);
  read_float(t.TX, i); read_float(t.TY, i);
  read_float(t.TSX, i); read_float(t.TSY, i); read_float(t.TR, i);
  read_placement_rotation_scale(t, i);
  read_float(t.R, i);
  read_integer(t.N, i); read_integer(t.ND1, i); read_integer(t.ND2, i);
  read_integer(t.NDS, i); read_integer(t.NDI, i);
}

void read_sphere(TGLSPHERE& t, LONGINT i) {
  read_integer(t.SETBLEND, i); read_integer(t.SETSPRITE, i);
  read_float(t.TX, i); read_float(t.TY, i);
  read_float(t.TSX, i); read_float(t.TSY, i); read_float(t.TR, i);
  read_placement_rotation_scale(t, i);
  read_float(t.R, i);
  read_integer(t.N, i);
}

void read_torus(TGLTORUS& t, LONGINT i) {
  read_integer(t.SETBLEND, i); read_integer(t.SETSPRITE, i);
  read_float(t.TX, i); read_float(t.TY, i);
  read_float(t.TSX, i); read_float(t.TSY, i); read_float(t.TR, i);
  read_placement_rotation_scale(t, i);
  read_float(t.TUBER, i); read_float(t.R, i);
  read_integer(t.SIDES, i); read_integer(t.RINGS, i);
}

// The count is stored as read, before its elements; a count below 1 reads no element.
template <class TABLE>
void read_kind(TABLE& t, void (*read_element)(TABLE&, LONGINT)) {
  t.COUNT = next_integer();
  for (LONGINT i = 1; i <= t.COUNT; ++i) read_element(t, i);
}

}  // namespace

void LOADMODELVORM(PCHAR VORMFILE, LONGINT NUM) {
  if (VORMFILE == nullptr || !Palvento::FILEEXIST(VORMFILE)) return;
  Palvento::LOADFILEBEGIN(VORMFILE);

  SINGLE x = next_float();
  TGLPRIMITIVEMODEL& m = VORMMDL[NUM];  // a slot outside 0..150 stops here, before any store
  FILEMDLVORM[NUM] = VORMFILE;          // named by the builder's stops
  m.CONRECTION.X = x;
  m.CONRECTION.Y = next_float();
  m.CONRECTION.Z = next_float();
  m.CONRECTION.SX = next_float();
  m.CONRECTION.SY = next_float();
  m.CONRECTION.SZ = next_float();

  read_kind(m.TRIANGLE, read_triangle);
  read_kind(m.QUAD, read_quad);
  read_kind(m.CUBE, read_cube);
  read_kind(m.JOINTTUBE, read_joint_tube);
  read_kind(m.MORPHTUBE, read_morph_tube);
  read_kind(m.SEMISPHERE, read_semisphere);
  read_kind(m.SPHERE, read_sphere);
  read_kind(m.TORUS, read_torus);

  Palvento::LOADFILEEND();
}

}  // namespace VORM_Model
