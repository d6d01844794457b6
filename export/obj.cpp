// OBJ writer: every node's mesh under its world matrix, normals through the matrix's cofactors,
// triangles kept counter-clockwise (reversed under a mirroring matrix), two-sided looks written
// as both sides since OBJ cannot say so.
#include <palvento/export/obj.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace vorm_export {

namespace {

struct material_key {
  capture::look look;
  int image;
  bool operator==(const material_key&) const = default;
};

void append(std::string& out, const char* format, double a, double b, double c) {
  char buf[96];
  std::snprintf(buf, sizeof buf, format, a, b, c);
  out += buf;
}

}  // namespace

std::vector<output_file> obj_files(const scene& s, const std::string& path) {
  const std::filesystem::path p(path);
  const std::string stem = p.stem().string();
  const std::filesystem::path folder = p.parent_path();
  std::vector<material_key> keys;
  std::string obj = "# vorm export\nmtllib " + stem + ".mtl\n";
  long next_vertex = 1, next_normal = 1;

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
    obj += "o ";
    obj += no.name.empty() ? me.name : no.name;
    obj += "\n";
    for (const capture::batch& b : me.batches) {
      if (b.vertices.empty()) continue;
      const material_key key{b.state, b.state.textured ? me.image : -1};
      size_t mat = 0;
      while (mat < keys.size() && !(keys[mat] == key)) ++mat;
      if (mat == keys.size()) keys.push_back(key);
      obj += "usemtl m" + std::to_string(mat) + "\n";
      std::vector<double> normals;
      normals.reserve(b.vertices.size() * 3);
      for (const capture::vertex& v : b.vertices) {
        const float* q = v.position;
        double w[3], nn[3];
        for (int r = 0; r < 3; ++r) {
          w[r] = m[r] * q[0] + m[4 + r] * q[1] + m[8 + r] * q[2] + m[12 + r];
          nn[r] = (mirrored ? -1 : 1) * (nm[r * 3] * v.normal[0] + nm[r * 3 + 1] * v.normal[1] + nm[r * 3 + 2] * v.normal[2]);
        }
        double len = std::sqrt(nn[0] * nn[0] + nn[1] * nn[1] + nn[2] * nn[2]);
        if (!(len > 0)) len = 1;
        for (int r = 0; r < 3; ++r) normals.push_back(nn[r] / len);
        append(obj, "v %.9g %.9g %.9g\n", w[0], w[1], w[2]);
        append(obj, "vn %.7g %.7g %.7g\n", nn[0] / len, nn[1] / len, nn[2] / len);
        char buf[64];
        std::snprintf(buf, sizeof buf, "vt %.9g %.9g\n", v.texcoord[0], v.texcoord[1]);
        obj += buf;
      }
      const long first = next_vertex, first_normal = next_normal;
      const long count = static_cast<long>(b.vertices.size());
      next_vertex += count;
      next_normal += count;
      // v/vt share their numbering; vn has its own, longer by the far sides' normals.
      auto face = [&](long v0, long v1, long v2, long normal_base) {
        char buf[160];
        const long n0 = normal_base + (v0 - first), n1 = normal_base + (v1 - first), n2 = normal_base + (v2 - first);
        std::snprintf(buf, sizeof buf, "f %ld/%ld/%ld %ld/%ld/%ld %ld/%ld/%ld\n", v0, v0, n0, v1, v1, n1, v2, v2, n2);
        obj += buf;
      };
      for (long t = 0; t + 2 < count; t += 3) {
        const long i0 = first + t;
        if (mirrored) face(i0, i0 + 2, i0 + 1, first_normal);
        else face(i0, i0 + 1, i0 + 2, first_normal);
      }
      if (!b.state.double_sided) continue;
      // The far side: the same corners in the other order, its normals the near side's negated.
      const long back_normal = next_normal;
      for (long k = 0; k < count; ++k)
        append(obj, "vn %.7g %.7g %.7g\n", -normals[k * 3], -normals[k * 3 + 1], -normals[k * 3 + 2]);
      next_normal += count;
      for (long t = 0; t + 2 < count; t += 3) {
        const long i0 = first + t;
        if (mirrored) face(i0, i0 + 1, i0 + 2, back_normal);
        else face(i0, i0 + 2, i0 + 1, back_normal);
      }
    }
  });

  std::string mtl = "# vorm export\n";
  for (size_t k = 0; k < keys.size(); ++k) {
    mtl += "newmtl m" + std::to_string(k) + "\nKa 1 1 1\nKd 1 1 1\nKs 0 0 0\nillum 1\n";
    const int image = keys[k].image;
    if (image >= 0) {
      const std::string png = stem + "_" + std::to_string(image) + ".png";
      mtl += "map_Kd " + png + "\n";
      if (keys[k].look.blend || keys[k].look.alpha_test) mtl += "map_d " + png + "\n";
    }
    mtl += "\n";
  }
  std::vector<output_file> files;
  for (size_t i = 0; i < s.images.size(); ++i) {
    const std::string png = stem + "_" + std::to_string(i) + ".png";
    files.push_back({(folder / png).string(), encode_png(s.images[i]), "'" + path + "' (its image " + png + ")"});
  }
  files.push_back({(folder / (stem + ".mtl")).string(), std::vector<uint8_t>(mtl.begin(), mtl.end()),
                   "'" + path + "' (its materials " + stem + ".mtl)"});
  files.push_back({path, std::vector<uint8_t>(obj.begin(), obj.end()), ""});
  return files;
}

}  // namespace vorm_export
