// The showcase's images: four liveries of the car (body atlas as BMP, door-and-window atlas
// as TGA with see-through glass), two wheels and the two arrow buttons.
#pragma once
#include <cmath>
#include <string>
#include <vector>

#include "car_layout.h"
#include "geometry.h"
#include "image_writer.h"

namespace showcase_data {

using namespace car;

constexpr int ATLAS = 256;

// A livery: the colours and patterns that set one variant of the car apart.
struct Livery {
  std::string name;
  RGBA paint, roof, interior, chrome;
  enum { PLAIN_BONNET, STRIPES, BADGE } bonnet;
  RGBA stripe;
  enum { PLAIN_ROOF, CHECKS } roof_pattern;
  enum { PLAIN_DOOR, ROUNDEL, PINSTRIPE } door;
  bool worn;  // faded paint, rust, cracked glass
  uint32_t seed;
};

inline std::vector<Livery> liveries() {
  return {
      {"mini00", rgb(0.80, 0.05, 0.07), rgb(0.96, 0.96, 0.94), rgb(0.76, 0.58, 0.40), rgb(0.88, 0.89, 0.92),
       Livery::STRIPES, rgb(0.97, 0.97, 0.95), Livery::PLAIN_ROOF, Livery::PLAIN_DOOR, false, 11},
      {"mini00C", rgb(0.98, 0.78, 0.06), rgb(0.07, 0.07, 0.08), rgb(0.50, 0.08, 0.08), rgb(0.88, 0.89, 0.92),
       Livery::STRIPES, rgb(0.07, 0.07, 0.08), Livery::CHECKS, Livery::ROUNDEL, false, 23},
      {"mini00A", rgb(0.36, 0.64, 0.93), rgb(0.97, 0.93, 0.80), rgb(0.90, 0.87, 0.78), rgb(0.88, 0.89, 0.92),
       Livery::BADGE, rgb(0.97, 0.93, 0.80), Livery::PLAIN_ROOF, Livery::PINSTRIPE, false, 37},
      {"mini00B", rgb(0.40, 0.48, 0.28), rgb(0.58, 0.57, 0.53), rgb(0.42, 0.33, 0.24), rgb(0.55, 0.50, 0.44),
       Livery::PLAIN_BONNET, rgb(0, 0, 0), Livery::PLAIN_ROOF, Livery::PLAIN_DOOR, true, 41},
  };
}

// A cell of an atlas seen in car measures: a runs along u from a0 to a1, b along v from b0 to b1.
struct CellView {
  Cell cell;
  double a0, a1, b0, b1;
  int size = ATLAS;
  // The whole block of pixels the cell's inset rectangle sits in.
  Box box() const {
    return {int(std::floor(cell.u0 * size)), int(std::floor(cell.v0 * size)), int(std::ceil(cell.u1 * size)),
            int(std::ceil(cell.v1 * size))};
  }
  double x(double a) const { return (cell.u0 + (a - a0) / (a1 - a0) * (cell.u1 - cell.u0)) * size; }
  double y(double b) const { return (cell.v0 + (b - b0) / (b1 - b0) * (cell.v1 - cell.v0)) * size; }
  double a(double x) const { return a0 + (x / size - cell.u0) / (cell.u1 - cell.u0) * (a1 - a0); }
  double b(double y) const { return b0 + (y / size - cell.v0) / (cell.v1 - cell.v0) * (b1 - b0); }
  // A shape given in car measures.
  Shape shape(const std::function<bool(double, double)>& in) const {
    return [this, in](double px, double py) { return in(a(px), b(py)); };
  }
};

// Paint, faded and rusted where the livery is worn. (x, y) are pixel positions, for the noise.
inline RGBA worn_paint(const Livery& l, RGBA base, double x, double y) {
  if (!l.worn) return base;
  double fade = noise(x, y, 24, l.seed);
  RGBA c = mix(base, rgb(0.62, 0.62, 0.56), 0.35 * fade);
  double rust = noise(x + 500, y, 18, l.seed + 7);
  if (rust > 0.6) {
    double t = std::min(1.0, (rust - 0.6) / 0.08);
    RGBA r = mix(rgb(0.42, 0.20, 0.08), rgb(0.72, 0.38, 0.12), noise(x, y + 300, 5, l.seed + 3));
    c = mix(c, r, t);
  }
  return c;
}

// The one colour a swatch gives a worn body: faded, without rust.
inline RGBA swatch_paint(const Livery& l, RGBA base) {
  return l.worn ? mix(base, rgb(0.62, 0.62, 0.56), 0.18) : base;
}

inline void paint_cell(Canvas& c, const CellView& v, const Livery& l, RGBA base) {
  fill(
      c, v.box(), [](double, double) { return true; },
      [&](double x, double y) { return worn_paint(l, base, x, y); });
}

inline void swatch_fill(Canvas& c, Swatch s, RGBA colour) {
  int x = int(s.u * ATLAS) - 32, y = int(s.v * ATLAS) - 32;
  fill_box(c, {x, y, x + 64, y + 64}, colour);
}

// ---- Body atlas --------------------------------------------------------------------------------

inline void stripes(Canvas& c, const CellView& v, const Livery& l) {
  if (l.bonnet != Livery::STRIPES) return;
  fill(c, v.box(), v.shape([](double, double z) { return std::fabs(z) >= 0.9 && std::fabs(z) <= 2.3; }),
       l.stripe);
}

inline Canvas body_image(const Livery& l) {
  Canvas c(ATLAS, ATLAS, rgb(0.5, 0.5, 0.5));
  // Swatches.
  swatch_fill(c, body::PAINT, swatch_paint(l, l.paint));
  swatch_fill(c, body::ROOF_PAINT, l.roof);
  swatch_fill(c, body::CHROME, l.chrome);
  swatch_fill(c, body::BLACK, rgb(0.07, 0.07, 0.08));
  swatch_fill(c, body::INTERIOR, l.interior);
  swatch_fill(c, body::LAMP, rgb(1.0, 0.96, 0.80));
  swatch_fill(c, body::TAIL, rgb(0.86, 0.07, 0.05));
  swatch_fill(c, body::AMBER, rgb(1.0, 0.58, 0.10));

  // Bonnet: x from the front edge back to the windscreen, z from left (+) to right (-).
  CellView bonnet{BONNET, BONNET_X0, BONNET_X1, BONNET_Z, -BONNET_Z};
  paint_cell(c, bonnet, l, l.paint);
  stripes(c, bonnet, l);
  if (l.bonnet == Livery::BADGE) {
    fill(c, bonnet.box(),
         bonnet.shape([](double x, double z) { return std::hypot((x + 15.9) / 0.9, z / 0.6) <= 1; }),
         l.chrome);
    fill(c, bonnet.box(),
         bonnet.shape([](double x, double z) { return std::hypot((x + 15.9) / 0.6, z / 0.4) <= 1; }), l.roof);
  }

  // Roof: x from the windscreen head to the rear window head.
  CellView roof{ROOF, ROOF_X0, ROOF_X1, ROOF_ZE, -ROOF_ZE};
  paint_cell(c, roof, l, l.roof);
  if (l.roof_pattern == Livery::CHECKS)
    fill(c, roof.box(), roof.shape([](double x, double z) {
      return (int(std::floor((x + 5.0) / 1.4)) + int(std::floor((z + 7.0) / 1.4))) % 2 == 0;
    }),
         rgb(0.96, 0.96, 0.94));

  // Front face: z across (right to left as seen from ahead), y up from the sill.
  CellView front{FRONT_FACE, -CORNER_Z, CORNER_Z, SILL, SHOULDER};
  paint_cell(c, front, l, l.paint);
  fill(c, front.box(), front.shape([](double, double y) { return y < -0.5; }), shade(l.paint, 0.8));
  fill(c, front.box(),
       front.shape([](double z, double y) { return rounded_rect(-3.7, 0.5, 3.7, 4.0, 0.7)(z, y); }),
       l.chrome);
  fill(c, front.box(),
       front.shape([](double z, double y) { return rounded_rect(-3.4, 0.8, 3.4, 3.7, 0.5)(z, y); }),
       rgb(0.05, 0.05, 0.06));
  for (int i = 0; i < 6; ++i) {
    double y = 1.15 + 0.45 * i;
    fill(c, front.box(),
         front.shape([y](double z, double yy) { return std::fabs(z) < 3.4 && std::fabs(yy - y) < 0.07; }),
         shade(l.chrome, 0.85));
  }
  // Rear face: z from left (+) to right (-) as seen from behind.
  CellView rear{REAR_FACE, CORNER_Z, -CORNER_Z, SILL, SHOULDER};
  paint_cell(c, rear, l, l.paint);
  fill(c, rear.box(), rear.shape([](double, double y) { return y < -0.5; }), shade(l.paint, 0.8));
  fill(c, rear.box(),
       rear.shape([](double z, double y) { return std::fabs(z) < 1.1 && std::fabs(y - 3.5) < 0.18; }),
       l.chrome);
  // Number plate: black border, light ground, five dark characters.
  fill(c, rear.box(), rear.shape([](double z, double y) {
    return rounded_rect(-PLATE_Z, PLATE_Y0, PLATE_Z, PLATE_Y1, 0.15)(z, y);
  }),
       rgb(0.08, 0.08, 0.08));
  fill(c, rear.box(), rear.shape([](double z, double y) {
    return rect(-PLATE_Z + 0.12, PLATE_Y0 + 0.12, PLATE_Z - 0.12, PLATE_Y1 - 0.12)(z, y);
  }),
       rgb(0.98, 0.86, 0.20));
  for (int i = 0; i < 5; ++i) {
    // Characters read left to right from behind, where z decreases.
    double z0 = 2.05 - 0.9 * i;
    fill(c, rear.box(), rear.shape([z0, i](double z, double y) {
      bool frame = z <= z0 && z >= z0 - 0.6 && y >= 1.35 && y <= 2.25;
      bool hollow = z <= z0 - 0.16 && z >= z0 - 0.44 && y >= 1.5 && y <= 2.1 && (i % 2 == 0 || y > 1.8);
      return frame && !hollow;
    }),
         rgb(0.08, 0.08, 0.08));
  }
  return c;
}

// ---- Door-and-window atlas -------------------------------------------------------------------------

inline Canvas door_image(const Livery& l) {
  Canvas c(ATLAS, ATLAS, rgb(0.5, 0.5, 0.5));
  swatch_fill(c, door::PAINT, swatch_paint(l, l.paint));
  swatch_fill(c, door::INTERIOR, l.interior);
  swatch_fill(c, door::CHROME, l.chrome);
  swatch_fill(c, door::BLACK, rgb(0.07, 0.07, 0.08));
  swatch_fill(c, door::ROOF_PAINT, l.roof);
  swatch_fill(c, door::MIRROR, rgb(0.72, 0.80, 0.90));

  // Door skin: x from the hinge back, y from the door's foot up to the shoulder.
  CellView skin{DOOR_SKIN, HINGE_X, DOOR_END, DOOR_BOTTOM, SHOULDER};
  paint_cell(c, skin, l, l.paint);
  RGBA gap = shade(l.paint, 0.45);
  fill(c, skin.box(), skin.shape([](double x, double y) {
    return x < HINGE_X + 0.12 || x > DOOR_END - 0.12 || y < DOOR_BOTTOM + 0.12;
  }),
       gap);
  fill(c, skin.box(), skin.shape([](double, double y) { return std::fabs(y - 3.9) < 0.05; }),
       shade(l.paint, 0.8));
  if (l.door == Livery::ROUNDEL) {
    fill(c, skin.box(), skin.shape([](double x, double y) { return std::hypot(x + 2.8, y - 1.7) <= 2.2; }),
         rgb(0.07, 0.07, 0.08));
    fill(c, skin.box(), skin.shape([](double x, double y) { return std::hypot(x + 2.8, y - 1.7) <= 1.95; }),
         rgb(0.97, 0.97, 0.95));
    // A "7": top bar and a slanted stem.
    fill(c, skin.box(), skin.shape([](double x, double y) {
      bool bar = x >= -3.75 && x <= -1.85 && y >= 2.75 && y <= 3.1;
      bool stem = polygon({{-2.2, 2.8}, {-1.85, 2.8}, {-2.75, 0.45}, {-3.1, 0.45}})(x, y);
      return bar || stem;
    }),
         rgb(0.07, 0.07, 0.08));
  }
  if (l.door == Livery::PINSTRIPE)
    fill(c, skin.box(),
         skin.shape([](double, double y) { return std::fabs(y - 3.35) < 0.07 || std::fabs(y - 3.6) < 0.07; }),
         l.roof);
  if (l.worn)  // a dent: a dark crease across the lower door
    fill(c, skin.box(),
         skin.shape([](double x, double y) { return std::hypot((x + 1.0) / 2.6, (y - 0.6) / 0.55) <= 1; }),
         [&](double x, double y) {
           double d = std::hypot((skin.a(x) + 1.0) / 2.6, (skin.b(y) - 0.6) / 0.55);
           return RGBA{0.12, 0.10, 0.08, 0.55 * (1 - d)};
         });

  // Glass: clear first, then a light tint (alpha above the cut-out threshold 0.4) and streaks
  // of reflection. A worn car's glass is cracked from an impact and holed through (alpha 0).
  Box g{0, int(0.25 * ATLAS), int(0.5 * ATLAS), int(0.5 * ATLAS)};
  for (int y = g.y0; y < g.y1; ++y)
    for (int x = g.x0; x < g.x1; ++x) c.at(x, y) = {0, 0, 0, 0};
  fill(
      c, g, [](double, double) { return true; }, RGBA{0.55, 0.72, 0.86, 0.5});
  for (double k : {-20.0, 18.0, 40.0})
    fill(
        c, g,
        [k, g](double x, double y) {
          double d = (x - g.x0) - 0.7 * (y - g.y0) - k - 40;
          return d > 0 && d < (k > 20 ? 5 : 10);
        },
        RGBA{0.95, 0.98, 1.0, 0.35});
  if (l.worn) {
    double cx = 84, cy = g.y0 + 38;
    for (int y = g.y0; y < g.y1; ++y)
      for (int x = g.x0; x < g.x1; ++x)
        if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) <= 5.0) c.at(x, y) = {0, 0, 0, 0};
    for (int i = 0; i < 9; ++i) {
      double a = 0.7 * i + 0.3 * lattice(i, 1, l.seed);
      double len = 20 + 40 * lattice(i, 2, l.seed);
      fill(c, g,
           stroke(cx + 5 * std::cos(a), cy + 5 * std::sin(a), cx + len * std::cos(a), cy + len * std::sin(a),
                  1.2),
           RGBA{0.92, 0.94, 0.95, 0.9});
    }
    fill(c, g, ring(cx, cy, 5.0, 7.0), RGBA{0.9, 0.92, 0.94, 0.9});
    fill(c, g, ring(cx, cy, 13.0, 14.2), RGBA{0.9, 0.92, 0.94, 0.75});
  }
  return c;
}

