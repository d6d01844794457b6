// glTF 2.0 writer: per primitive one interleaved buffer view of shared vertices (position, normal,
// texture coordinate) and one of indices; one material per distinct look and image, named after
// them; nodes with translation, rotation and scale.
#include <palvento/export/gltf.h>

#include <palvento/export/names.h>
#include <palvento/export/shared_vertices.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace vorm_export {

namespace {

// Each shared vertex takes 8 floats of 4 bytes: position at byte 0, normal at 12, texture
// coordinate at 24, matching the accessor offsets written below.
constexpr int STRIDE = 32;             // 3 + 3 + 2 floats
// Untextured batches copy only the first 6 floats of each record, so the view's byteStride and the
// buffer's growth both follow the chosen stride.
constexpr int UNTEXTURED_STRIDE = 24;  // 3 + 3 floats: no texture, no texture coordinate

// JSON text of one number; never NaN or infinite (JSON has neither).
void number(std::string& out, double v) {
  char buf[32];
  // %.9g gives enough digits for a float to read back to the same value; a NaN or infinity is
  // written as 0.
  std::snprintf(buf, sizeof buf, "%.9g", std::isfinite(v) ? v : 0.0);
  out += buf;
}

// A JSON string of 8-bit text (UTF-8 as it is, Windows-1252 converted).
void text(std::string& out, const std::string& raw) {
  out += '"';
  for (unsigned char c : utf8_of(raw)) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  out += '"';
}

// A file name as a relative URI: every byte outside the unreserved set percent-encoded.
std::string uri_of(const std::string& name) {
  std::string out;
  for (unsigned char c : name) {
    // A file name such as "my car.png" becomes "my%20car.png", which a reader decodes back to the
    // name the file is written under.
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    }
  }
  return out;
}

void floats(std::string& out, const float* v, int n) {
  out += '[';
  for (int i = 0; i < n; ++i) {
    if (i) out += ',';
    number(out, v[i]);
  }
  out += ']';
}

// glTF wants each buffer view and the buffer's length on a 4-byte boundary; this pads with zeros
// up to the next multiple of 4.
void pad(std::vector<uint8_t>& bin, uint8_t with = 0) {
  while (bin.size() % 4) bin.push_back(with);
}

// The JSON document and the one binary buffer it describes. With `embed` the images go into
// the buffer; otherwise they are named by uri.
struct document {
  std::string json;
  std::vector<uint8_t> bin;
};

