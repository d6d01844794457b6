// The model builder. Every element becomes an element frame in its kind's list: switches,
// modelview transform, texture transform, geometry (and the back side), then everything undone.
#include <palvento/model/builder.h>

#include <palvento/render/gl_seam.h>

#include <algorithm>
#include <string>

#include <palvento/core/window_globals.h>
#include <palvento/model/faces.h>
#include <palvento/render/glcontext.h>
#include <palvento/model/modeltable.h>
#include <palvento/render/solids.h>
#include <palvento/model/tubes.h>
#include <palvento/render/view.h>

namespace VORM_Model {

using namespace Palvento;

namespace {

// What each slot's last build made: the context it was made in (the window's RCWINDOW; context
// handles are never reused), its eight list names (kind order) and its vertices. The slot's own
// list fields are not trusted for this: a program may copy a whole slot record over another,
// list fields included.
struct slot_build {
  LONGWORD context;
  LONGWORD lists[8];
  long long vertices;
};
per_slot<slot_build> built;

// The vertices of the slots built in the current context; lists of a context that is no longer
// current went with it.
long long current_total() {
  long long total = 0;
  for (LONGINT n = 0; n <= MAXNUMMDL; ++n)
    if (built[n].context == RCWINDOW) total = saturating_add(total, built[n].vertices);
  return total;
}

// A switch is on only at 1; every other value is off.
bool on(LONGINT value) { return value == 1; }

// The parts of an element frame that every kind shares, read from the kind's table.
template <class TABLE>
void begin_frame(const TABLE& t, LONGINT i, bool tube_turn) {
  if (on(t.SETBLEND[i])) gl->Enable(GL_BLEND);
  if (on(t.SETSPRITE[i])) SETGLSPRITE();
  gl->PushMatrix();
  gl->Translatef(t.X[i], t.Y[i], t.Z[i]);
  // Tubes are emitted along their own +Z; the turn carries +Z onto the model's +Y.
  if (tube_turn) gl->Rotatef(90, -1, 0, 0);
  gl->Rotatef(t.RX[i], 1, 0, 0);
  gl->Rotatef(t.RY[i], 0, 1, 0);
  gl->Rotatef(t.RZ[i], 0, 0, 1);
  // Triangles and quads have no scale step.
  if constexpr (requires { t.SX[i]; }) gl->Scalef(t.SX[i], t.SY[i], t.SZ[i]);
  gl->MatrixMode(GL_TEXTURE);
  gl->PushMatrix();
  gl->Translatef(t.TX[i], t.TY[i], 0);
  gl->Rotatef(t.TR[i], 0, 0, 1);
  gl->Scalef(t.TSX[i], t.TSY[i], 1);
}

template <class TABLE>
void end_frame(const TABLE& t, LONGINT i) {
  gl->PopMatrix();
  gl->MatrixMode(GL_MODELVIEW);
  gl->PopMatrix();
  if (on(t.SETBLEND[i])) gl->Disable(GL_BLEND);
  if (on(t.SETSPRITE[i])) SETGLSPRITEOFF();
}

// Draws the far side of a face or tube: the twin's normals, front faces culled.
template <class EMIT>
void back_side(LONGINT setbackface, EMIT emit_twin) {
  if (!on(setbackface)) return;
  gl->CullFace(GL_FRONT);
  emit_twin();
  gl->CullFace(GL_BACK);
}

// Stops the program for element i of a kind of slot NUM, naming the model's file.
[[noreturn]] void element_stop(LONGINT NUM, const char* kind, LONGINT i, const std::string& what) {
  const std::string& file = FILEMDLVORM[NUM];
  const std::string model = file.empty() ? "model slot " + std::to_string(NUM) : "model \"" + file + "\"";
  throw FatalError(model + ", " + kind + " " + std::to_string(i) + ": " + what);
}

// Issues the element frames of one kind; the bound is read once. An overflow in an element's
// arithmetic (a coordinate beyond single precision) stops naming the element.
template <class TABLE, class ELEMENT>
void emit_kind(LONGINT NUM, const char* kind, const TABLE& table, ELEMENT element) {
  const LONGINT count = table.COUNT;
  for (LONGINT i = 1; i <= count; ++i) {
    try {
      element(table, i);
    } catch (const OverflowError&) {
      element_stop(NUM, kind, i, "a value beyond single precision, refused");
    }
  }
}

// Stores a list name for one kind (a fresh one unless given) and records its elements.
template <class TABLE, class ELEMENT>
void build_kind(LONGINT NUM, const char* kind, TABLE& table, LONGWORD& list_field, LONGWORD& recorded,
                ELEMENT element, LONGWORD name = 0) {
  list_field = name ? name : gl->GenLists(1);
  recorded = list_field;
  gl->NewList(list_field, GL_COMPILE);
  emit_kind(NUM, kind, table, element);
  gl->EndList();
}

// Vertices of one element of each kind, front and back side, as the element functions below
// emit them.
LONGINT sides(LONGINT setbackface) { return on(setbackface) ? 2 : 1; }

long long triangle_vertices(const TGLTRIANGLE& t, LONGINT i) { return 3 * sides(t.SETBACKFACE[i]); }
long long quad_vertices(const TGLQUAD& q, LONGINT i) { return 4 * sides(q.SETBACKFACE[i]); }
long long cube_vertices(const TGLCUBE&, LONGINT) { return 24; }
long long joint_tube_vertices(const TGLJOINTTUBE& j, LONGINT i) {
  return saturating_mul(giutotubo_vertex_count(j.N[i], j.DIVISION[i], j.START[i], j.FINE[i]), sides(j.SETBACKFACE[i]));
}
long long morph_tube_vertices(const TGLMORPHTUBE& m, LONGINT i) {
  const long long one = on(m.SETPLANETEXTURE[i]) ? disco_vertex_count(m.N[i], m.START[i], m.FINE[i])
                                                 : conotronco_vertex_count(m.N[i], m.START[i], m.FINE[i]);
  return saturating_mul(one, sides(m.SETBACKFACE[i]));
}
long long semisphere_vertices(const TGLSEMISPHERE& s, LONGINT i) {
  return calotta_vertex_count(s.R[i], s.N[i], s.ND1[i], s.ND2[i], s.NDS[i], s.NDI[i]);
}
long long sphere_vertices(const TGLSPHERE& s, LONGINT i) { return calotta_vertex_count(s.R[i], s.N[i], 1, 2, 0, 0); }
long long torus_vertices(const TGLTORUS& t, LONGINT i) { return toroide_vertex_count(t.SIDES[i], t.RINGS[i]); }

// Adds one kind's elements to the running total, stopping at the element that takes it over
// the bound (or whose segment bounds overflow). A count above 100 is left to the build, which
// stops on element 101 with a range-check error after recording the first 100.
template <class TABLE>
void count_kind(LONGINT NUM, const char* kind, const TABLE& table, long long (*vertices)(const TABLE&, LONGINT),
                long long& total) {
  const LONGINT count = std::min<LONGINT>(table.COUNT, per_element<LONGINT>::HIGH);
  for (LONGINT i = 1; i <= count; ++i) {
    long long n;
    try {
      n = vertices(table, i);
    } catch (const OverflowError&) {
      element_stop(NUM, kind, i, "its segment bounds overflow, refused");
    }
    total = saturating_add(total, n);
    if (total > MAX_MODEL_VERTICES)
      element_stop(NUM, kind, i,
                   "the model would hold more than " + std::to_string(MAX_MODEL_VERTICES) + " vertices, the limit");
  }
}

void triangle(const TGLTRIANGLE& t, LONGINT i) {
  begin_frame(t, i, false);
  TTRIANGOLO_(t.TX2[i], t.X1[i], t.Y1[i], t.Z1[i], t.X2[i], t.Y2[i], t.Z2[i], t.X3[i], t.Y3[i], t.Z3[i]);
  back_side(t.SETBACKFACE[i], [&] {
    TTRIANGOLO2_(t.TX2[i], t.X1[i], t.Y1[i], t.Z1[i], t.X2[i], t.Y2[i], t.Z2[i], t.X3[i], t.Y3[i], t.Z3[i]);
  });
  end_frame(t, i);
}

void quad(const TGLQUAD& q, LONGINT i) {
  begin_frame(q, i, false);
  QUAD_(q.X1[i], q.Y1[i], q.Z1[i], q.X2[i], q.Y2[i], q.Z2[i], q.X3[i], q.Y3[i], q.Z3[i], q.X4[i], q.Y4[i], q.Z4[i]);
  back_side(q.SETBACKFACE[i], [&] {
    QUAD2_(q.X1[i], q.Y1[i], q.Z1[i], q.X2[i], q.Y2[i], q.Z2[i], q.X3[i], q.Y3[i], q.Z3[i], q.X4[i], q.Y4[i],
           q.Z4[i]);
  });
  end_frame(q, i);
}

void cube(const TGLCUBE& c, LONGINT i) {
  begin_frame(c, i, false);
  CUBO(-1, -1, -1, 1, 1, 1, 1);
  end_frame(c, i);
}

void joint_tube(const TGLJOINTTUBE& j, LONGINT i) {
  begin_frame(j, i, true);
  GIUTOTUBO_(0, 0, 0, j.N[i], j.DIVISION[i], j.START[i], j.FINE[i], j.R[i], j.RY1[i], j.RY2[i], j.H[i]);
  back_side(j.SETBACKFACE[i], [&] {
    GIUTOTUBO2_(0, 0, 0, j.N[i], j.DIVISION[i], j.START[i], j.FINE[i], j.R[i], j.RY1[i], j.RY2[i], j.H[i]);
  });
  end_frame(j, i);
}

void morph_tube(const TGLMORPHTUBE& m, LONGINT i) {
  begin_frame(m, i, true);
  const bool disc = on(m.SETPLANETEXTURE[i]);
  auto emit = [&](bool twin) {
    if (disc) {
      (twin ? DISCO2_ : DISCO_)(0, 0, 0, m.N[i], m.START[i], m.FINE[i], m.RS1[i], m.RS2[i], m.RI1[i], m.RI2[i],
                                m.H[i]);
    } else {
      (twin ? CONOTRONCO2_ : CONOTRONCO_)(0, 0, 0, m.N[i], m.START[i], m.FINE[i], m.RS1[i], m.RS2[i], m.RI1[i],
                                          m.RI2[i], m.H[i]);
    }
  };
  emit(false);
  back_side(m.SETBACKFACE[i], [&] { emit(true); });
  end_frame(m, i);
}

void semisphere(const TGLSEMISPHERE& s, LONGINT i) {
  begin_frame(s, i, false);
  // Both sides of the cap show with the same normals: culling is off around it.
  const bool two_sided = on(s.SETBACKFACE[i]);
  if (two_sided) gl->Disable(GL_CULL_FACE);
  CALOTTA(0, 0, 0, s.R[i], s.N[i], s.ND1[i], s.ND2[i], s.NDS[i], s.NDI[i]);
  if (two_sided) gl->Enable(GL_CULL_FACE);
  end_frame(s, i);
}

void sphere(const TGLSPHERE& s, LONGINT i) {
  begin_frame(s, i, false);
  SFERA(0, 0, 0, s.R[i], s.N[i]);
  end_frame(s, i);
}

void torus(const TGLTORUS& t, LONGINT i) {
  begin_frame(t, i, false);
  TOROIDE(0, 0, 0, t.TUBER[i], t.R[i], t.SIDES[i], t.RINGS[i]);
  end_frame(t, i);
}

}  // namespace

long long model_vertex_count(LONGINT NUM) {
  const TGLPRIMITIVEMODEL& m = VORMMDL[NUM];
  long long total = 0;
  count_kind(NUM, "triangle", m.TRIANGLE, triangle_vertices, total);
  count_kind(NUM, "quad", m.QUAD, quad_vertices, total);
  count_kind(NUM, "cube", m.CUBE, cube_vertices, total);
  count_kind(NUM, "joint tube", m.JOINTTUBE, joint_tube_vertices, total);
  count_kind(NUM, "morph tube", m.MORPHTUBE, morph_tube_vertices, total);
  count_kind(NUM, "semisphere", m.SEMISPHERE, semisphere_vertices, total);
  count_kind(NUM, "sphere", m.SPHERE, sphere_vertices, total);
  count_kind(NUM, "torus", m.TORUS, torus_vertices, total);
  return total;
}

long long program_vertex_count() { return current_total(); }

void require_program_vertices(LONGINT NUM, const std::string& FILE, long long total) {
  if (total <= MAX_PROGRAM_VERTICES) return;
  const std::string model = FILE.empty() ? "model slot " + std::to_string(NUM)
                                         : "model \"" + FILE + "\" (slot " + std::to_string(NUM) + ")";
  throw FatalError(model + ": the models of all slots would hold " + std::to_string(total) +
                   " vertices, more than " + std::to_string(MAX_PROGRAM_VERTICES) + ", the limit");
}

void BUILDMODELVORM(LONGINT NUM) {
  Palvento::require_gl_context("BUILDMODELVORM", gl->GetString(GL_VERSION));
  // The first list name is requested before the slot is touched: a bad slot stops after it.
  const LONGWORD first = gl->GenLists(1);
  TGLPRIMITIVEMODEL& m = VORMMDL[NUM];
  const long long vertices = model_vertex_count(NUM);
  // A capture (the GL calls pointed elsewhere) reads its lists back at once and frees them
  // itself: nothing of its build lasts, so it is neither counted nor does it touch what the
  // slot's last real build made.
  LONGWORD captured[8] = {};
  LONGWORD* lists = captured;
  if (gl == &system_gl()) {
    slot_build& before = built[NUM];
    const bool same_context = before.context == RCWINDOW;
    const long long others = current_total() - (same_context ? before.vertices : 0);
    require_program_vertices(NUM, FILEMDLVORM[NUM], saturating_add(others, vertices));
    // The previous build's lists go before the new ones are compiled, so that a rebuild never
    // holds two builds at once.
    for (LONGWORD& list : before.lists) {
      if (list && same_context) gl->DeleteLists(list, 1);
      list = 0;
    }
    // Counted before the lists are compiled: a build that stops half-way still holds its share.
    before.context = RCWINDOW;
    before.vertices = vertices;
    lists = before.lists;
  }
  build_kind(NUM, "triangle", m.TRIANGLE, m.TRIANGLE.TRIANGLE, lists[0], triangle, first);
  build_kind(NUM, "quad", m.QUAD, m.QUAD.QUAD, lists[1], quad);
  build_kind(NUM, "cube", m.CUBE, m.CUBE.CUBE, lists[2], cube);
  build_kind(NUM, "joint tube", m.JOINTTUBE, m.JOINTTUBE.JOINTTUBE, lists[3], joint_tube);
  build_kind(NUM, "morph tube", m.MORPHTUBE, m.MORPHTUBE.MORPHTUBE, lists[4], morph_tube);
  build_kind(NUM, "semisphere", m.SEMISPHERE, m.SEMISPHERE.SEMISPHERE, lists[5], semisphere);
  build_kind(NUM, "sphere", m.SPHERE, m.SPHERE.SPHERE, lists[6], sphere);
  build_kind(NUM, "torus", m.TORUS, m.TORUS.TORUS, lists[7], torus);
}

void emit_model_immediate(LONGINT NUM) {
  const TGLPRIMITIVEMODEL& m = VORMMDL[NUM];
  model_vertex_count(NUM);
  emit_kind(NUM, "triangle", m.TRIANGLE, triangle);
  emit_kind(NUM, "quad", m.QUAD, quad);
  emit_kind(NUM, "cube", m.CUBE, cube);
  emit_kind(NUM, "joint tube", m.JOINTTUBE, joint_tube);
  emit_kind(NUM, "morph tube", m.MORPHTUBE, morph_tube);
  emit_kind(NUM, "semisphere", m.SEMISPHERE, semisphere);
  emit_kind(NUM, "sphere", m.SPHERE, sphere);
  emit_kind(NUM, "torus", m.TORUS, torus);
}

}  // namespace VORM_Model
