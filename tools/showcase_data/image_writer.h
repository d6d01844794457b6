// A small RGBA canvas (row 0 at the bottom, as textures take it), shapes painted with 4 x 4
// supersampling, a deterministic value noise, and the BMP (24-bit) and TGA (type 2 or the
// run-length type 10, 24 or 32 bits) writers.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "fixtures/image_files.h"

namespace showcase_data {

struct RGBA {
  double r, g, b, a = 1;
};
inline RGBA rgb(double r, double g, double b) { return {r, g, b, 1}; }
inline RGBA mix(RGBA x, RGBA y, double t) {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}
inline RGBA shade(RGBA c, double k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

struct Canvas {
  int w, h;
  std::vector<RGBA> px;
  Canvas(int width, int height, RGBA fill = rgb(0, 0, 0))
      : w(width), h(height), px(size_t(width) * height, fill) {}
  RGBA& at(int x, int y) { return px[size_t(y) * w + x]; }
  const RGBA& at(int x, int y) const { return px[size_t(y) * w + x]; }
};

// Pixel bounds [x0, x1) x [y0, y1), clipped to the canvas.
struct Box {
  int x0, y0, x1, y1;
};

// `inside(x, y)` in pixel units, pixel (i, j) covering [i, i+1) x [j, j+1).
using Shape = std::function<bool(double, double)>;
// The colour of a point, for shaded fills.
using Paint = std::function<RGBA(double, double)>;

// Paints `shape` over the canvas inside `box` with the colour `paint` gives, coverage from a
// 4 x 4 grid of samples per pixel, laid over what is there (straight alpha).
inline void fill(Canvas& c, Box box, const Shape& inside, const Paint& paint) {
  int x0 = std::max(box.x0, 0), y0 = std::max(box.y0, 0), x1 = std::min(box.x1, c.w),
      y1 = std::min(box.y1, c.h);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      int hits = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) hits += inside(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4) ? 1 : 0;
      if (!hits) continue;
      RGBA src = paint(x + 0.5, y + 0.5);
      double a = src.a * hits / 16.0;
      RGBA& dst = c.at(x, y);
      double out_a = a + dst.a * (1 - a);
      if (out_a <= 0) continue;
      auto ch = [&](double s, double d) { return (s * a + d * dst.a * (1 - a)) / out_a; };
      dst = {ch(src.r, dst.r), ch(src.g, dst.g), ch(src.b, dst.b), out_a};
    }
}
inline void fill(Canvas& c, Box box, const Shape& inside, RGBA colour) {
  fill(c, box, inside, [colour](double, double) { return colour; });
}
inline void fill_box(Canvas& c, Box box, RGBA colour) {
  fill(
      c, box, [](double, double) { return true; }, colour);
}

// Shapes.
inline Shape circle(double cx, double cy, double r) {
  return [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}
inline Shape ring(double cx, double cy, double r0, double r1) {
  return [=](double x, double y) {
    double d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
    return d >= r0 * r0 && d <= r1 * r1;
  };
}
inline Shape ellipse(double cx, double cy, double rx, double ry) {
  return [=](double x, double y) {
    return (x - cx) * (x - cx) / (rx * rx) + (y - cy) * (y - cy) / (ry * ry) <= 1;
  };
}
inline Shape rounded_rect(double x0, double y0, double x1, double y1, double r) {
  return [=](double x, double y) {
    double dx = std::max({x0 + r - x, 0.0, x - (x1 - r)}), dy = std::max({y0 + r - y, 0.0, y - (y1 - r)});
    return x >= x0 && x <= x1 && y >= y0 && y <= y1 && dx * dx + dy * dy <= r * r;
  };
}
inline Shape rect(double x0, double y0, double x1, double y1) { return rounded_rect(x0, y0, x1, y1, 0); }
// A segment of width `w` with round ends.
inline Shape stroke(double ax, double ay, double bx, double by, double w) {
  return [=](double x, double y) {
    double vx = bx - ax, vy = by - ay, l2 = vx * vx + vy * vy;
    double t = l2 > 0 ? std::clamp(((x - ax) * vx + (y - ay) * vy) / l2, 0.0, 1.0) : 0;
    double dx = x - (ax + t * vx), dy = y - (ay + t * vy);
    return dx * dx + dy * dy <= w * w / 4;
  };
}
// A convex or concave polygon (even-odd rule).
inline Shape polygon(std::vector<std::pair<double, double>> pts) {
  return [pts](double x, double y) {
    bool in = false;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
      auto [xi, yi] = pts[i];
      auto [xj, yj] = pts[j];
      if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
    }
    return in;
  };
}
// Distance from a point to a polygon's outline, for outlines and glows.
inline double outline_distance(const std::vector<std::pair<double, double>>& pts, double x, double y) {
  double best = 1e30;
  for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
    auto [ax, ay] = pts[j];
    auto [bx, by] = pts[i];
    double vx = bx - ax, vy = by - ay, l2 = vx * vx + vy * vy;
    double t = std::clamp(((x - ax) * vx + (y - ay) * vy) / l2, 0.0, 1.0);
    double dx = x - (ax + t * vx), dy = y - (ay + t * vy);
    best = std::min(best, std::sqrt(dx * dx + dy * dy));
  }
  return best;
}