// Builds every section as its own string while filling one binary buffer, then joins them;
// image_uris and bin_uri are read only when embed is false.
document build(const scene& s, bool embed, const std::vector<std::string>& image_uris, const std::string& bin_uri,
               export_stats* stats) {
  document d;
  std::string views, accessors, meshes, materials;
  int view_count = 0, accessor_count = 0;
  std::vector<material> keys;
  // Maps each scene mesh to its glTF mesh number, or -1 when the mesh yields no primitive and is
  // left out.
  std::vector<int> mesh_index(s.meshes.size(), -1);
  int mesh_count = 0;
  export_stats counted;

  for (size_t m = 0; m < s.meshes.size(); ++m) {
    const mesh& me = s.meshes[m];
    std::string prims;
    for (const capture::batch& b : me.batches) {
      const material look = material_of(b.state, me.image);
      const bool textured = look.image >= 0;
      const int stride = textured ? STRIDE : UNTEXTURED_STRIDE;
      // Texture coordinates mean nothing without a texture: they neither split vertices nor go
      // into the file.
      const indexed_batch shared = share_vertices(b.vertices, textured);
      // A batch with no triangles adds nothing: no view, accessor or material.
      if (shared.indices.empty()) continue;
      // material_index finds or appends the look in keys, so equal looks share one material.
      const int mat = material_index(keys, look);
      counted.vertices += shared.vertices.size();
      counted.triangles += shared.indices.size() / 3;
      // Interleaved vertices; t turned to the image formats' v (0 at the top row).
      const size_t offset = d.bin.size();
      // The position accessor must carry min and max, collected while the vertices are copied.
      float lo[3] = {INFINITY, INFINITY, INFINITY}, hi[3] = {-INFINITY, -INFINITY, -INFINITY};
      d.bin.resize(offset + shared.vertices.size() * stride);
      uint8_t* dst = d.bin.data() + offset;
      for (const capture::vertex& v : shared.vertices) {
        const float rec[8] = {v.position[0], v.position[1], v.position[2], v.normal[0], v.normal[1], v.normal[2],
                              v.texcoord[0], 1.0f - v.texcoord[1]};
        // Copies stride bytes of the 8-float record, so an untextured vertex drops its texture
        // coordinate.
        std::memcpy(dst, rec, stride);
        dst += stride;
        for (int k = 0; k < 3; ++k) {
          lo[k] = std::fmin(lo[k], v.position[k]);
          hi[k] = std::fmax(hi[k], v.position[k]);
        }
      }
      // Views are joined with commas across all batches; the index view always follows a vertex
      // view, so it always starts with one.
      if (view_count) views += ',';
      views += "{\"buffer\":0,\"byteOffset\":" + std::to_string(offset) +
               ",\"byteLength\":" + std::to_string(shared.vertices.size() * stride) +
               ",\"byteStride\":" + std::to_string(stride) + ",\"target\":34962}";
      // view_count is the number of views written so far, so the next view gets that number.
      const int view = view_count++;
      const std::string count = std::to_string(shared.vertices.size());
      if (accessor_count) accessors += ',';
      accessors += "{\"bufferView\":" + std::to_string(view) + ",\"byteOffset\":0,\"componentType\":5126,\"count\":" +
                   count + ",\"type\":\"VEC3\",\"min\":";
      floats(accessors, lo, 3);
      accessors += ",\"max\":";
      floats(accessors, hi, 3);
      accessors += "},{\"bufferView\":" + std::to_string(view) +
                   ",\"byteOffset\":12,\"componentType\":5126,\"count\":" + count + ",\"type\":\"VEC3\"}";
      if (textured)
        accessors += ",{\"bufferView\":" + std::to_string(view) +
                     ",\"byteOffset\":24,\"componentType\":5126,\"count\":" + count + ",\"type\":\"VEC2\"}";
      // Indices: 16 bits while every index fits below the 16-bit restart value, 32 otherwise.
      const bool narrow = shared.vertices.size() <= 0xFFFF;
      const size_t index_offset = d.bin.size();
      if (narrow) {
        d.bin.resize(index_offset + shared.indices.size() * 2);
        uint8_t* at = d.bin.data() + index_offset;
        for (uint32_t i : shared.indices) {
          const uint16_t v16 = static_cast<uint16_t>(i);
          std::memcpy(at, &v16, 2);
          at += 2;
        }
      } else {
        d.bin.resize(index_offset + shared.indices.size() * 4);
        std::memcpy(d.bin.data() + index_offset, shared.indices.data(), shared.indices.size() * 4);
      }
      // The index view's length is taken before padding, so it counts only index bytes; the
      // padding that follows puts the next vertex data on a 4-byte boundary.
      views += ",{\"buffer\":0,\"byteOffset\":" + std::to_string(index_offset) +
               ",\"byteLength\":" + std::to_string(d.bin.size() - index_offset) + ",\"target\":34963}";
      pad(d.bin);
      // view_count++ here gives the index view's number, one past the vertex view.
      accessors += ",{\"bufferView\":" + std::to_string(view_count++) + ",\"byteOffset\":0,\"componentType\":" +
                   (narrow ? "5123" : "5125") + ",\"count\":" + std::to_string(shared.indices.size()) +
                   ",\"type\":\"SCALAR\"}";
      // Accessors of a primitive are numbered in order: position, normal, texture coordinate when
      // textured, then indices. A textured batch first takes 0 to 3 with indices at 3, and an
      // untextured one after it takes 4 to 6 with indices at 6.
      const int first = accessor_count;
      accessor_count += textured ? 4 : 3;
      if (!prims.empty()) prims += ',';
      prims += "{\"attributes\":{\"POSITION\":" + std::to_string(first) + ",\"NORMAL\":" + std::to_string(first + 1);
      if (textured) prims += ",\"TEXCOORD_0\":" + std::to_string(first + 2);
      prims += "},\"indices\":" + std::to_string(accessor_count - 1) + ",\"material\":" + std::to_string(mat) +
               ",\"mode\":4}";
    }
    // A scene mesh whose batches were all empty stays at -1 in mesh_index, and any node pointing
    // at it gets no mesh.
    if (prims.empty()) continue;  // a mesh needs a primitive: an empty model gets no mesh
    if (mesh_count) meshes += ',';
    meshes += "{\"name\":";
    text(meshes, me.name);
    meshes += ",\"primitives\":[" + prims + "]}";
    mesh_index[m] = mesh_count++;
  }
  if (stats) *stats = counted;

  // Images: embedded PNG buffer views, or files named by uri.
  std::string images;
  for (size_t i = 0; i < s.images.size(); ++i) {
    if (i) images += ',';
    images += "{\"name\":";
    text(images, file_part(s.image_names[i]));
    images += ",";
    // Embedded images are PNG-encoded into the same buffer, each starting on a 4-byte boundary,
    // with a view that has no target; otherwise only the uri is written and gltf_files writes the
    // PNG.
    if (embed) {
      const std::vector<uint8_t> png = encode_png(s.images[i]);
      pad(d.bin);
      const size_t offset = d.bin.size();
      d.bin.insert(d.bin.end(), png.begin(), png.end());
      if (view_count) views += ',';
      views += "{\"buffer\":0,\"byteOffset\":" + std::to_string(offset) + ",\"byteLength\":" + std::to_string(png.size()) + "}";
      images += "\"bufferView\":" + std::to_string(view_count++) + ",\"mimeType\":\"image/png\"}";
    } else {
      images += "\"uri\":";
      text(images, uri_of(image_uris[i]));
      images += "}";
    }
  }
  // Pads the buffer's end so its byteLength is a multiple of 4, which also suits the .glb binary
  // chunk.
  pad(d.bin);

  const std::vector<std::string> names = material_names(keys, image_labels(s));
  for (size_t k = 0; k < keys.size(); ++k) {
    const material& l = keys[k];
    if (k) materials += ',';
    materials += "{\"name\":";
    text(materials, names[k]);
    materials += ",\"pbrMetallicRoughness\":{";
    // Texture k is made from image k below, so the look's image index serves as the texture index.
    if (l.image >= 0) materials += "\"baseColorTexture\":{\"index\":" + std::to_string(l.image) + "},";
    materials += "\"metallicFactor\":0,\"roughnessFactor\":1}";
    if (l.mode == material::BLEND) materials += ",\"alphaMode\":\"BLEND\"";
    else if (l.mode == material::MASK) {
      materials += ",\"alphaMode\":\"MASK\",\"alphaCutoff\":";
      number(materials, l.cutoff);
    }
    if (l.double_sided) materials += ",\"doubleSided\":true";
    materials += "}";
  }

  std::string nodes;
  for (size_t n = 0; n < s.nodes.size(); ++n) {
    const node& no = s.nodes[n];
    if (n) nodes += ',';
    nodes += "{\"name\":";
    text(nodes, no.name);
    const transform& t = no.local;
    // Translation, rotation and scale are written only when they differ from the identity (zero,
    // quaternion 0,0,0,1, and one), their glTF defaults.
    if (t.translation[0] || t.translation[1] || t.translation[2]) {
      nodes += ",\"translation\":";
      floats(nodes, t.translation, 3);
    }
    if (t.rotation[0] || t.rotation[1] || t.rotation[2] || t.rotation[3] != 1) {
      nodes += ",\"rotation\":";
      floats(nodes, t.rotation, 4);
    }
    if (t.scale[0] != 1 || t.scale[1] != 1 || t.scale[2] != 1) {
      nodes += ",\"scale\":";
      floats(nodes, t.scale, 3);
    }
    if (no.mesh >= 0 && mesh_index[no.mesh] >= 0) nodes += ",\"mesh\":" + std::to_string(mesh_index[no.mesh]);
    if (!no.children.empty()) {
      nodes += ",\"children\":[";
      for (size_t c = 0; c < no.children.size(); ++c) nodes += (c ? "," : "") + std::to_string(no.children[c]);
      nodes += "]";
    }
    nodes += "}";
  }

  std::string& j = d.json;
  // The one scene lists the root nodes; the sections after it are added only when they have
  // entries, since glTF does not allow empty arrays there.
  j = "{\"asset\":{\"version\":\"2.0\",\"generator\":\"vorm export\"},\"scene\":0,\"scenes\":[{\"nodes\":[";
  for (size_t r = 0; r < s.roots.size(); ++r) j += (r ? "," : "") + std::to_string(s.roots[r]);
  j += "]}]";
  if (!s.nodes.empty()) j += ",\"nodes\":[" + nodes + "]";
  if (mesh_count) j += ",\"meshes\":[" + meshes + "]";
  if (!keys.empty()) j += ",\"materials\":[" + materials + "]";
  if (!s.images.empty()) {
    j += ",\"images\":[" + images + "]";
    // One sampler with linear filtering and repeat wrapping serves every texture, and texture i
    // takes image i as its source.
    j += ",\"samplers\":[{\"magFilter\":9729,\"minFilter\":9729,\"wrapS\":10497,\"wrapT\":10497}]";
    j += ",\"textures\":[";
    for (size_t i = 0; i < s.images.size(); ++i) j += (i ? "," : "") + std::string("{\"sampler\":0,\"source\":") + std::to_string(i) + "}";
    j += "]";
  }
  // The buffer, its views and the accessors appear only when the binary buffer holds bytes; an
  // embedded buffer has no uri because it is the .glb's binary chunk.
  if (!d.bin.empty()) {
    j += ",\"buffers\":[{\"byteLength\":" + std::to_string(d.bin.size());
    if (!embed) {
      j += ",\"uri\":";
      text(j, uri_of(bin_uri));
    }
    j += "}],\"bufferViews\":[" + views + "]";
    if (accessor_count) j += ",\"accessors\":[" + accessors + "]";
  }
  j += "}";
  return d;
}

