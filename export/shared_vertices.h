// Indexed triangles: the corners of a batch joined wherever position, normal and texture
// coordinate agree, so that a surface is connected where it is smooth and split where its
// normals or texture coordinates say it has an edge.
#pragma once
#include <cstdint>
#include <vector>

#include <palvento/capture/capture.h>

namespace vorm_export {

// When two corners are one: their values fall on the same point of a grid. Steps: positions
// 2^-18 of the largest coordinate, normals 2^-16, texture coordinates 2^-20; all far below what
// a picture or a texture lookup can show, and above the emitters' rounding noise (normals meant
// as one direction differ by up to 1e-5, a position by a unit in the last place).
constexpr double POSITION_FRACTION = 1.0 / (1 << 18);
constexpr double NORMAL_STEP = 1.0 / (1 << 16);
constexpr double TEXCOORD_STEP = 1.0 / (1 << 20);

// The grid point of a value (its bits when it is too large for the grid or not a number).
int64_t on_grid(double value, double step);

struct indexed_batch {
  std::vector<capture::vertex> vertices;  // each distinct corner once, in order of first use
  std::vector<uint32_t> indices;          // three per triangle
};

// The batch's corners (three per triangle) as shared vertices and indices. A triangle with two
// corners that are the same vertex has no area and is left out. Untextured corners are joined
// whatever their texture coordinates, which are then 0.
indexed_batch share_vertices(const std::vector<capture::vertex>& corners, bool textured = true);

}  // namespace vorm_export