// Value noise in [0, 1): a fixed integer hash on a lattice of `cell` pixels, smoothly
// interpolated, three octaves. The same numbers on every run and machine.
inline double lattice(int x, int y, uint32_t seed) {
  uint32_t h =
      seed * 0x9E3779B1u ^ static_cast<uint32_t>(x) * 0x85EBCA77u ^ static_cast<uint32_t>(y) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return (h & 0xFFFFFF) / double(0x1000000);
}
inline double value_noise(double x, double y, double cell, uint32_t seed) {
  double fx = x / cell, fy = y / cell;
  int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
  double tx = fx - ix, ty = fy - iy;
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  double a = lattice(ix, iy, seed), b = lattice(ix + 1, iy, seed), c = lattice(ix, iy + 1, seed),
         d = lattice(ix + 1, iy + 1, seed);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}
inline double noise(double x, double y, double cell, uint32_t seed) {
  return (4 * value_noise(x, y, cell, seed) + 2 * value_noise(x, y, cell / 2, seed + 1) +
          value_noise(x, y, cell / 4, seed + 2)) /
         7;
}

// ---- Files -----------------------------------------------------------------------------------

inline uint8_t byte_of(double v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

// 24-bit BMP: file header, 40-byte info header, rows bottom first, B, G, R, padded.
inline std::string bmp_bytes(const Canvas& c) {
  return fixtures::text_of(fixtures::bmp(c.w, c.h, 24, fixtures::bmp_rows(c.w, c.h, 24, [&](fixtures::Bytes& out, int x, int y) {
    const RGBA& p = c.at(x, c.h - 1 - y);
    out.insert(out.end(), {byte_of(p.b), byte_of(p.g), byte_of(p.r)});
  })));
}

// TGA true colour: no identification field, no colour map, origin at the bottom left (rows
// bottom first), pixels B, G, R (, A). `rle` writes type 10 with packets that never cross a row.
inline std::string tga_bytes(const Canvas& c, int bits, bool rle) {
  const size_t bpp = size_t(bits) / 8;
  fixtures::Bytes body, row;
  for (int y = 0; y < c.h; ++y) {
    row.clear();
    for (int x = 0; x < c.w; ++x) {
      const RGBA& p = c.at(x, y);
      row.insert(row.end(), {byte_of(p.b), byte_of(p.g), byte_of(p.r)});
      if (bpp == 4) row.push_back(byte_of(p.a));
    }
    if (rle) fixtures::tga_rle_row(body, row.data(), size_t(c.w), bpp);
    else body.insert(body.end(), row.begin(), row.end());
  }
  // The descriptor gives the alpha bits; the origin is the bottom left.
  return fixtures::text_of(fixtures::tga(rle ? 10 : 2, uint16_t(c.w), uint16_t(c.h), uint8_t(bits), body,
                                         bits == 32 ? 8 : 0));
}

}  // namespace showcase_data