// ---- Wheels --------------------------------------------------------------------------------------

// The wheel face on: pixel (x, y) is wheel point ((x - 128) / 32, (y - 128) / 32) in units.
inline Canvas wheel_image(bool rusty) {
  Canvas c(ATLAS, ATLAS, rgb(0.18, 0.18, 0.19));
  const double cx = 128, cy = 128, u = ATLAS / (2 * WHEEL_W);
  Box all{0, 0, ATLAS, ATLAS};
  RGBA rubber = rusty ? rgb(0.17, 0.16, 0.15) : rgb(0.09, 0.09, 0.10);
  fill(c, all, circle(cx, cy, 4.0 * u), rubber);
  // Tread blocks on the running face, a lettering band on the wall.
  fill(
      c, all,
      [&](double x, double y) {
        double r = std::hypot(x - cx, y - cy) / u;
        double a = std::atan2(y - cy, x - cx);
        return r > 3.45 && r < 3.95 && std::fmod(a + 4 * PI, PI / 18) < PI / 36;
      },
      shade(rubber, 0.55));
  fill(c, all, ring(cx, cy, 2.85 * u, 3.15 * u), shade(rubber, 1.6));
  fill(
      c, all,
      [&](double x, double y) {
        double r = std::hypot(x - cx, y - cy) / u;
        double a = std::atan2(y - cy, x - cx);
        return r > 2.9 && r < 3.1 && std::fmod(a + 4 * PI, PI / 6) < PI / 10;
      },
      shade(rubber, 2.6));
  // Rim, lip, ventilation holes, centre.
  RGBA metal = rusty ? rgb(0.45, 0.26, 0.13) : rgb(0.78, 0.79, 0.81);
  fill(c, all, circle(cx, cy, 2.2 * u), [&](double x, double y) {
    if (!rusty) return metal;
    double n = noise(x, y, 10, 77);
    return mix(metal, rgb(0.70, 0.40, 0.14), n > 0.55 ? 0.8 : 0.2 * n);
  });
  fill(c, all, ring(cx, cy, 1.95 * u, 2.15 * u), shade(metal, 0.6));
  for (int i = 0; i < 8; ++i) {
    double a = PI / 8 + i * PI / 4;
    fill(c, all, circle(cx + 1.5 * u * std::cos(a), cy + 1.5 * u * std::sin(a), 0.22 * u),
         rgb(0.06, 0.06, 0.06));
  }
  fill(c, all, circle(cx, cy, 0.95 * u), shade(metal, 1.12));
  // Corner swatches for the hub cap and the nuts.
  fill_box(c, {0, 0, 24, 24}, rusty ? rgb(0.50, 0.30, 0.15) : rgb(0.90, 0.91, 0.93));
  fill_box(c, {232, 0, 256, 24}, rusty ? rgb(0.25, 0.15, 0.08) : rgb(0.40, 0.40, 0.42));
  return c;
}