// Writes v little-endian, the byte order of the .glb header and chunk headers.
void put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(v >> (8 * k)));
}

}  // namespace

std::vector<uint8_t> glb_bytes(const scene& s, export_stats* stats) {
  document d = build(s, true, {}, "", stats);
  while (d.json.size() % 4) d.json += ' ';
  std::vector<uint8_t> out;
  // 12 bytes of file header, 8 of JSON chunk header, then the optional binary chunk with its own
  // 8. A 101-byte JSON padded to 104 and a 64-byte buffer give 12 + 8 + 104 + 8 + 64 = 196.
  const size_t total = 12 + 8 + d.json.size() + (d.bin.empty() ? 0 : 8 + d.bin.size());
  out.reserve(total);
  put32(out, 0x46546C67);  // "glTF"
  put32(out, 2);
  put32(out, static_cast<uint32_t>(total));
  put32(out, static_cast<uint32_t>(d.json.size()));
  put32(out, 0x4E4F534A);  // "JSON"
  out.insert(out.end(), d.json.begin(), d.json.end());
  if (!d.bin.empty()) {
    put32(out, static_cast<uint32_t>(d.bin.size()));
    put32(out, 0x004E4942);  // "BIN"
    out.insert(out.end(), d.bin.begin(), d.bin.end());
  }
  return out;
}

