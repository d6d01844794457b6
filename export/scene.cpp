// Building export scenes: captured meshes, placement nodes and chains of drawer steps.
#include <palvento/export/scene.h>

#include <algorithm>
#include <cmath>

#include <palvento/model/modeltable.h>

namespace vorm_export {

namespace {

// Hamilton product a * b of quaternions stored x, y, z, w; the result is built in locals first, so
// `out` may be `a` or `b`.
void quaternion_multiply(const float a[4], const float b[4], float out[4]) {
  const float x = a[3] * b[0] + a[0] * b[3] + a[1] * b[2] - a[2] * b[1];
  const float y = a[3] * b[1] - a[0] * b[2] + a[1] * b[3] + a[2] * b[0];
  const float z = a[3] * b[2] + a[0] * b[1] - a[1] * b[0] + a[2] * b[3];
  const float w = a[3] * b[3] - a[0] * b[0] - a[1] * b[1] - a[2] * b[2];
  out[0] = x;
  out[1] = y;
  out[2] = z;
  out[3] = w;
}

}  // namespace

// The mesh's index is its position in s.meshes, which nodes use as their mesh number.
int add_model_mesh(scene& s, int NUM, const std::string& name, int image) {
  s.meshes.push_back(mesh{name, capture::merged(capture::capture_model(NUM)), image});
  return static_cast<int>(s.meshes.size()) - 1;
}

int add_placement_node(scene& s, int NUM, const std::string& name, int mesh_index) {
  const VORM_Model::TGLCONRECTION& p = VORM_Model::VORMMDL[NUM].CONRECTION;
  node n;
  n.name = name;
  n.local.translation[0] = p.X;
  n.local.translation[1] = p.Y;
  n.local.translation[2] = p.Z;
  // One factor that is not positive (or not a number) drops all three, as the drawer does.
  if (p.SX > 0 && p.SY > 0 && p.SZ > 0) {
    n.local.scale[0] = p.SX;
    n.local.scale[1] = p.SY;
    n.local.scale[2] = p.SZ;
  }
  n.mesh = mesh_index;
  s.nodes.push_back(n);
  return static_cast<int>(s.nodes.size()) - 1;
}

// Steps of one kind in a row stay in one node: translations add, rotations compose and scales
// multiply. For translate, rotate, translate, the first node takes two steps. The last translate
// needs stage 1 but the stage is 2, so it starts node "name 2".
int add_step_nodes(scene& s, const std::string& name, const std::vector<matrix_step>& steps, int leaf) {
  // Stage of the node being filled: 0 empty, 1 translated, 2 turned, 3 scaled. A step that
  // would come out of translation-rotation-scale order starts a child node.
  std::vector<node> chain(1);
  chain[0].name = name;
  int stage = 0;
  for (const matrix_step& step : steps) {
    node* n = &chain.back();
    const int needs = step.kind == matrix_step::TRANSLATE ? 1 : step.kind == matrix_step::ROTATE ? 2 : 3;
    if (stage > needs) {
      chain.push_back(node{});
      chain.back().name = name + " " + std::to_string(chain.size());
      n = &chain.back();
      stage = 0;
    }
    if (step.kind == matrix_step::TRANSLATE) {
      n->local.translation[0] += step.a;
      n->local.translation[1] += step.b;
      n->local.translation[2] += step.c;
    } else if (step.kind == matrix_step::ROTATE) {
      const double len = std::sqrt(double(step.b) * step.b + double(step.c) * step.c + double(step.d) * step.d);
      if (!(len > 0)) continue;  // no axis: OpenGL leaves the matrix as it is
      // Half the angle in radians, as a quaternion needs. For 90 degrees about (0, 0, 2): len 2,
      // half pi/4, q = (0, 0, sin 45°, cos 45°).
      const double half = step.a * 3.14159265358979323846 / 360.0;
      const float q[4] = {static_cast<float>(step.b / len * std::sin(half)),
                          static_cast<float>(step.c / len * std::sin(half)),
                          static_cast<float>(step.d / len * std::sin(half)), static_cast<float>(std::cos(half))};
      float r[4];
      // The new rotation is multiplied on the right, so it turns vertices before the node's
      // earlier rotations. This matches glRotatef multiplying the current matrix on the right.
      quaternion_multiply(n->local.rotation, q, r);
      for (int k = 0; k < 4; ++k) n->local.rotation[k] = r[k];
    } else {
      n->local.scale[0] *= step.a;
      n->local.scale[1] *= step.b;
      n->local.scale[2] *= step.c;
    }
    stage = needs;
  }
  // The chain's nodes are appended at consecutive indices from `first`, so each links to the next
  // by index. With no steps, the one node holds the identity and only `leaf`.
  const int first = static_cast<int>(s.nodes.size());
  for (size_t i = 0; i < chain.size(); ++i) {
    if (i + 1 < chain.size()) chain[i].children.push_back(first + static_cast<int>(i) + 1);
    else chain[i].children.push_back(leaf);
    s.nodes.push_back(chain[i]);
  }
  return first;
}

// Rotation matrix of the quaternion, which is taken as unit length. Each column is scaled by its
// axis factor and the translation goes in the last column, giving translation * rotation * scale.
void matrix_of(const transform& t, double m[16]) {
  const double x = t.rotation[0], y = t.rotation[1], z = t.rotation[2], w = t.rotation[3];
  const double r[9] = {1 - 2 * (y * y + z * z), 2 * (x * y + z * w),     2 * (x * z - y * w),
                       2 * (x * y - z * w),     1 - 2 * (x * x + z * z), 2 * (y * z + x * w),
                       2 * (x * z + y * w),     2 * (y * z - x * w),     1 - 2 * (x * x + y * y)};
  // Column c of R times scale c.
  for (int c = 0; c < 3; ++c) {
    for (int row = 0; row < 3; ++row) m[c * 4 + row] = r[c * 3 + row] * t.scale[c];
    m[c * 4 + 3] = 0;
  }
  m[12] = t.translation[0];
  m[13] = t.translation[1];
  m[14] = t.translation[2];
  m[15] = 1;
}

// Computes into r before copying, so `out` may be `a` or `b`.
void multiply(const double a[16], const double b[16], double out[16]) {
  double r[16];
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      double sum = 0;
      for (int k = 0; k < 4; ++k) sum += a[k * 4 + row] * b[c * 4 + k];
      r[c * 4 + row] = sum;
    }
  for (int i = 0; i < 16; ++i) out[i] = r[i];
}

}  // namespace vorm_export

namespace vorm_export {

// The bounds start at ±1e300, so the first vertex sets both ends. When false is returned, lo and
// hi keep these starting values.
bool world_bounds(const scene& s, double lo[3], double hi[3]) {
  bool any = false;
  for (int k = 0; k < 3; ++k) {
    lo[k] = 1e300;
    hi[k] = -1e300;
  }
  walk(s, [&](int n, const double* m) {
    if (s.nodes[n].mesh < 0) return;
    for (const capture::batch& b : s.meshes[s.nodes[n].mesh].batches)
      for (const capture::vertex& v : b.vertices) {
        const float* p = v.position;
        for (int r = 0; r < 3; ++r) {
          // Row r of the column-major world matrix applied to (x, y, z, 1).
          const double w = m[r] * p[0] + m[4 + r] * p[1] + m[8 + r] * p[2] + m[12 + r];
          lo[r] = std::min(lo[r], w);
          hi[r] = std::max(hi[r], w);
        }
        any = true;
      }
  });
  return any;
}

}  // namespace vorm_export
