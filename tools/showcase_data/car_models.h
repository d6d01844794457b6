// The seven pieces of the small car as models: body, front and rear bumper, left and right
// door, windows and wheel, each in the frame the scene draws it in.
#pragma once
#include <cmath>
#include <string>
#include <vector>

#include "car_layout.h"
#include "geometry.h"

namespace showcase_data {

using namespace car;

// A piece's own frame: a car point is mirrored by the signs `s` and moved by -origin.
struct Place {
  V3 s{1, 1, 1};
  V3 origin{0, 0, 0};
  V3 p(V3 v) const { return V3{s.x * v.x, s.y * v.y, s.z * v.z} - origin; }
  V3 d(V3 v) const { return {s.x * v.x, s.y * v.y, s.z * v.z}; }
};

inline Tex flat(Swatch s) { return flat(s.u, s.v); }
inline Tex whole(const Cell& c) { return region(c.u0, c.v0, c.u1, c.v1); }
// The part [a0, a1] x [b0, b1] of a cell whose u spans cu0..cu1 and v spans cv0..cv1 in some
// measure along each side (a measure may run backwards).
inline Tex part(const Cell& c, double cu0, double cu1, double a0, double a1, double cv0, double cv1,
                double b0, double b1) {
  auto u = [&](double a) { return c.u0 + (a - cu0) / (cu1 - cu0) * (c.u1 - c.u0); };
  auto v = [&](double b) { return c.v0 + (b - cv0) / (cv1 - cv0) * (c.v1 - c.v0); };
  return region(u(a0), v(b0), u(a1), v(b1));
}

// The frame of a cap wedge (longitude 0 on local -x turning toward local -z, pole local +y)
// that fills the quarter between the horizontal directions a and b, pole up.
inline Frame octant_frame(V3 a, V3 b) {
  Frame f{-1.0 * a, cross(-1.0 * b, -1.0 * a), -1.0 * b};
  if (f.y.y < 0) f = {-1.0 * b, cross(-1.0 * a, -1.0 * b), -1.0 * a};
  return f;
}

// A joint tube whose texture's t (the emitter's z, along the axis) runs through [v_start,
// v_end] of an image from the tube's start to its end, at the fixed u; used where a stripe
// painted across a top face must carry on over a rounded edge.
inline void add_striped_round(Model& m, const std::string& note, V3 a, V3 b, double r, V3 from, V3 to, int n,
                              double u, double v_at_a, double v_at_b) {
  V3 axis = unit(cross(from, to));
  bool from_a = dot(b - a, axis) > 0;
  double h = std::fabs(dot(b - a, axis));
  double k = tube_stretch(h, r);
  double v0 = from_a ? v_at_a : v_at_b, v1 = from_a ? v_at_b : v_at_a;
  Tex t{u, v0, 0, (v1 - v0) / (h / k), 0};
  add_joint_raw(m, note, from_a ? a : b, frame_xy(from, to), {n, 4, 0, 0, r, 0, 0, h}, k, t);
}

// ---- Body ----------------------------------------------------------------------------------

inline void body_side(Model& m, double zs) {
  const std::string side = zs > 0 ? "left" : "right";
  Place pl{{1, 1, zs}, {0, 0, 0}};
  V3 out = pl.d({0, 0, 1});
  Tex paint = flat(body::PAINT);
  auto panel = [&](const std::string& note, double x0, double y0, double x1, double y1, double top,
                   const Switches& sw = PLAIN) {
    add_quad(m, side + " side, " + note,
             {pl.p({x0, y0, SIDE}), pl.p({x1, y1, SIDE}), pl.p({x1, top, SIDE}), pl.p({x0, top, SIDE})}, out,
             paint, sw);
  };
  // Front wing: strips down to the wheel arch, from the corner round to the arch's foot.
  const int STRIPS = 7;
  double a0 = deg(std::acos((CORNER_XF + AXLE) / ARCH_R));
  for (int i = 0; i < STRIPS; ++i) {
    double a = rad(a0 - a0 * i / STRIPS), b = rad(a0 - a0 * (i + 1) / STRIPS);
    panel("front wing over the arch " + std::to_string(i + 1), -AXLE + ARCH_R * std::cos(a),
          ARCH_R * std::sin(a), -AXLE + ARCH_R * std::cos(b), ARCH_R * std::sin(b), SHOULDER);
  }
  panel("front wing behind the arch", -AXLE + ARCH_R, SILL, HINGE_X, SILL, SHOULDER);
  panel("sill under the door", HINGE_X, SILL, DOOR_END, SILL, DOOR_BOTTOM);
  panel("rear quarter", DOOR_END, SILL, AXLE - ARCH_R, SILL, SHOULDER, TWO_SIDED);
  double a1 = deg(std::acos((CORNER_XR - AXLE) / ARCH_R));
  for (int i = 0; i < STRIPS; ++i) {
    double a = rad(180 - (180 - a1) * i / STRIPS), b = rad(180 - (180 - a1) * (i + 1) / STRIPS);
    panel("rear wing over the arch " + std::to_string(i + 1), AXLE + ARCH_R * std::cos(a),
          ARCH_R * std::sin(a), AXLE + ARCH_R * std::cos(b), ARCH_R * std::sin(b), SHOULDER);
  }
  // Shoulder: the rounded top edge, in front of and behind the door.
  V3 up{0, 1, 0};
  add_edge_round(m, side + " shoulder, front wing", pl.p({CORNER_XF, SHOULDER, CORNER_Z}),
                 pl.p({HINGE_X, SHOULDER, CORNER_Z}), EDGE_R, out, up, 6, paint);
  add_edge_round(m, side + " shoulder, rear wing", pl.p({DOOR_END, SHOULDER, CORNER_Z}),
                 pl.p({CORNER_XR, SHOULDER, CORNER_Z}), EDGE_R, out, up, 6, paint);
  // Where the door opening cuts the shoulder, its ends are closed (seen when a door is off).
  for (double x : {HINGE_X, DOOR_END}) {
    V3 face{x == HINGE_X ? 1.0 : -1.0, 0, 0};
    std::vector<V3> rim;
    for (int i = 0; i <= 3; ++i)
      rim.push_back(pl.p(
          {x, SHOULDER + EDGE_R * std::sin(rad(30.0 * i)), CORNER_Z + EDGE_R * std::cos(rad(30.0 * i))}));
    for (size_t i = 0; i + 1 < rim.size(); ++i)
      add_triangle(m, side + " shoulder end at the door opening " + std::to_string(i + 1),
                   pl.p({x, SHOULDER, CORNER_Z}), rim[i], rim[i + 1], face, paint);
  }
  add_quad(m, side + " belt beside the rear glass",
           {pl.p({DOOR_END, BELT, SIDE - EDGE_R}), pl.p({BACKLIGHT_BASE_X, BELT, SIDE - EDGE_R}),
            pl.p({BACKLIGHT_BASE_X, BELT, GLASS_LOW_Z}), pl.p({DOOR_END, BELT, GLASS_LOW_Z})},
           up, paint);
  // Corners: vertical rounds whose lower edge climbs over the wheel arch, capped by an
  // eighth of a sphere.
  double front_clear = ARCH_R * std::sin(rad(a0)), rear_clear = ARCH_R * std::sin(rad(a1));
  V3 fwd{-1, 0, 0}, back{1, 0, 0};
  add_corner_round(m, side + " front corner", pl.p({CORNER_XF, 0, CORNER_Z}), SILL, front_clear, SHOULDER,
                   EDGE_R, fwd, out, 6, paint);
  add_corner_round(m, side + " rear corner", pl.p({CORNER_XR, 0, CORNER_Z}), SILL, rear_clear, SHOULDER,
                   EDGE_R, back, out, 6, paint);
  Cap octant{EDGE_R, 16, 4, 4, 0, 0};
  add_cap(m, side + " front corner top", pl.p({CORNER_XF, SHOULDER, CORNER_Z}), octant, paint, {1, 1, 1},
          octant_frame(fwd, out));
  add_cap(m, side + " rear corner top", pl.p({CORNER_XR, SHOULDER, CORNER_Z}), octant, paint, {1, 1, 1},
          octant_frame(back, out));
  // Greenhouse pillars, in the roof's colour.
  Tex roof = flat(body::ROOF_PAINT);
  add_pipe(m, side + " windscreen pillar", pl.p({SCREEN_BASE_X, BELT, GLASS_LOW_Z + 0.05}),
           pl.p({SCREEN_TOP_X, GLASS_TOP, GLASS_TOP_Z}), 0.35, 8, roof);
  add_pipe(m, side + " centre pillar", pl.p({B_PILLAR_X, BELT, GLASS_LOW_Z + 0.05}),
           pl.p({B_PILLAR_X, GLASS_TOP, GLASS_TOP_Z}), 0.42, 8, roof);
  add_pipe(m, side + " rear pillar", pl.p({BACKLIGHT_BASE_X, BELT, GLASS_LOW_Z + 0.05}),
           pl.p({BACKLIGHT_TOP_X, GLASS_TOP, GLASS_TOP_Z}), 0.5, 8, roof);
  // Lamps.
  add_sphere(m, side + " headlamp", pl.p({FRONT - 0.1, 3.3, 5.7}), 1.15, 14, flat(body::LAMP));
  add_torus(m, side + " headlamp rim", pl.p({FRONT - 0.3, 3.3, 5.7}), 0.22, 1.2, 6, 16, flat(body::CHROME),
            {1, 1, 1}, frame_along(pl.d({-1, 0, 0})));
  add_cap(m, side + " indicator", pl.p({FRONT, 1.0, 6.6}), {0.45, 12, 1, 4, 0, 0}, flat(body::AMBER),
          {1, 1, 1}, frame_pole(pl.d({-1, 0, 0})));
  add_box(m, side + " tail lamp", pl.p({REAR + 0.15, 2.4, 6.5}), {0.25, 1.2, 0.55}, flat(body::TAIL));
  // Cabin.
  Frame lean = rot_z(-12);
  add_box(m, side + " front seat cushion", pl.p({0.8, 0.1, 4.3}), {1.9, 0.55, 2.0}, flat(body::INTERIOR));
  add_box(m, side + " front seat back", pl.p({3.2, 3.0, 4.3}), {0.45, 2.6, 2.0}, flat(body::INTERIOR), lean);
}

inline Model body_model() {
  Model m{"mini00.vorm", "body", {}};
  body_side(m, +1);
  body_side(m, -1);
  V3 up{0, 1, 0}, fwd{-1, 0, 0}, back{1, 0, 0};
  Tex paint = flat(body::PAINT);
  // Ends: the front with its grille and the rear with its plate, both painted on the image.
  add_quad(m, "front face",
           {{FRONT, SILL, -CORNER_Z},
            {FRONT, SILL, CORNER_Z},
            {FRONT, SHOULDER, CORNER_Z},
            {FRONT, SHOULDER, -CORNER_Z}},
           fwd, whole(FRONT_FACE));
  add_quad(m, "rear face",
           {{REAR, SILL, CORNER_Z},
            {REAR, SILL, -CORNER_Z},
            {REAR, SHOULDER, -CORNER_Z},
            {REAR, SHOULDER, CORNER_Z}},
           back, whole(REAR_FACE));
  // Top: bonnet (with the livery's stripes), scuttle, boot.
  add_quad(m, "bonnet",
           {{BONNET_X0, BELT, BONNET_Z},
            {HINGE_X, BELT, BONNET_Z},
            {HINGE_X, BELT, -BONNET_Z},
            {BONNET_X0, BELT, -BONNET_Z}},
           up,
           part(BONNET, BONNET_X0, BONNET_X1, BONNET_X0, HINGE_X, BONNET_Z, -BONNET_Z, BONNET_Z, -BONNET_Z));
  add_quad(m, "scuttle under the windscreen",
           {{HINGE_X, BELT, GLASS_LOW_Z},
            {SCREEN_BASE_X, BELT, GLASS_LOW_Z},
            {SCREEN_BASE_X, BELT, -GLASS_LOW_Z},
            {HINGE_X, BELT, -GLASS_LOW_Z}},
           up,
           part(BONNET, BONNET_X0, BONNET_X1, HINGE_X, SCREEN_BASE_X, BONNET_Z, -BONNET_Z, GLASS_LOW_Z,
                -GLASS_LOW_Z));
  add_quad(m, "boot lid",
           {{BACKLIGHT_BASE_X, BELT, CORNER_Z},
            {CORNER_XR, BELT, CORNER_Z},
            {CORNER_XR, BELT, -CORNER_Z},
            {BACKLIGHT_BASE_X, BELT, -CORNER_Z}},
           up, paint);
  double bonnet_front_u = BONNET.u0 + 0.5 * PX;
  add_striped_round(m, "bonnet front edge", {CORNER_XF, SHOULDER, CORNER_Z}, {CORNER_XF, SHOULDER, -CORNER_Z},
                    EDGE_R, fwd, up, 6, bonnet_front_u, BONNET.v0, BONNET.v1);
  add_edge_round(m, "boot rear edge", {CORNER_XR, SHOULDER, -CORNER_Z}, {CORNER_XR, SHOULDER, CORNER_Z},
                 EDGE_R, back, up, 6, paint);
  // Roof: flat top with rounded edges and corners, in the roof's colour; the livery's roof
  // pattern runs over the top and the front and rear edges.
  Tex roof = flat(body::ROOF_PAINT);
  add_quad(m, "roof",
           {{ROOF_XF, ROOF_TOP, ROOF_Z},
            {ROOF_XR, ROOF_TOP, ROOF_Z},
            {ROOF_XR, ROOF_TOP, -ROOF_Z},
            {ROOF_XF, ROOF_TOP, -ROOF_Z}},
           up, part(ROOF, ROOF_X0, ROOF_X1, ROOF_XF, ROOF_XR, ROOF_ZE, -ROOF_ZE, ROOF_Z, -ROOF_Z));
  auto roof_v = [](double z) { return ROOF.v0 + (ROOF_ZE - z) / (2 * ROOF_ZE) * (ROOF.v1 - ROOF.v0); };
  auto roof_u = [](double x) { return ROOF.u0 + (x - ROOF_X0) / (ROOF_X1 - ROOF_X0) * (ROOF.u1 - ROOF.u0); };
  add_striped_round(m, "roof front edge", {ROOF_XF, ROOF_AXIS_Y, ROOF_Z}, {ROOF_XF, ROOF_AXIS_Y, -ROOF_Z},
                    ROOF_R, fwd, up, 4, roof_u(ROOF_X0 + 0.2), roof_v(ROOF_Z), roof_v(-ROOF_Z));
  add_striped_round(m, "roof rear edge", {ROOF_XR, ROOF_AXIS_Y, ROOF_Z}, {ROOF_XR, ROOF_AXIS_Y, -ROOF_Z},
                    ROOF_R, back, up, 4, roof_u(ROOF_X1 - 0.2), roof_v(ROOF_Z), roof_v(-ROOF_Z));
  for (double zs : {1.0, -1.0}) {
    V3 out{0, 0, zs};
    std::string side = zs > 0 ? "left" : "right";
    add_edge_round(m, side + " roof edge", {ROOF_XF, ROOF_AXIS_Y, zs * ROOF_Z},
                   {ROOF_XR, ROOF_AXIS_Y, zs * ROOF_Z}, ROOF_R, out, up, 4, roof);
    Cap octant{ROOF_R, 12, 4, 4, 0, 0};
    add_cap(m, side + " roof front corner", {ROOF_XF, ROOF_AXIS_Y, zs * ROOF_Z}, octant, roof, {1, 1, 1},
            octant_frame(fwd, out));
    add_cap(m, side + " roof rear corner", {ROOF_XR, ROOF_AXIS_Y, zs * ROOF_Z}, octant, roof, {1, 1, 1},
            octant_frame(back, out));
  }
  // Wheel arches: one lining half-pipe across the car over each axle, seen from inside.
  Tex black = flat(body::BLACK);
  for (double ax : {-AXLE, AXLE})
    add_joint_raw(m, ax < 0 ? "front wheel arch lining" : "rear wheel arch lining", {ax, 0, -SIDE + 0.1},
                  IDENTITY, {12, 2, 0, 0, ARCH_R - 0.05, 0, 0, 2 * SIDE - 0.2},
                  tube_stretch(2 * SIDE, ARCH_R), black, TWO_SIDED);
  // Cabin: floor, bulkhead, parcel shelf, dashboard, rear bench, steering wheel.
  add_quad(m, "cabin floor",
           {{SCREEN_BASE_X, -1.0, 9.6}, {15.0, -1.0, 9.6}, {15.0, -1.0, -9.6}, {SCREEN_BASE_X, -1.0, -9.6}},
           up, black);
  add_quad(m, "bulkhead behind the dashboard",
           {{SCREEN_BASE_X, -1.0, 9.5},
            {SCREEN_BASE_X, -1.0, -9.5},
            {SCREEN_BASE_X, 5.2, -9.5},
            {SCREEN_BASE_X, 5.2, 9.5}},
           back, black);
  add_quad(m, "parcel shelf",
           {{11.6, 6.2, GLASS_LOW_Z},
            {BACKLIGHT_BASE_X, 6.2, GLASS_LOW_Z},
            {BACKLIGHT_BASE_X, 6.2, -GLASS_LOW_Z},
            {11.6, 6.2, -GLASS_LOW_Z}},
           up, black);
  add_box(m, "dashboard", {-7.3, 5.9, 0}, {0.9, 0.9, 7.9}, black);
  add_box(m, "rear seat cushion", {8.6, 0.3, 0}, {1.8, 0.6, 7.8}, flat(body::INTERIOR));
  add_box(m, "rear seat back", {10.9, 3.2, 0}, {0.45, 2.6, 7.8}, flat(body::INTERIOR), rot_z(-10));
  V3 wheel_at{-5.6, 5.5, -4.3}, column_dir = unit({1, 0.55, 0});
  add_torus(m, "steering wheel", wheel_at, 0.16, 1.25, 5, 14, black, {1, 1, 1}, frame_along(column_dir));
  add_pipe(m, "steering column", wheel_at - 2.0 * column_dir, wheel_at, 0.13, 6, black);
  add_morph(m, "steering wheel boss", wheel_at, frame_along(column_dir), true,
            {12, 0, 0, 0, 0, 0.45, 0.45, 0.1}, flat(body::CHROME));
  // Exhaust tail pipe under the rear bumper, open at its end.
  add_morph(m, "exhaust tail pipe", {REAR - 0.4, -1.7, -4.5}, frame_along({1, 0, 0}), false,
            {10, 0, 0, 0.32, 0.32, 0.36, 0.36, 1.5}, flat(body::CHROME), {1, 1, 1}, TWO_SIDED);
  return m;
}

// ---- Bumpers ---------------------------------------------------------------------------------

// A bumper in its own frame (origin on the bar's line); the body's end face stands 0.7 behind
// it, toward the car. `toward_car` is +1 for the front bumper and -1 for the rear one.
inline Model bumper_model(const std::string& file, const std::string& piece, double toward_car, bool plate) {
  Model m{file, piece, {}};
  Place pl{{toward_car, 1, 1}, {0, 0, 0}};
  Tex chrome = flat(body::CHROME);
  const double y = BUMPER_Y, r = BUMPER_R;
  // The blade: a straight bar bent back toward the body at both ends, mitred at the bends.
  std::vector<V3> path = {pl.p({0.55, y, -8.1}), pl.p({0, y, -7.4}), pl.p({0, y, 7.4}), pl.p({0.55, y, 8.1})};
  auto mitre = [&](size_t i) { return unit(unit(path[i] - path[i - 1]) + unit(path[i + 1] - path[i])); };
  add_pipe(m, "blade, right end", path[0], path[1], r, 12, chrome, {0, 0, 0}, mitre(1));
  add_pipe(m, "blade", path[1], path[2], r, 12, chrome, mitre(1), mitre(2));
  add_pipe(m, "blade, left end", path[2], path[3], r, 12, chrome, mitre(2), {0, 0, 0});
  add_sphere(m, "blade end, right", path[0], r, 10, chrome);
  add_sphere(m, "blade end, left", path[3], r, 10, chrome);
  for (double zs : {1.0, -1.0}) {
    std::string side = zs > 0 ? "left" : "right";
    V3 foot = pl.p({-0.15, -0.6, zs * 3.4}), head = pl.p({-0.15, 1.6, zs * 3.4});
    add_pipe(m, side + " overrider", foot, head, 0.28, 10, chrome);
    add_cap(m, side + " overrider top", head, {0.28, 10, 1, 4, 0, 0}, chrome);
    add_box(m, side + " bracket", pl.p({0.4, y, zs * 5.5}), {0.4, 0.2, 0.2}, flat(body::BLACK));
  }
  if (plate) {
    V3 out = pl.d({-1, 0, 0});
    double x = 0.15;
    add_quad(m, "number plate",
             {pl.p({x, -1.55, -2.2}), pl.p({x, -1.55, 2.2}), pl.p({x, -0.35, 2.2}), pl.p({x, -0.35, -2.2})},
             out,
             part(REAR_FACE, CORNER_Z, -CORNER_Z, PLATE_Z, -PLATE_Z, SILL, SHOULDER, PLATE_Y0, PLATE_Y1));
  }
  return m;
}

// ---- Doors -----------------------------------------------------------------------------------

// A door in its hinge frame: the model's origin is the hinge (x = -9.21, z = +/-10.21).
inline Model door_model(const std::string& file, const std::string& piece, double zs) {
  Model m{file, piece, {}};
  Place pl{{1, 1, zs}, {HINGE_X, 0, zs * HINGE_Z}};
  V3 out = pl.d({0, 0, 1}), in = pl.d({0, 0, -1}), up{0, 1, 0}, fwd{-1, 0, 0}, back{1, 0, 0};
  const double x0 = HINGE_X, x1 = DOOR_END, zo = HINGE_Z, zi = HINGE_Z - DOOR_THICK;
  const double axis_z = HINGE_Z - EDGE_R;
  Tex paint = flat(door::PAINT), trim = flat(door::INTERIOR);
  add_quad(m, "outer skin",
           {pl.p({x0, DOOR_BOTTOM, zo}), pl.p({x1, DOOR_BOTTOM, zo}), pl.p({x1, SHOULDER, zo}),
            pl.p({x0, SHOULDER, zo})},
           out, whole(DOOR_SKIN));
  add_edge_round(m, "shoulder", pl.p({x0, SHOULDER, axis_z}), pl.p({x1, SHOULDER, axis_z}), EDGE_R, out, up,
                 6, paint);
  add_quad(m, "sill of the window",
           {pl.p({x0, BELT, axis_z}), pl.p({x1, BELT, axis_z}), pl.p({x1, BELT, GLASS_LOW_Z}),
            pl.p({x0, BELT, GLASS_LOW_Z})},
           up, paint);
  add_quad(m, "inner trim",
           {pl.p({x0, DOOR_BOTTOM, zi}), pl.p({x1, DOOR_BOTTOM, zi}), pl.p({x1, SHOULDER, zi}),
            pl.p({x0, SHOULDER, zi})},
           in, trim);
  add_quad(m, "inner trim under the window",
           {pl.p({x0, SHOULDER, zi}), pl.p({x1, SHOULDER, zi}), pl.p({x1, BELT, GLASS_LOW_Z}),
            pl.p({x0, BELT, GLASS_LOW_Z})},
           pl.d({0, -1, -1}), trim);
  // Edges, seen when the door stands open or is missing its neighbour.
  for (double x : {x0, x1}) {
    V3 face = x == x0 ? fwd : back;
    std::string end = x == x0 ? "front" : "rear";
    add_quad(m, end + " edge",
             {pl.p({x, DOOR_BOTTOM, zi}), pl.p({x, DOOR_BOTTOM, zo}), pl.p({x, SHOULDER, zo}),
              pl.p({x, SHOULDER, zi})},
             face, paint);
    // The end of the shoulder: a fan from the inner trim's top edge over the round.
    V3 hub = pl.p({x, SHOULDER, zi});
    std::vector<V3> rim;
    for (int i = 0; i <= 3; ++i) {
      double a = rad(30.0 * i);
      rim.push_back(pl.p({x, SHOULDER + EDGE_R * std::sin(a), axis_z + EDGE_R * std::cos(a)}));
    }
    rim.push_back(pl.p({x, BELT, GLASS_LOW_Z}));
    for (size_t i = 0; i + 1 < rim.size(); ++i)
      add_triangle(m, end + " end of the shoulder " + std::to_string(i + 1), hub, rim[i], rim[i + 1], face,
                   paint);
  }
  add_quad(m, "bottom edge",
           {pl.p({x0, DOOR_BOTTOM, zi}), pl.p({x1, DOOR_BOTTOM, zi}), pl.p({x1, DOOR_BOTTOM, zo}),
            pl.p({x0, DOOR_BOTTOM, zo})},
           V3{0, -1, 0}, paint);
  // Glass: the triangular vent light, its chrome divider and the drop glass, see-through.
  auto g = [&](double x, double y) { return pl.p({x, y, glass_z(y)}); };
  add_triangle(m, "vent light (glass)", g(SCREEN_BASE_X, BELT), g(VENT_X, BELT), g(VENT_X, GLASS_TOP), out,
               region(GLASS.u0, GLASS.v0, GLASS.u0 + 0.3 * (GLASS.u1 - GLASS.u0), GLASS.v1), 1, SEE_THROUGH);
  add_quad(m, "drop window (glass)", {g(VENT_X, BELT), g(x1, BELT), g(x1, GLASS_TOP), g(VENT_X, GLASS_TOP)},
           out, region(GLASS.u0 + 0.3 * (GLASS.u1 - GLASS.u0), GLASS.v0, GLASS.u1, GLASS.v1), SEE_THROUGH);
  add_pipe(m, "vent light divider", g(VENT_X, BELT), g(VENT_X, GLASS_TOP), 0.12, 6, flat(door::CHROME));
  // Handle and wing mirror.
  add_box(m, "handle", pl.p({1.6, 4.3, zo + 0.1}), {0.65, 0.13, 0.12}, flat(door::CHROME));
  add_box(m, "mirror stalk", pl.p({-7.7, 7.3, 8.9}), {0.2, 0.35, 0.2}, paint);
  V3 mirror_at = pl.p({-7.7, 7.8, 9.5});
  add_cap(m, "mirror housing", mirror_at, {0.75, 12, 1, 4, 0, 0}, paint, {1, 0.6, 1}, frame_pole(fwd));
  add_morph(m, "mirror glass", mirror_at, frame_along(back), true, {16, 0, 0, 0, 0, 0.68, 0.68, 0.05},
            flat(door::MIRROR));
  return m;
}

// ---- Windows ---------------------------------------------------------------------------------

inline Model windows_model() {
  Model m{"VetriMini00.vorm", "windows", {}};
  Tex glass = whole(GLASS), black = flat(door::BLACK);
  const double zb = GLASS_LOW_Z - 0.1, zt = GLASS_TOP_Z - 0.1;  // inside the pillars
  const V3 screen_out{-(GLASS_TOP - BELT), SCREEN_TOP_X - SCREEN_BASE_X, 0};
  add_quad(m, "windscreen (glass)",
           {{SCREEN_BASE_X, BELT, -zb},
            {SCREEN_BASE_X, BELT, zb},
            {SCREEN_TOP_X, GLASS_TOP, zt},
            {SCREEN_TOP_X, GLASS_TOP, -zt}},
           screen_out, glass, SEE_THROUGH);
  add_quad(m, "rear window (glass)",
           {{BACKLIGHT_BASE_X, BELT, zb},
            {BACKLIGHT_BASE_X, BELT, -zb},
            {BACKLIGHT_TOP_X, GLASS_TOP, -zt},
            {BACKLIGHT_TOP_X, GLASS_TOP, zt}},
           {GLASS_TOP - BELT, BACKLIGHT_BASE_X - BACKLIGHT_TOP_X, 0}, glass, SEE_THROUGH);
  for (double zs : {1.0, -1.0}) {
    std::string side = zs > 0 ? "left" : "right";
    auto g = [&](double x, double y) { return V3{x, y, zs * glass_z(y)}; };
    add_quad(m, side + " rear side window (glass)",
             {g(B_PILLAR_X, BELT), g(BACKLIGHT_BASE_X, BELT), g(BACKLIGHT_TOP_X, GLASS_TOP),
              g(B_PILLAR_X, GLASS_TOP)},
             {0, 0, zs}, glass, SEE_THROUGH);
    // Wiper blade lying on the glass a little above its foot.
    V3 on_glass{SCREEN_BASE_X + 0.12 * (SCREEN_TOP_X - SCREEN_BASE_X), BELT + 0.12 * (GLASS_TOP - BELT),
                zs * 3.2};
    add_box(m, side + " wiper", on_glass + 0.15 * unit(screen_out), {2.6, 0.1, 0.1}, black,
            frame_xy({0, 0, 1}, screen_out));
  }
  add_box(m, "rear-view mirror", {SCREEN_TOP_X, GLASS_TOP - 0.9, 0}, {0.15, 0.35, 0.9}, black);
  return m;
}

// ---- Wheel -----------------------------------------------------------------------------------

// The wheel round its own centre, outer face toward +z; the scene turns the z < 0 wheels.
inline Model wheel_model() {
  Model m{"ruota00.vorm", "wheel", {}};
  // The image is the wheel seen face on: a texture point (s, t) in wheel units maps to
  // 0.5 + (s, t) / (2 W).
  const double face = 1.0 / (2 * WHEEL_W);
  add_torus(m, "tyre", {0, 0, TYRE_Z}, TYRE_TUBE, TYRE_RING, 10, 24, {0.5, 0.5, face, face, 0},
            {1, 1, TYRE_WIDTH_SCALE});
  // The disc's texture runs on circles of radius 1 (centre) to 9 (rim): scale 9 down to the rim.
  const double disc = HUB_R / 9 * face;
  add_morph(m, "wheel disc", {0, 0, 0.25}, IDENTITY, true, {24, 0, 0, 0, 0, HUB_R, HUB_R, 0.25},
            {0.5, 0.5, disc, disc, 0});
  add_cap(m, "hub cap", {0, 0, 0.45}, {0.85, 12, 1, 4, 0, 0}, flat(wheel::CHROME), {1, 0.5, 1},
          frame_pole({0, 0, 1}));
  for (int i = 0; i < 4; ++i) {
    double a = rad(45 + 90 * i);
    add_sphere(m, "wheel nut " + std::to_string(i + 1), {1.2 * std::cos(a), 1.2 * std::sin(a), 0.36}, 0.17, 6,
               flat(wheel::NUT));
  }
  return m;
}

inline std::vector<Model> car_models() {
  return {body_model(),
          bumper_model("PUAntMini00.vorm", "front bumper", +1, true),
          bumper_model("PUposMini00.vorm", "rear bumper", -1, false),
          door_model("PortaSinMini00.vorm", "left door", +1),
          door_model("PortaDesMini00.vorm", "right door", -1),
          windows_model(),
          wheel_model()};
}

}  // namespace showcase_data