// For "out/car.gltf" the stem is "car": images go to "out/car_LABEL.png", one per image label, and
// the buffer goes to "out/car.bin".
std::vector<output_file> gltf_files(const scene& s, const std::string& path, export_stats* stats) {
  const std::filesystem::path p(path);
  const std::string stem = p.stem().string();
  const std::filesystem::path folder = p.parent_path();
  std::vector<std::string> uris;
  for (const std::string& label : image_labels(s)) uris.push_back(stem + "_" + label + ".png");
  // The names go into the JSON percent-encoded by uri_of, while the files below are written under
  // the plain names.
  const document d = build(s, false, uris, stem + ".bin", stats);
  std::vector<output_file> files;
  for (size_t i = 0; i < s.images.size(); ++i)
    files.push_back({(folder / uris[i]).string(), encode_png(s.images[i]), "'" + path + "' (its image " + uris[i] + ")"});
  if (!d.bin.empty()) files.push_back({(folder / (stem + ".bin")).string(), d.bin, "'" + path + "' (its buffer " + stem + ".bin)"});
  // The .gltf itself comes last, after the images and the buffer it names; only its label is
  // empty.
  files.push_back({path, std::vector<uint8_t>(d.json.begin(), d.json.end()), ""});
  return files;
}

}  // namespace vorm_export
