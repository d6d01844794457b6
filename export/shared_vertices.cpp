// Joining equal corners: an open-addressing table over each corner's key, its values on a fine
// grid (relative to the batch's size for positions), so that values differing by rounding noise
// are one vertex; the vertex keeps the first corner's own values.
#include <palvento/export/shared_vertices.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vorm_export {

namespace {

struct key {
  int64_t v[8];
};

key key_of(const capture::vertex& c, double position_step) {
  key k;
  for (int i = 0; i < 3; ++i) k.v[i] = on_grid(c.position[i], position_step);
  for (int i = 0; i < 3; ++i) k.v[3 + i] = on_grid(c.normal[i], NORMAL_STEP);
  for (int i = 0; i < 2; ++i) k.v[6 + i] = on_grid(c.texcoord[i], TEXCOORD_STEP);
  return k;
}

uint64_t hash_of(const key& k) {
  uint64_t h = 0x9E3779B97F4A7C15ull;
  for (int64_t w : k.v) {
    h ^= static_cast<uint64_t>(w);
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 32;
  }
  return h;
}

}  // namespace

int64_t on_grid(double value, double step) {
  const double q = std::nearbyint(value / step);
  // Values too large for the grid (or not numbers) keep their own bits.
  if (!(std::fabs(q) < 9e18)) {
    int64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
  }
  return static_cast<int64_t>(q) + 0;
}

indexed_batch share_vertices(const std::vector<capture::vertex>& corners) {
  indexed_batch out;
  double largest = 0;
  for (const capture::vertex& c : corners)
    for (float p : c.position)
      if (std::isfinite(p)) largest = std::max(largest, static_cast<double>(std::fabs(p)));
  const double position_step = largest > 0 ? largest * POSITION_FRACTION : 1e-30;

  size_t capacity = 16;
  while (capacity < corners.size() * 2) capacity *= 2;
  std::vector<uint32_t> slots(capacity, UINT32_MAX);  // index into out.vertices, or empty
  std::vector<key> keys;
  keys.reserve(corners.size() / 2);
  out.vertices.reserve(corners.size() / 2);
  std::vector<uint32_t> index_of(corners.size());
  for (size_t c = 0; c < corners.size(); ++c) {
    const key k = key_of(corners[c], position_step);
    size_t at = hash_of(k) & (capacity - 1);
    while (slots[at] != UINT32_MAX && std::memcmp(&keys[slots[at]], &k, sizeof k) != 0) at = (at + 1) & (capacity - 1);
    if (slots[at] == UINT32_MAX) {
      slots[at] = static_cast<uint32_t>(out.vertices.size());
      out.vertices.push_back(corners[c]);
      keys.push_back(k);
    }
    index_of[c] = slots[at];
  }
  out.indices.reserve(corners.size() - corners.size() % 3);
  bool dropped = false;
  for (size_t t = 0; t + 2 < corners.size(); t += 3) {
    const uint32_t a = index_of[t], b = index_of[t + 1], c = index_of[t + 2];
    if (a == b || b == c || a == c) {
      dropped = true;
      continue;
    }
    out.indices.insert(out.indices.end(), {a, b, c});
  }
  if (dropped) {
    // Vertices only the dropped triangles used go too.
    std::vector<uint32_t> kept(out.vertices.size(), UINT32_MAX);
    std::vector<capture::vertex> used;
    for (uint32_t& i : out.indices) {
      if (kept[i] == UINT32_MAX) {
        kept[i] = static_cast<uint32_t>(used.size());
        used.push_back(out.vertices[i]);
      }
      i = kept[i];
    }
    out.vertices = std::move(used);
  }
  return out;
}

}  // namespace vorm_export
