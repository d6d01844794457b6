// OBJ writer: every node's mesh under its world matrix, normals through the matrix's cofactors,
// triangles kept counter-clockwise (reversed under a mirroring matrix), two-sided looks written
// as both sides since OBJ cannot say so. Equal positions, texture coordinates and normals are
// written once and shared; opacity goes to a greyscale map of its own.
#include <palvento/export/obj.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <unordered_map>
#include <vector>

#include <palvento/export/names.h>
#include <palvento/export/shared_vertices.h>

namespace vorm_export {

namespace {

// Lines of one OBJ list (v, vt or vn), each distinct line written once. Lists numbered
// together share their count.
struct numbered_lines {
  std::unordered_map<std::string, long> number_of;  // by the values' grid points
  long* count;

  // The number of the line for values V (N of them) on a grid of `step`; the line is written
  // when no earlier line had the same grid point.
  long add(std::string& out, const double* v, int n, double step, const std::string& line) {
    int64_t key[3];
    for (int k = 0; k < n; ++k) key[k] = on_grid(v[k], step);
    auto [it, added] = number_of.emplace(std::string(reinterpret_cast<const char*>(key), n * sizeof key[0]), *count + 1);
    if (added) {
      ++*count;
      out += line;
    }
    return it->second;
  }
};

std::string line_of(const char* format, double a, double b, double c) {
  char buf[112];
  std::snprintf(buf, sizeof buf, format, a, b, c);
  return buf;
}

// Text of an alpha test for the material file's comment.
const char* comparison(GLenum test) {
  switch (test) {
    case GL_GREATER: return "greater than";
    case GL_GEQUAL: return "at least";
    case GL_LESS: return "less than";
    case GL_LEQUAL: return "at most";
    case GL_EQUAL: return "equal to";
    case GL_NOTEQUAL: return "other than";
    default: return "compared with";
  }
}

// A line of text for OBJ and MTL: UTF-8, with no line break inside.
std::string one_line(const std::string& raw) {
  std::string s = utf8_of(raw);
  for (char& c : s)
    if (c == '\n' || c == '\r') c = ' ';
  return s;
}

// The materials of the scene's batches, in the order the .obj text meets them.
std::vector<material> materials_of(const scene& s) {
  std::vector<material> keys;
  walk(s, [&](int n, const double*) {
    if (s.nodes[n].mesh < 0) return;
    const mesh& me = s.meshes[s.nodes[n].mesh];
    for (const capture::batch& b : me.batches)
      if (b.vertices.size() >= 3) material_index(keys, material_of(b.state, me.image));
  });
  return keys;
}

// The .obj text: per object its new lines, then its faces by material.
std::string obj_text(const scene& s, const std::string& stem, std::vector<material>& keys,
                     const std::vector<std::string>& names, export_stats& stats) {
  std::string obj = "# vorm export\nmtllib " + stem + ".mtl\n";
  long v_count = 0, vt_count = 0, vn_count = 0;
  double lo[3], hi[3], largest = 0;
  if (world_bounds(s, lo, hi))
    for (int k = 0; k < 3; ++k) largest = std::max({largest, std::fabs(lo[k]), std::fabs(hi[k])});
  const double position_step = largest > 0 && std::isfinite(largest) ? largest * POSITION_FRACTION : 1e-30;
  numbered_lines positions{{}, &v_count}, back_positions{{}, &v_count}, texcoords{{}, &vt_count}, normals{{}, &vn_count};
  walk(s, [&](int n, const double* m) {
    const node& no = s.nodes[n];
    if (no.mesh < 0) return;
    const mesh& me = s.meshes[no.mesh];
    // Cofactors of the upper 3 x 3, sign-corrected: the normal matrix up to a positive factor.
    auto a = [m](int r, int c) { return m[c * 4 + r]; };
    double nm[9];
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) {
        const int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
        nm[r * 3 + c] = a(r1, c1) * a(r2, c2) - a(r1, c2) * a(r2, c1);
      }
    const double det = a(0, 0) * nm[0] + a(0, 1) * nm[1] + a(0, 2) * nm[2];
    const bool mirrored = det < 0;
    obj += "o " + one_line(no.name.empty() ? me.name : no.name) + "\n";
    for (const capture::batch& b : me.batches) {
      if (b.vertices.size() < 3) continue;
      const int mat = material_index(keys, material_of(b.state, me.image));
      // Each corner's numbers: position (near side, far side), texture coordinate, normal
      // (near side, far side).
      struct corner {
        long v, back_v, vt, vn, back_vn;
      };
      std::vector<corner> corners(b.vertices.size());
      for (size_t k = 0; k < b.vertices.size(); ++k) {
        const capture::vertex& v = b.vertices[k];
        const float* q = v.position;
        double w[3], nn[3];
        for (int r = 0; r < 3; ++r) {
          w[r] = m[r] * q[0] + m[4 + r] * q[1] + m[8 + r] * q[2] + m[12 + r];
          nn[r] = (mirrored ? -1 : 1) * (nm[r * 3] * v.normal[0] + nm[r * 3 + 1] * v.normal[1] + nm[r * 3 + 2] * v.normal[2]);
        }
        double len = std::sqrt(nn[0] * nn[0] + nn[1] * nn[1] + nn[2] * nn[2]);
        if (!(len > 0)) len = 1;
        corner& c = corners[k];
        const double unit[3] = {nn[0] / len, nn[1] / len, nn[2] / len}, back[3] = {-unit[0], -unit[1], -unit[2]};
        const double st[2] = {v.texcoord[0], v.texcoord[1]};
        const std::string p = line_of("v %.9g %.9g %.9g\n", w[0], w[1], w[2]);
        c.v = positions.add(obj, w, 3, position_step, p);
        c.vt = texcoords.add(obj, st, 2, TEXCOORD_STEP, line_of("vt %.9g %.9g\n", st[0], st[1], 0));
        c.vn = normals.add(obj, unit, 3, NORMAL_STEP, line_of("vn %.7g %.7g %.7g\n", unit[0], unit[1], unit[2]));
        if (b.state.double_sided) {
          // The far side is a sheet of its own: sharing the near side's positions would make
          // each of its faces the same face as its twin, reversed.
          c.back_v = back_positions.add(obj, w, 3, position_step, p);
          c.back_vn = normals.add(obj, back, 3, NORMAL_STEP, line_of("vn %.7g %.7g %.7g\n", back[0], back[1], back[2]));
        }
      }
      std::string f = "usemtl " + one_line(names[mat]) + "\n";
      auto face = [&](const corner& c0, const corner& c1, const corner& c2, bool back) {
        const long v0 = back ? c0.back_v : c0.v, v1 = back ? c1.back_v : c1.v, v2 = back ? c2.back_v : c2.v;
        if (v0 == v1 || v1 == v2 || v0 == v2) return;  // no area
        char buf[200];
        std::snprintf(buf, sizeof buf, "f %ld/%ld/%ld %ld/%ld/%ld %ld/%ld/%ld\n", v0, c0.vt, back ? c0.back_vn : c0.vn, v1,
                      c1.vt, back ? c1.back_vn : c1.vn, v2, c2.vt, back ? c2.back_vn : c2.vn);
        f += buf;
        ++stats.triangles;
      };
      for (size_t t = 0; t + 2 < corners.size(); t += 3) {
        const corner &c0 = corners[t], &c1 = corners[t + 1], &c2 = corners[t + 2];
        if (mirrored) face(c0, c2, c1, false);
        else face(c0, c1, c2, false);
        if (!b.state.double_sided) continue;
        if (mirrored) face(c0, c1, c2, true);
        else face(c0, c2, c1, true);
      }
      obj += f;
    }
  });
  stats.vertices = static_cast<size_t>(v_count);
  return obj;
}

}  // namespace

