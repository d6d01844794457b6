// A digest of a captured model: every batch's look and the exact bits of its vertices, kind by
// kind, so that two captures compare equal only when every triangle is the same to the bit.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include <palvento/capture/capture.h>

namespace test_support {

// FNV-1a over 64 bits.
struct digest {
  std::uint64_t h = 14695981039346656037ull;
  void add(const void* bytes, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  }
  template <class T>
  void add_value(T v) {
    add(&v, sizeof v);
  }
};

// "TRIANGLES HEX": the triangle count and the digest of the whole mesh.
inline std::string mesh_digest(const capture::model_mesh& mesh) {
  digest d;
  for (const auto& kind : mesh.kinds) {
    d.add_value<std::uint64_t>(kind.size());
    for (const capture::batch& b : kind) {
      const capture::look& l = b.state;
      d.add_value<std::uint32_t>((l.blend ? 1u : 0u) | (l.alpha_test ? 2u : 0u) | (l.double_sided ? 4u : 0u) |
                                 (l.textured ? 8u : 0u));
      d.add_value<std::uint32_t>(l.blend_src);
      d.add_value<std::uint32_t>(l.blend_dst);
      d.add_value<std::uint32_t>(l.alpha_func);
      d.add_value(l.alpha_ref);
      d.add_value<std::uint64_t>(b.vertices.size());
      for (const capture::vertex& v : b.vertices) {
        d.add(v.position, sizeof v.position);
        d.add(v.normal, sizeof v.normal);
        d.add(v.texcoord, sizeof v.texcoord);
      }
    }
  }
  char out[48];
  std::snprintf(out, sizeof out, "%zu %016llx", capture::triangle_count(mesh),
                static_cast<unsigned long long>(d.h));
  return out;
}

}  // namespace test_support