// ---- Arrows ----------------------------------------------------------------------------------------

// A button arrow pointing left, on a transparent ground whose colour is black (the arrows are
// drawn without blending, so the ground shows as the window's black). Edge pixels carry their
// coverage in alpha and are darkened by it. `hover` lights it up in warm colours with a glow.
inline Canvas arrow_image(bool hover) {
  const int N = 128;
  Canvas c(N, N, RGBA{0, 0, 0, 0});
  std::vector<std::pair<double, double>> arrow = {{14, 64},  {60, 110}, {60, 82}, {112, 82},
                                                  {112, 46}, {60, 46},  {60, 18}};
  Box all{0, 0, N, N};
  if (hover)
    fill(
        c, all,
        [&](double x, double y) { return outline_distance(arrow, x, y) < 12 && !polygon(arrow)(x, y); },
        [&](double x, double y) {
          double d = outline_distance(arrow, x, y);
          return RGBA{1.0, 0.62, 0.12, 0.85 * (1 - d / 12)};
        });
  RGBA rim = hover ? rgb(1.0, 0.98, 0.88) : rgb(0.90, 0.94, 1.0);
  fill(c, all, polygon(arrow), rim);
  fill(
      c, all, [&](double x, double y) { return polygon(arrow)(x, y) && outline_distance(arrow, x, y) > 5; },
      [&](double, double y) {
        double t = (y - 18) / 92;
        return hover ? mix(rgb(0.96, 0.42, 0.04), rgb(1.0, 0.88, 0.30), t)
                     : mix(rgb(0.14, 0.30, 0.62), rgb(0.52, 0.72, 0.94), t);
      });
  // Ground colour follows coverage: fully clear pixels are black, edges fade into it.
  for (RGBA& p : c.px) p = {p.r * p.a, p.g * p.a, p.b * p.a, p.a};
  return c;
}

}  // namespace showcase_data