std::vector<output_file> obj_files(const scene& s, const std::string& path, export_stats* stats) {
  const std::filesystem::path p(path);
  const std::string stem = p.stem().string();
  const std::filesystem::path folder = p.parent_path();
  std::vector<material> keys = materials_of(s);
  const std::vector<std::string> labels = image_labels(s);
  const std::vector<std::string> names = material_names(keys, labels);
  export_stats counted;
  const std::string obj = obj_text(s, stem, keys, names, counted);
  if (stats) *stats = counted;

  std::vector<output_file> files;
  std::vector<bool> opacity_needed(s.images.size(), false);
  std::string mtl = "# vorm export\n";
  for (size_t k = 0; k < keys.size(); ++k) {
    const material& m = keys[k];
    mtl += "\nnewmtl " + one_line(names[k]) + "\nKa 1 1 1\nKd 1 1 1\nKs 0 0 0\nillum 1\n";
    if (m.image < 0) continue;
    mtl += "map_Kd " + stem + "_" + labels[m.image] + ".png\n";
    if (m.mode == material::OPAQUE) continue;
    if (!s.images[m.image].has_alpha) {
      mtl += "# its image has no opacity of its own: drawn opaque\n";
      continue;
    }
    // The opacity as a greyscale map: MTL readers take a scalar map's luminance, some only
    // one channel of it, so the colour image cannot serve.
    mtl += "map_d " + stem + "_" + labels[m.image] + "_opacity.png\n";
    if (m.mode == material::MASK) {
      char buf[160];
      std::snprintf(buf, sizeof buf, "# cut-out: a texel is drawn where its opacity is %s %g (of 1), and left out elsewhere\n",
                    comparison(m.test), m.cutoff);
      mtl += buf;
    } else {
      mtl += "# blended: the opacity map weighs it against what lies behind\n";
    }
    opacity_needed[m.image] = true;
  }
  for (size_t i = 0; i < s.images.size(); ++i) {
    const std::string png = stem + "_" + labels[i] + ".png";
    files.push_back({(folder / png).string(), encode_png(s.images[i]), "'" + path + "' (its image " + png + ")"});
    if (!opacity_needed[i]) continue;
    const std::string opacity = stem + "_" + labels[i] + "_opacity.png";
    files.push_back({(folder / opacity).string(), encode_png_opacity(s.images[i]),
                     "'" + path + "' (its opacity map " + opacity + ")"});
  }
  files.push_back({(folder / (stem + ".mtl")).string(), std::vector<uint8_t>(mtl.begin(), mtl.end()),
                   "'" + path + "' (its materials " + stem + ".mtl)"});
  files.push_back({path, std::vector<uint8_t>(obj.begin(), obj.end()), ""});
  return files;
}

}  // namespace vorm_export
