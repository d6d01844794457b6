// What an export writes: captured meshes, their images, and nodes with transforms, built for one
// model slot (its placement as the root node) or for a set of placed pieces (the showcase's cars).
#pragma once
#include <string>
#include <vector>

#include <palvento/capture/capture.h>
#include <palvento/export/images.h>

namespace vorm_export {

// A node's own transform, applied translation, then rotation, then scale (each optional), as
// scene formats store it.
struct transform {
  float translation[3] = {0, 0, 0};
  float rotation[4] = {0, 0, 0, 1};  // unit quaternion x, y, z, w
  float scale[3] = {1, 1, 1};
};

struct mesh {
  std::string name;
  std::vector<capture::batch> batches;  // one per look
  int image = -1;                       // index into scene::images, -1 untextured
};

struct node {
  std::string name;
  transform local;
  int mesh = -1;
  std::vector<int> children;
};

struct scene {
  std::vector<rgba_image> images;
  std::vector<std::string> image_names;  // base names for the files written beside a .gltf/.obj
  std::vector<mesh> meshes;
  std::vector<node> nodes;
  std::vector<int> roots;
};

// What a written file holds: triangles, and vertices as shared between them.
struct export_stats {
  size_t triangles = 0;
  size_t vertices = 0;
};

// One step of a drawer's matrix calls: glTranslatef, glRotatef (degrees about an axis, which
// OpenGL normalises) or glScalef.
struct matrix_step {
  enum kind_t { TRANSLATE, ROTATE, SCALE } kind;
  float a, b, c, d;  // translate/scale: x, y, z; rotate: angle, axis x, y, z
};

// Captures slot NUM and adds its mesh (with `image`, -1 for none) to the scene.
int add_model_mesh(scene& s, int NUM, const std::string& name, int image);

// Adds the node of slot NUM's placement as the drawer applies it (translation, then the scale
// when all three factors are positive, unit scale otherwise), holding mesh `mesh_index`.
int add_placement_node(scene& s, int NUM, const std::string& name, int mesh_index);

// Adds a chain of nodes for the steps, in call order, each node holding as many steps as fit
// in translation-rotation-scale order; `leaf` becomes the last node's child. Returns the first.
int add_step_nodes(scene& s, const std::string& name, const std::vector<matrix_step>& steps, int leaf);

// Column-major 4 x 4 matrix of a node's transform, and the product a * b.
void matrix_of(const transform& t, double m[16]);
void multiply(const double a[16], const double b[16], double out[16]);

}  // namespace vorm_export

namespace vorm_export {

// Calls visit(node index, world matrix) for every node under the roots, parents first.
template <class VISIT>
void walk(const scene& s, VISIT visit) {
  struct item {
    int node;
    double world[16];
  };
  std::vector<item> todo;
  for (int r : s.roots) {
    item it{r, {}};
    matrix_of(s.nodes[r].local, it.world);
    todo.push_back(it);
  }
  while (!todo.empty()) {
    const item it = todo.back();
    todo.pop_back();
    visit(it.node, it.world);
    for (int c : s.nodes[it.node].children) {
      item child{c, {}};
      double local[16];
      matrix_of(s.nodes[c].local, local);
      multiply(it.world, local, child.world);
      todo.push_back(child);
    }
  }
}

// The world-space box around every vertex of the scene; false when the scene has none.
bool world_bounds(const scene& s, double lo[3], double hi[3]);

}  // namespace vorm_export
