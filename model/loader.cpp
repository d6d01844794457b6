// LOADMODELVORM: the placement, then per primitive kind a count and that many elements, each
// value on a marker line of its own (columns 5 to 18), in the kind's fixed file order.
#include <palvento/model/loader.h>

#include <string>

#include <palvento/io/valuefile.h>

namespace VORM_Model {

namespace {

using Palvento::LOADFILEDATEF;
using Palvento::LOADFILEDATEI;

constexpr LONGINT VALUE_COLUMN = 5;
constexpr LONGINT VALUE_LENGTH = 14;

LONGINT next_integer() { return LOADFILEDATEI(VALUE_COLUMN, VALUE_LENGTH, true); }
SINGLE next_float() { return LOADFILEDATEF(VALUE_COLUMN, VALUE_LENGTH, true); }

// The table being read ("CUBE"), for the field names of stops.
const char* reading_table = "";

// Places a stop raised while reading or storing a value: the file, the marker line last read,
// and the field as the model table names it ("CUBE.SX[3]", "CONRECTION.X", "CUBE.COUNT").
[[noreturn]] void rethrow_at_field(Palvento::FatalError& e, const char* table, const char* field, LONGINT i) {
  if (e.file.empty()) Palvento::locate_stop(e, Palvento::FILEIN.name, Palvento::FILELINENUMBER);
  std::string name = std::string(table) + "." + field;
  if (i > 0) name += "[" + std::to_string(i) + "]";
  Palvento::name_stop_field(e, name);
  throw;
}

// Each value is read before its element index is checked, so a count above 100 stops on
// element 101's first value after reading it.
void read_integer(per_element<LONGINT>& field, LONGINT i, const char* name) {
  try {
    LONGINT v = next_integer();
    field[i] = v;
    if (LOADMODELVORM_WATCH) LOADMODELVORM_WATCH(reading_table, name, i, true, v);
  } catch (Palvento::FatalError& e) {
    rethrow_at_field(e, reading_table, name, i);
  }
}

void read_float(per_element<SINGLE>& field, LONGINT i, const char* name) {
  try {
    SINGLE v = next_float();
    field[i] = v;
    if (LOADMODELVORM_WATCH) LOADMODELVORM_WATCH(reading_table, name, i, false, v);
  } catch (Palvento::FatalError& e) {
    rethrow_at_field(e, reading_table, name, i);
  }
}

SINGLE read_placement(const char* name) {
  try {
    SINGLE v = next_float();
    if (LOADMODELVORM_WATCH) LOADMODELVORM_WATCH("CONRECTION", name, 0, false, v);
    return v;
  } catch (Palvento::FatalError& e) {
    rethrow_at_field(e, "CONRECTION", name, 0);
  }
}

// The tail shared by all kinds but triangles and quads: translation, rotation, then scale
// (the record keeps scale before rotation).
template <class TABLE>
void read_placement_rotation_scale(TABLE& t, LONGINT i) {
  read_float(t.X, i, "X"); read_float(t.Y, i, "Y"); read_float(t.Z, i, "Z");
  read_float(t.RX, i, "RX"); read_float(t.RY, i, "RY"); read_float(t.RZ, i, "RZ");
  read_float(t.SX, i, "SX"); read_float(t.SY, i, "SY"); read_float(t.SZ, i, "SZ");
}

void read_triangle(TGLTRIANGLE& t, LONGINT i) {
  read_integer(t.SETBLEND, i, "SETBLEND"); read_integer(t.SETSPRITE, i, "SETSPRITE"); read_integer(t.SETBACKFACE, i, "SETBACKFACE");
  read_float(t.TX, i, "TX"); read_float(t.TY, i, "TY"); read_float(t.TX2, i, "TX2");
  read_float(t.TSX, i, "TSX"); read_float(t.TSY, i, "TSY"); read_float(t.TR, i, "TR");
  read_float(t.X, i, "X"); read_float(t.Y, i, "Y"); read_float(t.Z, i, "Z");
  read_float(t.X1, i, "X1"); read_float(t.Y1, i, "Y1"); read_float(t.Z1, i, "Z1");
  read_float(t.X2, i, "X2"); read_float(t.Y2, i, "Y2"); read_float(t.Z2, i, "Z2");
  read_float(t.X3, i, "X3"); read_float(t.Y3, i, "Y3"); read_float(t.Z3, i, "Z3");
  read_float(t.RX, i, "RX"); read_float(t.RY, i, "RY"); read_float(t.RZ, i, "RZ");
}

void read_quad(TGLQUAD& t, LONGINT i) {
  read_integer(t.SETBLEND, i, "SETBLEND"); read_integer(t.SETSPRITE, i, "SETSPRITE"); read_integer(t.SETBACKFACE, i, "SETBACKFACE");
  read_float(t.TX, i, "TX"); read_float(t.TY, i, "TY");
  read_float(t.TSX, i, "TSX"); read_float(t.TSY, i, "TSY"); read_float(t.TR, i, "TR");
  read_float(t.X, i, "X"); read_float(t.Y, i, "Y"); read_float(t.Z, i, "Z");
  read_float(t.X1, i, "X1"); read_float(t.Y1, i, "Y1"); read_float(t.Z1, i, "Z1");
  read_float(t.X2, i, "X2"); read_float(t.Y2, i, "Y2"); read_float(t.Z2, i, "Z2");
  read_float(t.X3, i, "X3"); read_float(t.Y3, i, "Y3"); read_float(t.Z3, i, "Z3");
  read_float(t.X4, i, "X4"); read_float(t.Y4, i, "Y4"); read_float(t.Z4, i, "Z4");
  read_float(t.RX, i, "RX"); read_float(t.RY, i, "RY"); read_float(t.RZ, i, "RZ");
}

void read_cube(TGLCUBE& t, LONGINT i) {
  read_integer(t.SETBLEND, i, "SETBLEND"); read_integer(t.SETSPRITE, i, "SETSPRITE");
  read_float(t.TX, i, "TX"); read_float(t.TY, i, "TY");
  read_float(t.TSX, i, "TSX"); read_float(t.TSY, i, "TSY"); read_float(t.TR, i, "TR");
  read_placement_rotation_scale(t, i);
}

// Geometry in the order of the joint-tube emitter's parameters: R, RY1, RY2, H.
void read_joint_tube(TGLJOINTTUBE& t, LONGINT i) {
  read_integer(t.SETBLEND, i, "SETBLEND"); read_integer(t.SETSPRITE, i, "SETSPRITE"); read_integer(t.SETBACKFACE, i, "SETBACKFACE");
  read_float(t.TX, i, "TX"); read_float(t.TY, i, "TY");
  read_float(t.TSX, i, "TSX"); read_float(t.TSY, i, "TSY"); read_float(t.TR, i, "TR");
  read_placement_rotation_scale(t, i);
  read_integer(t.N, i, "N"); read_integer(t.DIVISION, i, "DIVISION"); read_integer(t.START, i, "START"); read_integer(t.FINE, i, "FINE");
  read_float(t.R, i, "R"); read_float(t.RY1, i, "RY1"); read_float(t.RY2, i, "RY2"); read_float(t.H, i, "H");
}

// Geometry in the order of the disc and frustum emitters' parameters: RS1, RS2, RI1, RI2, H.
void read_morph_tube(TGLMORPHTUBE& t, LONGINT i) {
  read_integer(t.SETBLEND, i, "SETBLEND"); read_integer(t.SETSPRITE, i, "SETSPRITE"); read_integer(t.SETBACKFACE, i, "SETBACKFACE");
  read_integer(t.SETPLANETEXTURE, i, "SETPLANETEXTURE");
  read_float(t.TX, i, "TX"); read_float(t.TY, i, "TY");
  read_float(t.TSX, i, "TSX"); read_float(t.TSY, i, "TSY"); read_float(t.TR, i, "TR");
  read_placement_rotation_scale(t, i);
  read_integer(t.N, i, "N"); read_integer(t.START, i, "START"); read_integer(t.FINE, i, "FINE");
  read_float(t.RS1, i, "RS1"); read_float(t.RS2, i, "RS2"); read_float(t.RI1, i, "RI1"); read_float(t.RI2, i, "RI2");
  read_float(t.H, i, "H");
}

// The file gives the switches in the usual order, whatever the record's order.
void read_semisphere(TGLSEMISPHERE& t, LONGINT i) {
  read_integer(t.SETBLEND, i, "SETBLEND"); read_integer(t.SETSPRITE, i, "SETSPRITE"); read_integer(t.SETBACKFACE, i, "SETBACKFACE");
  read_float(t.TX, i, "TX"); read_float(t.TY, i, "TY");
  read_float(t.TSX, i, "TSX"); read_float(t.TSY, i, "TSY"); read_float(t.TR, i, "TR");
  read_placement_rotation_scale(t, i);
  read_float(t.R, i, "R");
  read_integer(t.N, i, "N"); read_integer(t.ND1, i, "ND1"); read_integer(t.ND2, i, "ND2");
  read_integer(t.NDS, i, "NDS"); read_integer(t.NDI, i, "NDI");
}

void read_sphere(TGLSPHERE& t, LONGINT i) {
  read_integer(t.SETBLEND, i, "SETBLEND"); read_integer(t.SETSPRITE, i, "SETSPRITE");
  read_float(t.TX, i, "TX"); read_float(t.TY, i, "TY");
  read_float(t.TSX, i, "TSX"); read_float(t.TSY, i, "TSY"); read_float(t.TR, i, "TR");
  read_placement_rotation_scale(t, i);
  read_float(t.R, i, "R");
  read_integer(t.N, i, "N");
}

void read_torus(TGLTORUS& t, LONGINT i) {
  read_integer(t.SETBLEND, i, "SETBLEND"); read_integer(t.SETSPRITE, i, "SETSPRITE");
  read_float(t.TX, i, "TX"); read_float(t.TY, i, "TY");
  read_float(t.TSX, i, "TSX"); read_float(t.TSY, i, "TSY"); read_float(t.TR, i, "TR");
  read_placement_rotation_scale(t, i);
  read_float(t.TUBER, i, "TUBER"); read_float(t.R, i, "R");
  read_integer(t.SIDES, i, "SIDES"); read_integer(t.RINGS, i, "RINGS");
}

// The count is stored as read, before its elements; a count below 1 reads no element. A count
// above 100 stops when element 101 would be stored: the stop names the count and its line.
template <class TABLE>
void read_kind(TABLE& t, const char* table, void (*read_element)(TABLE&, LONGINT)) {
  reading_table = table;
  try {
    t.COUNT = next_integer();
    if (LOADMODELVORM_WATCH) LOADMODELVORM_WATCH(table, "COUNT", 0, true, t.COUNT);
  } catch (Palvento::FatalError& e) {
    rethrow_at_field(e, table, "COUNT", 0);
  }
  const long count_line = Palvento::FILELINENUMBER;
  LONGINT i = 1;
  try {
    for (; i <= t.COUNT; ++i) read_element(t, i);
  } catch (Palvento::RangeCheckError& e) {
    if (i <= per_element<SINGLE>::HIGH) throw;
    std::string stopped_at = "stopped at line " + std::to_string(e.line) + ", " + e.field;
    Palvento::locate_stop(e, e.file, count_line);
    Palvento::name_stop_field(e, std::string(table) + ".COUNT");
    Palvento::add_stop_note(e, "the count is " + std::to_string(t.COUNT) + ", a model holds at most " +
                                   std::to_string(per_element<SINGLE>::HIGH) + " elements of a kind (" +
                                   stopped_at + ")");
    throw;
  }
}

}  // namespace

namespace {

void read_model(PCHAR VORMFILE, LONGINT NUM) {
  SINGLE x = read_placement("X");
  TGLPRIMITIVEMODEL* slot;
  try {
    slot = &VORMMDL[NUM];  // a slot outside 0..150 stops here, before any store
  } catch (Palvento::RangeCheckError& e) {
    Palvento::add_stop_note(e, "model slot " + std::to_string(NUM) + " is outside 0.." + std::to_string(MAXNUMMDL));
    rethrow_at_field(e, "CONRECTION", "X", 0);
  }
  TGLPRIMITIVEMODEL& m = *slot;
  FILEMDLVORM[NUM] = VORMFILE;  // named by the builder's stops
  m.CONRECTION.X = x;
  m.CONRECTION.Y = read_placement("Y");
  m.CONRECTION.Z = read_placement("Z");
  m.CONRECTION.SX = read_placement("SX");
  m.CONRECTION.SY = read_placement("SY");
  m.CONRECTION.SZ = read_placement("SZ");

  read_kind(m.TRIANGLE, "TRIANGLE", read_triangle);
  read_kind(m.QUAD, "QUAD", read_quad);
  read_kind(m.CUBE, "CUBE", read_cube);
  read_kind(m.JOINTTUBE, "JOINTTUBE", read_joint_tube);
  read_kind(m.MORPHTUBE, "MORPHTUBE", read_morph_tube);
  read_kind(m.SEMISPHERE, "SEMISPHERE", read_semisphere);
  read_kind(m.SPHERE, "SPHERE", read_sphere);
  read_kind(m.TORUS, "TORUS", read_torus);
}

}  // namespace

void LOADMODELVORM(PCHAR VORMFILE, LONGINT NUM) {
  if (VORMFILE == nullptr || !Palvento::FILEEXIST(VORMFILE)) return;
  try {
    Palvento::LOADFILEBEGIN(VORMFILE);
  } catch (Palvento::FatalError& e) {
    if (!e.file.empty()) Palvento::name_stop_field(e, "header line");
    throw;
  }
  try {
    read_model(VORMFILE, NUM);
  } catch (Palvento::FatalError&) {
    // Whoever catches the stop (a checking tool goes on to its next file) finds no file open.
    Palvento::LOADFILEEND();
    throw;
  }
  Palvento::LOADFILEEND();
}

}  // namespace VORM_Model
