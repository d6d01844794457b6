// Box, sphere, cap and torus emitters. Angles come from pi in extended precision and every
// named angle, direction and position is held as a 32-bit float, as the stored geometry was.
#include <palvento/render/solids.h>

#include <palvento/render/gl_seam.h>

#include <cmath>

#include <palvento/render/normals.h>
#include <palvento/core/checked.h>

namespace Palvento {

namespace {

constexpr long double PI_EXT = 3.141592653589793238462643383279502884L;

// One box corner: which of the two given values each coordinate takes (0 = first,
// 1 = second) and whether its texture s and t are 0 or TSIZE.
struct BoxCorner {
  int x, y, z, s, t;
};

// Faces +Z, -Z, +Y, -Y, +X, -X (for increasing corners), corners in emitted order.
constexpr BoxCorner BOX_FACES[6][4] = {
    {{0, 0, 1, 0, 0}, {1, 0, 1, 1, 0}, {1, 1, 1, 1, 1}, {0, 1, 1, 0, 1}},
    {{0, 0, 0, 1, 0}, {0, 1, 0, 1, 1}, {1, 1, 0, 0, 1}, {1, 0, 0, 0, 0}},
    {{0, 1, 0, 0, 1}, {0, 1, 1, 0, 0}, {1, 1, 1, 1, 0}, {1, 1, 0, 1, 1}},
    {{0, 0, 0, 1, 1}, {1, 0, 0, 0, 1}, {1, 0, 1, 0, 0}, {0, 0, 1, 1, 0}},
    {{1, 0, 0, 1, 0}, {1, 1, 0, 1, 1}, {1, 1, 1, 0, 1}, {1, 0, 1, 0, 0}},
    {{0, 0, 0, 0, 0}, {0, 0, 1, 1, 0}, {0, 1, 1, 1, 1}, {0, 1, 0, 0, 1}},
};

// The sphere's latitude angle theta (from -pi/2 at the top pole) and longitude phi.
SINGLE band_angle(long long j, LONGINT n) {
  return static_cast<SINGLE>(2 * PI_EXT * j / n - PI_EXT / 2);
}

// One vertex of a sphere strip: unit direction as normal, radius times it as position.
void sphere_vertex(SINGLE r, SINGLE theta, SINGLE phi, SINGLE s, SINGLE t) {
  const long double ct = std::cos(static_cast<long double>(theta));
  const long double st = std::sin(static_cast<long double>(theta));
  const long double cp = std::cos(static_cast<long double>(phi));
  const long double sp = std::sin(static_cast<long double>(phi));
  const SINGLE nx = static_cast<SINGLE>(-ct * cp);
  const SINGLE ny = static_cast<SINGLE>(-st);
  const SINGLE nz = static_cast<SINGLE>(-ct * sp);
  gl->Normal3f(nx, ny, nz);
  gl->TexCoord2f(s, t);
  gl->Vertex3f(r * nx, r * ny, r * nz);  // |n| <= 1: within R
}

// What CALOTTA's loops run: the single centre point, or `bands` strips (none when 0) of
// `steps` vertex pairs each (none when 0 or less).
struct CapLoops {
  bool point;
  long long bands;
  long long steps;
};

CapLoops cap_loops(SINGLE R, LONGINT N, LONGINT ND1, LONGINT ND2, LONGINT NDS, LONGINT NDI) {
  if (R < 0) R = -R;
  if (N < 0) N = checked_sub<LONGINT>(0, N);
  if (N < 4 || R == 0 || std::isnan(R)) return {true, 0, 0};
  // A zero divisor leaves the sweep or the band count undefined: no bands at all.
  if (ND1 == 0 || ND2 == 0) return {false, 0, 0};
  const LONGINT last_band = checked_sub<LONGINT>(checked_sub<LONGINT>(N / ND2, 1), NDI);
  // Bands NDS .. last_band, steps 0 .. N div ND1 (in 64 bits: the 32-bit ends cannot overflow).
  const long long bands = static_cast<long long>(last_band) - NDS + 1;
  return {false, bands > 0 ? bands : 0, static_cast<long long>(N / ND1) + 1};
}

}  // namespace

long long calotta_vertex_count(SINGLE R, LONGINT N, LONGINT ND1, LONGINT ND2, LONGINT NDS,
                               LONGINT NDI) {
  const CapLoops loops = cap_loops(R, N, ND1, ND2, NDS, NDI);
  if (loops.point) return 1;
  if (loops.bands == 0) return 0;
  // A band with no step is an empty strip; it still takes room in a list, so it counts one.
  if (loops.steps <= 0) return loops.bands;
  return saturating_mul(loops.bands, saturating_mul(loops.steps, 2));
}

long long toroide_vertex_count(LONGINT SIDES, LONGINT RINGS) {
  if (RINGS <= 0) return 0;
  if (SIDES <= 0) return RINGS;  // empty strips, one each
  return saturating_mul(RINGS, saturating_mul(static_cast<long long>(SIDES) + 1, 2));
}

void CUBO(SINGLE X1, SINGLE Y1, SINGLE Z1, SINGLE X2, SINGLE Y2, SINGLE Z2, SINGLE TSIZE) {
  const SINGLE xs[2] = {X1, X2}, ys[2] = {Y1, Y2}, zs[2] = {Z1, Z2}, ts[2] = {0.0f, TSIZE};
  gl->Begin(GL_QUADS);
  for (const auto& face : BOX_FACES) {
    const BoxCorner &a = face[0], &b = face[1], &c = face[2], &d = face[3];
    FINDNORMAL(xs[a.x], ys[a.y], zs[a.z], xs[b.x], ys[b.y], zs[b.z], xs[c.x], ys[c.y], zs[c.z]);
    emit_fnormal();
    LINEFREE(ts[a.s], ts[a.t], ts[b.s], ts[b.t], xs[a.x], ys[a.y], zs[a.z], xs[b.x], ys[b.y],
             zs[b.z], true);
    LINEFREE(ts[c.s], ts[c.t], ts[d.s], ts[d.t], xs[c.x], ys[c.y], zs[c.z], xs[d.x], ys[d.y],
             zs[d.z], true);
  }
  gl->End();
}

void SFERA(SINGLE SX, SINGLE SY, SINGLE SZ, SINGLE R, LONGINT N) {
  CALOTTA(SX, SY, SZ, R, N, 1, 2, 0, 0);
}

void CALOTTA(SINGLE SX, SINGLE SY, SINGLE SZ, SINGLE R, LONGINT N, LONGINT ND1, LONGINT ND2,
             LONGINT NDS, LONGINT NDI) {
  gl->PushMatrix();
  gl->Translatef(SX, SY, SZ);
  const CapLoops loops = cap_loops(R, N, ND1, ND2, NDS, NDI);
  if (R < 0) R = -R;
  if (N < 0) N = -N;  // cap_loops has stopped on the one N whose sign cannot be taken
  if (loops.point) {
    gl->Begin(GL_POINTS);
    gl->Vertex3f(0, 0, 0);
    gl->End();
  } else {
    for (long long j = NDS; j < NDS + loops.bands; ++j) {
      const SINGLE theta1 = band_angle(j, N);
      const SINGLE theta2 = band_angle(j + 1, N);
      const SINGLE t1 = static_cast<SINGLE>(2.0L * j / N);
      const SINGLE t2 = static_cast<SINGLE>(2.0L * (j + 1) / N);
      gl->Begin(GL_QUAD_STRIP);
      for (long long i = 0; i < loops.steps; ++i) {
        const SINGLE phi = static_cast<SINGLE>(2 * PI_EXT * i / N);
        const SINGLE s = static_cast<SINGLE>(1.0L - static_cast<long double>(i) / N);
        sphere_vertex(R, theta2, phi, s, t2);
        sphere_vertex(R, theta1, phi, s, t1);
      }
      gl->End();
    }
  }
  gl->PopMatrix();
}

void TOROIDE(SINGLE X, SINGLE Y, SINGLE Z, SINGLE TUBER, SINGLE R, LONGINT SIDES,
             LONGINT RINGS) {
  gl->PushMatrix();
  gl->Translatef(X, Y, Z);
  // A zero count has no delta; its loop below runs no times, so the delta is never used.
  const SINGLE side_delta = SIDES != 0 ? static_cast<SINGLE>(2 * PI_EXT / SIDES) : 0.0f;
  const SINGLE ring_delta = RINGS != 0 ? static_cast<SINGLE>(2 * PI_EXT / RINGS) : 0.0f;
  SINGLE theta = 0.0f, cos_theta = 1.0f, sin_theta = 0.0f;
  for (long long ring = 1; ring <= RINGS; ++ring) {
    const SINGLE theta1 = theta + ring_delta;
    const SINGLE cos_theta1 = static_cast<SINGLE>(std::cos(static_cast<long double>(theta1)));
    const SINGLE sin_theta1 = static_cast<SINGLE>(std::sin(static_cast<long double>(theta1)));
    gl->Begin(GL_QUAD_STRIP);
    SINGLE phi = 0.0f;
    // SIDES <= 0 leaves the strip empty (a zero count would otherwise sweep by an infinite delta).
    const long long steps = SIDES > 0 ? static_cast<long long>(SIDES) + 1 : 0;
    for (long long k = 0; k < steps; ++k) {
      phi = phi + side_delta;
      const long double cos_phi = std::cos(static_cast<long double>(phi));
      const long double sin_phi = std::sin(static_cast<long double>(phi));
      const SINGLE dist = checked_single(R + TUBER * cos_phi);
      const SINGLE pairs[2][2] = {{cos_theta1, sin_theta1}, {cos_theta, sin_theta}};
      for (const auto& cs : pairs) {
        const SINGLE c = cs[0], s = cs[1];
        gl->TexCoord2f(c * dist, -s * dist);
        gl->Normal3f(static_cast<SINGLE>(c * cos_phi), static_cast<SINGLE>(-s * cos_phi),
                     static_cast<SINGLE>(sin_phi));
        gl->Vertex3f(c * dist, -s * dist, checked_single(TUBER * sin_phi));
      }
    }
    gl->End();
    theta = theta1;
    cos_theta = cos_theta1;
    sin_theta = sin_theta1;
  }
  gl->PopMatrix();
}

}  // namespace Palvento
