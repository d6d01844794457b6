// Vectors, element frames and the element builders: each takes the shape as it should stand
// in the model (corners, centres, axes) and works out the values the model file carries
// (corner order for culling, rotation angles, the tube turn, texture matrix).
#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "vorm_writer.h"

namespace showcase_data {

constexpr double PI = 3.14159265358979323846;
inline double rad(double deg) { return deg * PI / 180.0; }
inline double deg(double r) { return r * 180.0 / PI; }

inline void require(bool ok, const std::string& what) {
  if (!ok) throw std::logic_error("showcase data: " + what);
}

struct V3 {
  double x, y, z;
};
inline V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline V3 operator*(double s, V3 a) { return {s * a.x, s * a.y, s * a.z}; }
inline double dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline V3 cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline double length(V3 a) { return std::sqrt(dot(a, a)); }
inline V3 unit(V3 a) {
  double l = length(a);
  require(l > 1e-12, "zero vector");
  return (1.0 / l) * a;
}

// A rotation as the images of the three local axes (columns).
struct Frame {
  V3 x, y, z;
};
inline const Frame IDENTITY{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

// The right-handed frame whose local x and y axes land on `xi` and `yi` (made orthonormal).
inline Frame frame_xy(V3 xi, V3 yi) {
  V3 x = unit(xi);
  V3 z = unit(cross(x, yi));
  return {x, cross(z, x), z};
}
// The frame whose local y and z axes land on `yi` and `zi`.
inline Frame frame_yz(V3 yi, V3 zi) {
  V3 z = unit(zi);
  V3 x = unit(cross(yi, z));
  return {x, cross(z, x), z};
}
inline V3 apply(const Frame& f, V3 v) { return v.x * f.x + v.y * f.y + v.z * f.z; }
inline Frame compose(const Frame& a, const Frame& b) { return {apply(a, b.x), apply(a, b.y), apply(a, b.z)}; }

inline Frame rot_x(double d) {
  double c = std::cos(rad(d)), s = std::sin(rad(d));
  return {{1, 0, 0}, {0, c, s}, {0, -s, c}};
}
inline Frame rot_y(double d) {
  double c = std::cos(rad(d)), s = std::sin(rad(d));
  return {{c, 0, -s}, {0, 1, 0}, {s, 0, c}};
}
inline Frame rot_z(double d) {
  double c = std::cos(rad(d)), s = std::sin(rad(d));
  return {{c, s, 0}, {-s, c, 0}, {0, 0, 1}};
}

struct Angles {
  double rx, ry, rz;
};

// Angles with Rx(rx) Ry(ry) Rz(rz) = f: the order in which an element's rotations act.
inline Angles angles_of(const Frame& f) {
  // Matrix entries m[row][col]; column j is the image of axis j.
  double m02 = f.z.x, m12 = f.z.y, m22 = f.z.z, m01 = f.y.x, m00 = f.x.x, m10 = f.x.y, m11 = f.y.y;
  double sb = std::clamp(m02, -1.0, 1.0);
  double b = std::asin(sb);
  double a, c;
  if (std::cos(b) > 1e-9) {
    a = std::atan2(-m12, m22);
    c = std::atan2(-m01, m00);
  } else {  // pole: only rx + rz or rx - rz is fixed
    c = 0;
    a = std::atan2(m10 / sb, m11);
  }
  return {deg(a), deg(b), deg(c)};
}

// Rounds an angle the way the file stores it, so the check below sees the written value.
inline double stored(double v) { return std::llround(v * 100000.0) / 100000.0; }

inline Frame frame_of(const Angles& a) { return compose(rot_x(a.rx), compose(rot_y(a.ry), rot_z(a.rz))); }

inline void check_frame(const Frame& want, const Angles& got, const std::string& what) {
  Frame f = frame_of({stored(got.rx), stored(got.ry), stored(got.rz)});
  double err = length(f.x - want.x) + length(f.y - want.y) + length(f.z - want.z);
  require(err < 1e-5, "rotation of " + what);
}

// The element angles for a plain element whose local frame is `f`.
inline Angles element_angles(const Frame& f, const std::string& what) {
  Angles a = angles_of(f);
  check_frame(f, a, what);
  return a;
}

// The element angles for a tube, whose builder turns the emitter 90 degrees about -X before
// the element's own rotations: Rx(-90) Rx(rx) Ry(ry) Rz(rz) = f.
inline Angles tube_angles(const Frame& f, const std::string& what) {
  Frame own = compose(rot_x(90), f);
  Angles a = angles_of(own);
  check_frame(own, a, what);
  return a;
}

// Texture transform of an element: s' = TSX s + TX after a turn TR (degrees).
struct Tex {
  double tx, ty, tsx, tsy, tr;
};
// Maps the unit square of the emitter's coordinates onto [u0, u1] x [v0, v1].
inline Tex region(double u0, double v0, double u1, double v1) { return {u0, v0, u1 - u0, v1 - v0, 0}; }
// Pins every texture coordinate to one point: the element takes that texel's colour.
inline Tex flat(double u, double v) { return {u, v, 0, 0, 0}; }

struct Switches {
  int blend = 0, sprite = 0, backface = 0;
};
inline const Switches PLAIN{};
inline const Switches TWO_SIDED{0, 0, 1};
// Glass: blended, cut out where its alpha is low, and shown from both sides.
inline const Switches SEE_THROUGH{1, 1, 1};

inline Value I(const char* n, double v) { return {n, true, v}; }
inline Value F(const char* n, double v) { return {n, false, v}; }

inline void tex_values(Element& e, const Tex& t, bool with_tx2 = false, double tx2 = 0) {
  e.values.push_back(F("TX", t.tx));
  e.values.push_back(F("TY", t.ty));
  if (with_tx2) e.values.push_back(F("TX2", tx2));
  e.values.push_back(F("TSX", t.tsx));
  e.values.push_back(F("TSY", t.tsy));
  e.values.push_back(F("TR", t.tr));
}
inline void place_values(Element& e, V3 at, const Angles& a, V3 scale) {
  e.values.push_back(F("X", at.x));
  e.values.push_back(F("Y", at.y));
  e.values.push_back(F("Z", at.z));
  e.values.push_back(F("RX", a.rx));
  e.values.push_back(F("RY", a.ry));
  e.values.push_back(F("RZ", a.rz));
  e.values.push_back(F("SX", scale.x));
  e.values.push_back(F("SY", scale.y));
  e.values.push_back(F("SZ", scale.z));
}

// ---- Flat faces -------------------------------------------------------------------------

// A quad given as a ring A, B, C, D. It is drawn from the side `outside` points to: the ring
// is reversed when it runs clockwise seen from there. The texture lies with (0, 0) at A,
// (1, 0) at B and (0, 1) at D (at B, A, C after a reversal: mirrored with the face).
inline void add_quad(Model& m, const std::string& note, std::vector<V3> ring, V3 outside, const Tex& t,
                     const Switches& sw = PLAIN) {
  require(ring.size() == 4, "a quad has four corners: " + note);
  V3 n = cross(ring[1] - ring[0], ring[2] - ring[0]);
  require(length(n) > 1e-9, "degenerate quad " + note);
  double off_plane = std::fabs(dot(unit(n), ring[3] - ring[0]));
  require(off_plane < 1e-6, "quad not flat: " + note);
  if (dot(n, outside) < 0) ring = {ring[1], ring[0], ring[3], ring[2]};
  require(std::fabs(dot(unit(cross(ring[1] - ring[0], ring[2] - ring[0])), unit(outside))) > 0.05,
          "quad seen edge-on from its outside: " + note);
  // The emitter takes top-left, top-right, bottom-left, bottom-right: D, C, A, B.
  const V3 p[4] = {ring[3], ring[2], ring[0], ring[1]};
  Element e{note, {}};
  e.values = {I("SETBLEND", sw.blend), I("SETSPRITE", sw.sprite), I("SETBACKFACE", sw.backface)};
  tex_values(e, t);
  e.values.push_back(F("X", 0));
  e.values.push_back(F("Y", 0));
  e.values.push_back(F("Z", 0));
  const char* names[4][3] = {{"X1", "Y1", "Z1"}, {"X2", "Y2", "Z2"}, {"X3", "Y3", "Z3"}, {"X4", "Y4", "Z4"}};
  for (int i = 0; i < 4; ++i) {
    e.values.push_back(F(names[i][0], p[i].x));
    e.values.push_back(F(names[i][1], p[i].y));
    e.values.push_back(F(names[i][2], p[i].z));
  }
  e.values.push_back(F("RX", 0));
  e.values.push_back(F("RY", 0));
  e.values.push_back(F("RZ", 0));
  m.kinds[QUADS].push_back(e);
}

// A triangle A, B, C drawn from the side `outside` points to; texture (0, 0) at A, (1, 0) at
// B and the apex C at (1 / tx2, 1).
inline void add_triangle(Model& m, const std::string& note, V3 a, V3 b, V3 c, V3 outside, const Tex& t,
                         double tx2 = 2, const Switches& sw = PLAIN) {
  V3 n = cross(b - a, c - a);
  require(length(n) > 1e-9, "degenerate triangle " + note);
  if (dot(n, outside) < 0) std::swap(a, b);
  // The emitter's front is where its corners P1, P2, P3 run clockwise: P1 = A, P2 = C, P3 = B.
  Element e{note, {}};
  e.values = {I("SETBLEND", sw.blend), I("SETSPRITE", sw.sprite), I("SETBACKFACE", sw.backface)};
  tex_values(e, t, true, tx2);
  e.values.push_back(F("X", 0));
  e.values.push_back(F("Y", 0));
  e.values.push_back(F("Z", 0));
  const V3 p[3] = {a, c, b};
  const char* names[3][3] = {{"X1", "Y1", "Z1"}, {"X2", "Y2", "Z2"}, {"X3", "Y3", "Z3"}};
  for (int i = 0; i < 3; ++i) {
    e.values.push_back(F(names[i][0], p[i].x));
    e.values.push_back(F(names[i][1], p[i].y));
    e.values.push_back(F(names[i][2], p[i].z));
  }
  e.values.push_back(F("RX", 0));
  e.values.push_back(F("RY", 0));
  e.values.push_back(F("RZ", 0));
  m.kinds[TRIANGLES].push_back(e);
}

// ---- Solids ------------------------------------------------------------------------------

// A box centred on `at` with half-extents `half` along the axes of `f`.
inline void add_box(Model& m, const std::string& note, V3 at, V3 half, const Tex& t,
                    const Frame& f = IDENTITY, const Switches& sw = PLAIN) {
  Element e{note, {I("SETBLEND", sw.blend), I("SETSPRITE", sw.sprite)}};
  tex_values(e, t);
  place_values(e, at, element_angles(f, note), half);
  m.kinds[BOXES].push_back(e);
}

// A sphere of radius r (n segments per turn), scaled by `scale` along the axes of `f`.
inline void add_sphere(Model& m, const std::string& note, V3 at, double r, int n, const Tex& t,
                       V3 scale = {1, 1, 1}, const Frame& f = IDENTITY, const Switches& sw = PLAIN) {
  Element e{note, {I("SETBLEND", sw.blend), I("SETSPRITE", sw.sprite)}};
  tex_values(e, t);
  place_values(e, at, element_angles(f, note), scale);
  e.values.push_back(F("R", r));
  e.values.push_back(I("N", n));
  m.kinds[SPHERES].push_back(e);
}

// Part of a sphere (pole along local +y, longitude 0 on local -x turning toward local -z),
// the cap emitter's own parameters; `f` places the local axes.
struct Cap {
  double r;
  int n, nd1, nd2, nds, ndi;
};
inline void add_cap(Model& m, const std::string& note, V3 at, const Cap& c, const Tex& t,
                    V3 scale = {1, 1, 1}, const Frame& f = IDENTITY, const Switches& sw = PLAIN) {
  Element e{note, {I("SETBLEND", sw.blend), I("SETSPRITE", sw.sprite), I("SETBACKFACE", sw.backface)}};
  tex_values(e, t);
  place_values(e, at, element_angles(f, note), scale);
  e.values.push_back(F("R", c.r));
  e.values.push_back(I("N", c.n));
  e.values.push_back(I("ND1", c.nd1));
  e.values.push_back(I("ND2", c.nd2));
  e.values.push_back(I("NDS", c.nds));
  e.values.push_back(I("NDI", c.ndi));
  m.kinds[SEMISPHERES].push_back(e);
}

// A torus around local z (ring radius r, tube radius tube).
inline void add_torus(Model& m, const std::string& note, V3 at, double tube, double r, int sides, int rings,
                      const Tex& t, V3 scale = {1, 1, 1}, const Frame& f = IDENTITY) {
  Element e{note, {I("SETBLEND", 0), I("SETSPRITE", 0)}};
  tex_values(e, t);
  place_values(e, at, element_angles(f, note), scale);
  e.values.push_back(F("TUBER", tube));
  e.values.push_back(F("R", r));
  e.values.push_back(I("SIDES", sides));
  e.values.push_back(I("RINGS", rings));
  m.kinds[TORI].push_back(e);
}

// ---- Tubes -------------------------------------------------------------------------------

// A joint tube in its emitter's terms: the frame `f` places the emitter axes (the sweep runs
// from emitter +x toward +y, the tube along +z), `stretch` scales the emitter's z. The tube
// emitter gives each vertex its own position as normal; stretching a short emitter tube into
// the wanted length turns those normals toward the radial direction, so a long tube is lit
// like a cylinder rather than like the end of a ball.
struct Joint {
  int n, division, start, fine;
  double r, ry1, ry2, h;
};
inline void add_joint_raw(Model& m, const std::string& note, V3 at, const Frame& f, const Joint& j,
                          double stretch, const Tex& t, const Switches& sw = PLAIN) {
  Element e{note, {I("SETBLEND", sw.blend), I("SETSPRITE", sw.sprite), I("SETBACKFACE", sw.backface)}};
  tex_values(e, t);
  place_values(e, at, tube_angles(f, note), {1, 1, stretch});
  e.values.push_back(I("N", j.n));
  e.values.push_back(I("DIVISION", j.division));
  e.values.push_back(I("START", j.start));
  e.values.push_back(I("FINE", j.fine));
  e.values.push_back(F("R", j.r));
  e.values.push_back(F("RY1", j.ry1 / stretch));
  e.values.push_back(F("RY2", j.ry2 / stretch));
  e.values.push_back(F("H", j.h / stretch));
  m.kinds[JOINT_TUBES].push_back(e);
}

// How far a tube of length h and radius r is stretched (see add_joint_raw).
inline double tube_stretch(double h, double r) { return std::max(1.0, std::ceil(std::sqrt(10.0 * h / r))); }

// A round pipe from p to q of radius r. Either end may be cut by a plane through it with
// normal n_p / n_q (zero vector: square cut); both cuts must tilt the same way.
inline void add_pipe(Model& m, const std::string& note, V3 p, V3 q, double r, int n, const Tex& t,
                     V3 n_p = {0, 0, 0}, V3 n_q = {0, 0, 0}, const Switches& sw = PLAIN) {
  V3 d = unit(q - p);
  double h = length(q - p);
  // The emitter tilts its cuts along its own y: point y along the cut normals.
  V3 b{0, 0, 0};
  for (V3 c : {n_p, n_q}) {
    if (length(c) < 1e-12) continue;
    V3 perp = c - dot(c, d) * d;
    if (length(perp) < 1e-9) continue;
    if (length(b) < 1e-12)
      b = unit(perp);
    else
      require(length(cross(b, unit(perp))) < 1e-6, "pipe cuts tilt differently: " + note);
  }
  if (length(b) < 1e-12) b = std::fabs(d.y) < 0.9 ? unit(V3{0, 1, 0} - d.y * d) : unit(V3{1, 0, 0} - d.x * d);
  auto slope = [&](V3 c) { return length(c) < 1e-12 ? 0.0 : -r * dot(c, b) / dot(c, d); };
  Frame f = frame_yz(b, d);
  double k = tube_stretch(h, r);
  add_joint_raw(m, note, p, f, {n, 1, 0, 0, r, slope(n_q), slope(n_p), h}, k, t, sw);
}

// A quarter-round edge: the quarter cylinder of radius r about the line from a to b whose
// surface turns from direction `from` (at the tube's start) to direction `to`. The sweep
// runs from emitter +x to +y, so the tube axis is from x to; it is laid from whichever end
// that axis leaves.
inline void add_edge_round(Model& m, const std::string& note, V3 a, V3 b, double r, V3 from, V3 to, int n,
                           const Tex& t, const Switches& sw = PLAIN) {
  V3 axis = unit(cross(from, to));
  V3 start = dot(b - a, axis) > 0 ? a : b;
  double h = std::fabs(dot(b - a, axis));
  Frame f = frame_xy(from, to);
  require(length(f.z - axis) < 1e-9, "edge round frame: " + note);
  add_joint_raw(m, note, start, f, {n, 4, 0, 0, r, 0, 0, h}, tube_stretch(h, r), t, sw);
}

// A vertical quarter-round body corner about the line x = c.x, z = c.z from y = bottom to
// y = top, turning from the end face (direction `from`) to the side (direction `to`); its
// lower edge climbs from `bottom` at the end face to `side_bottom` at the side, so that it
// clears a wheel arch.
inline void add_corner_round(Model& m, const std::string& note, V3 c, double bottom, double side_bottom,
                             double top, double r, V3 from, V3 to, int n, const Tex& t) {
  Frame f = frame_xy(from, to);
  double h = top - bottom, rise = side_bottom - bottom;
  double k = tube_stretch(h, r);
  if (f.z.y > 0) {  // tube grows upward from the bottom: the lower cut climbs with the sweep
    add_joint_raw(m, note, {c.x, bottom, c.z}, f, {n, 4, 0, 0, r, 0, rise, h}, k, t);
  } else {  // tube grows downward from the top: its far cut climbs back by the rise
    add_joint_raw(m, note, {c.x, top, c.z}, f, {n, 4, 0, 0, r, -rise, 0, h}, k, t);
  }
}

// A morph tube: cone frustum (plane = false) or ring band (plane = true) in emitter terms;
// upper rim rs1 x rs2 at height h, lower rim ri1 x ri2 at 0; `f` places the emitter axes.
struct Morph {
  int n, start, fine;
  double rs1, rs2, ri1, ri2, h;
};
inline void add_morph(Model& m, const std::string& note, V3 at, const Frame& f, bool plane, const Morph& mt,
                      const Tex& t, V3 scale = {1, 1, 1}, const Switches& sw = PLAIN) {
  Element e{note,
            {I("SETBLEND", sw.blend), I("SETSPRITE", sw.sprite), I("SETBACKFACE", sw.backface),
             I("SETPLANETEXTURE", plane ? 1 : 0)}};
  tex_values(e, t);
  place_values(e, at, tube_angles(f, note), scale);
  e.values.push_back(I("N", mt.n));
  e.values.push_back(I("START", mt.start));
  e.values.push_back(I("FINE", mt.fine));
  e.values.push_back(F("RS1", mt.rs1));
  e.values.push_back(F("RS2", mt.rs2));
  e.values.push_back(F("RI1", mt.ri1));
  e.values.push_back(F("RI2", mt.ri2));
  e.values.push_back(F("H", mt.h));
  m.kinds[MORPH_TUBES].push_back(e);
}

// Frame whose local +z is `axis` (local x and y chosen perpendicular to it).
inline Frame frame_along(V3 axis) {
  V3 d = unit(axis);
  V3 helper = std::fabs(d.y) < 0.9 ? V3{0, 1, 0} : V3{1, 0, 0};
  return frame_yz(helper - dot(helper, d) * d, d);
}
// Frame whose local +y (a cap's pole) is `pole`.
inline Frame frame_pole(V3 pole) {
  V3 d = unit(pole);
  V3 helper = std::fabs(d.z) < 0.9 ? V3{0, 0, 1} : V3{1, 0, 0};
  V3 x = unit(cross(d, helper));
  return {x, d, cross(x, d)};
}

}  // namespace showcase_data
