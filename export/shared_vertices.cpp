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

// Grid points by multiplying with the steps' inverses: the same points as on_grid (ties aside),
// rounded by the add-and-subtract of 1.5 * 2^52, which leaves the nearest integer in the sum.
int64_t point(double value, double per_step) {
  const double x = value * per_step;
  if (!(std::fabs(x) < 1e15)) {
    int64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
  }
  constexpr double ROUNDER = 6755399441055744.0;
  return static_cast<int64_t>((x + ROUNDER) - ROUNDER);
}

key key_of(const capture::vertex& c, double per_position_step, bool textured) {
  key k;
  for (int i = 0; i < 3; ++i) k.v[i] = point(c.position[i], per_position_step);
  for (int i = 0; i < 3; ++i) k.v[3 + i] = point(c.normal[i], 1 / NORMAL_STEP);
  for (int i = 0; i < 2; ++i) k.v[6 + i] = textured ? point(c.texcoord[i], 1 / TEXCOORD_STEP) : 0;
  return k;
}

uint64_t hash_of(const key& k) {
  uint64_t h = 0x9E3779B97F4A7C15ull;
  for (int64_t w : k.v) {
    h ^= static_cast<uint64_t>(w);
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 32;
  }
  return h | 1;  // 0 marks an empty slot
}

bool same_key(const key& a, const key& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A slot of the table: the key's hash (0 when empty) and the vertex holding it.
struct slot {
  uint64_t hash;
  uint32_t vertex;
};

}  // namespace

int64_t on_grid(double value, double step) { return point(value, 1 / step); }

indexed_batch share_vertices(const std::vector<capture::vertex>& corners, bool textured) {
  indexed_batch out;
  double largest = 0;
  for (const capture::vertex& c : corners)
    for (float p : c.position)
      if (std::isfinite(p)) largest = std::max(largest, static_cast<double>(std::fabs(p)));
  const double per_position_step = largest > 0 ? 1 / (largest * POSITION_FRACTION) : 1e30;

  // Half the corners are usually new vertices: a table of at least as many slots as corners
  // stays at most about half full, and grows when it would pass three quarters.
  size_t capacity = 16;
  while (capacity < corners.size()) capacity *= 2;
  std::vector<slot> table(capacity, slot{0, 0});
  out.vertices.reserve(corners.size() / 2);
  std::vector<uint32_t> index_of(corners.size());
  auto place = [&](uint64_t h, uint32_t vertex) {
    size_t at = h & (capacity - 1);
    while (table[at].hash) at = (at + 1) & (capacity - 1);
    table[at] = slot{h, vertex};
  };
  for (size_t c = 0; c < corners.size(); ++c) {
    const key k = key_of(corners[c], per_position_step, textured);
    const uint64_t h = hash_of(k);
    size_t at = h & (capacity - 1);
    uint32_t found = UINT32_MAX;
    for (; table[at].hash; at = (at + 1) & (capacity - 1))
      if (table[at].hash == h && same_key(key_of(out.vertices[table[at].vertex], per_position_step, textured), k)) {
        found = table[at].vertex;
        break;
      }
    if (found == UINT32_MAX) {
      found = static_cast<uint32_t>(out.vertices.size());
      out.vertices.push_back(corners[c]);
      table[at] = slot{h, found};
      if (out.vertices.size() * 4 > capacity * 3) {
        capacity *= 2;
        std::vector<slot> old(capacity, slot{0, 0});
        old.swap(table);
        for (const slot& e : old)
          if (e.hash) place(e.hash, e.vertex);
      }
    }
    index_of[c] = found;
  }
  if (!textured)
    for (capture::vertex& v : out.vertices) v.texcoord[0] = v.texcoord[1] = 0;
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
