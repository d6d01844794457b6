// Display lists: commands recorded in order (state changes as they were called, nested calls
// by name), geometry merged into draws of one vertex buffer per list, compiled once at glEndList.
#include <GL/gl.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "context.h"

namespace pgl {

// Forwarders to the setters of the immediate-mode code; the closure that glEndList appends calls
// them, so running a list leaves the current colour, normal and texture coordinate as the list
// last set them.
void set_current_color(float r, float g, float b, float a);
void set_current_normal(float x, float y, float z);
void set_current_texcoord(float s, float t);

// run_list returns without running anything once call_depth reaches this, so a list that calls
// itself, directly or through others, stops after 64 levels.
constexpr int MAX_LIST_NESTING = 64;

// False while a list runs (call_depth above zero): commands issued by a nested list during
// compile-and-execute are executed, not recorded a second time, since the call itself was already
// recorded.
bool compiling_now() { return current && current->compiling && current->call_depth == 0; }

// Stores the closure in `calls` and a command holding its index. Precondition: a context and a
// list being compiled exist, since both are dereferenced unchecked. Returns true in GL_COMPILE,
// telling the caller to stop; in compile-and-execute it returns false and the caller also runs the
// command now.
bool record(std::function<void()> run) {
  context& c = *current;
  display_list& list = *c.compiling;
  list_command command;
  command.index = static_cast<int32_t>(list.calls.size());
  list.calls.push_back(std::move(run));
  list.commands.push_back(command);
  return c.compiling_mode == GL_COMPILE;
}

// Records a command that carries its own four floats and index instead of a closure. run_list
// hands such commands, neither CALL nor DRAW, to run_matrix_command. The return value follows the
// same convention as record.
bool record_values(list_command::kind_t kind, std::array<float, 4> values, int32_t index) {
  context& c = *current;
  list_command command;
  command.kind = kind;
  command.index = index;
  command.values = values;
  c.compiling->commands.push_back(command);
  return c.compiling_mode == GL_COMPILE;
}

namespace {

// Hashes the raw bit patterns, one 32-bit word per float, with xor then multiply. Hashing bits
// agrees with the memcmp used in the table, so keys that compare equal always hash equal.
uint64_t hash_floats(const float* f, GLsizei n) {
  uint64_t h = 1469598103934665603ull;
  for (GLsizei i = 0; i < n; ++i) {
    uint32_t bits;
    std::memcpy(&bits, &f[i], sizeof bits);
    h = (h ^ bits) * 1099511628211ull;
  }
  return h;
}

// Whether the `size` floats at `at` are the same in all `count` vertices of `n` floats.
bool same_everywhere(const float* in, GLsizei count, GLsizei n, GLsizei at, GLsizei size) {
  // Compares every vertex from the second on with the first; a batch of zero or one vertex counts
  // as constant.
  for (GLsizei v = 1; v < count; ++v)
    if (std::memcmp(in + at, in + static_cast<size_t>(v) * n + at, size * sizeof(float)) != 0) return false;
  return true;
}

}  // namespace

// For each recorded batch, moves attributes that are equal in all its vertices into the batch's
// constants. It drops them from the per-vertex data, then merges identical vertices through a hash
// table into `packed` with 16-bit indices. The commands are then rewritten to draw the resulting
// batches.
void pack_list(display_list& list) {
  std::vector<batch> out;
  std::vector<float> packed, positions;
  std::vector<GLushort> indices;
  // made[i] is the half-open range [first, second) of output batches built from recorded batch i.
  std::vector<std::pair<int, int>> made(list.batches.size());  // output batches of each batch
  std::vector<uint32_t> table;  // open addressing: 1 + a vertex of the batch being made, 0 free
  for (size_t i = 0; i < list.batches.size(); ++i) {
    const batch& raw = list.batches[i];
    const GLsizei n = vertex_floats(raw.attributes);
    // batch_offset holds bytes (set by compile_geometry), so it is turned back into a float index.
    const float* in = list.vertices.data() + list.batch_offset[i] / sizeof(float);
    batch shape = raw;
    // Skips the three position floats; normal, colour and texture coordinate follow in that order,
    // as compile_geometry writes them.
    GLsizei at = 3;
    // `at` advances even for attributes that vary, so later attributes are still found at the
    // right offset.
    auto constant = [&](uint8_t bit, GLsizei size, float* value) {
      if (!(raw.attributes & bit)) return;
      if (same_everywhere(in, raw.count, n, at, size)) {
        shape.constants |= bit;
        std::memcpy(value, in + at, size * sizeof(float));
      }
      at += size;
    };
    constant(HAS_NORMAL, 3, shape.constant.normal.data());
    constant(HAS_COLOR, 4, shape.constant.color.data());
    constant(HAS_TEXCOORD, 2, shape.constant.texcoord.data());
    shape.attributes = raw.attributes & ~shape.constants;
    const GLsizei m = vertex_floats(shape.attributes);
    // decompose hands compile_geometry only points, lines or triangles, so a group is one whole
    // primitive and a split never cuts one in two.
    const GLsizei group = raw.mode == GL_TRIANGLES ? 3 : raw.mode == GL_LINES ? 2 : 1;
    size_t table_size = 16;
    while (table_size < 2 * std::min<size_t>(raw.count, 65536)) table_size *= 2;
    size_t base = 0, unique = 0;  // where the batch being made starts in `packed`; its vertices
    // Each output batch indexes from zero, so it starts at the current ends of `indices`, `packed`
    // (in bytes) and `positions` (in vertices) and clears the table.
    auto begin_batch = [&] {
      batch b = shape;
      b.first = static_cast<GLint>(indices.size());
      b.count = 0;
      b.vertex_offset = static_cast<GLint>(packed.size() * sizeof(float));
      b.first_position = static_cast<GLint>(positions.size() / 3);
      out.push_back(b);
      base = packed.size();
      unique = 0;
      table.assign(table_size, 0);
    };
    made[i].first = static_cast<int>(out.size());
    begin_batch();
    std::vector<float> key(m);
    for (GLsizei g = 0; g < raw.count; g += group) {
      // Starts a new batch whenever this primitive's vertices could all be new and push the count
      // past 65536. That keeps every index at or below 65535 for GLushort; with 65535 vertices and
      // a triangle next, 65538 > 65536 splits.
      if (unique + group > 65536) begin_batch();
      for (GLsizei k = 0; k < group; ++k) {
        const float* v = in + static_cast<size_t>(g + k) * n;
        // The vertex without its constant attributes.
        GLsizei from = 3, to = 3;
        std::memcpy(key.data(), v, 3 * sizeof(float));
        // `from` walks the recorded layout, `to` the packed one; only attributes that are not
        // constant are copied into the key.
        for (auto [bit, size] : {std::pair<uint8_t, GLsizei>{HAS_NORMAL, 3}, {HAS_COLOR, 4}, {HAS_TEXCOORD, 2}}) {
          if (!(raw.attributes & bit)) continue;
          if (shape.attributes & bit) {
            std::memcpy(key.data() + to, v + from, size * sizeof(float));
            to += size;
          }
          from += size;
        }
        // Linear probing; the loop ends because the table always has free slots.
        size_t slot = hash_floats(key.data(), m) & (table_size - 1);
        while (table[slot] &&
               std::memcmp(&packed[base + (table[slot] - 1) * static_cast<size_t>(m)], key.data(), m * sizeof(float)) != 0)
          slot = (slot + 1) & (table_size - 1);
        // A new vertex gets the next index. Its position is also kept in `positions`, which
        // selection reads through first_position plus the index.
        if (!table[slot]) {
          table[slot] = static_cast<uint32_t>(++unique);
          packed.insert(packed.end(), key.begin(), key.end());
          positions.insert(positions.end(), v, v + 3);
        }
        indices.push_back(static_cast<GLushort>(table[slot] - 1));
      }
      // count is in indices, one per vertex drawn, whether or not the vertex was merged.
      out.back().count += group;
    }
    made[i].second = static_cast<int>(out.size());
  }
  // Each draw of a batch becomes the draws of the batches made from it.
  std::vector<list_command> commands;
  commands.reserve(list.commands.size());
  for (const list_command& command : list.commands) {
    if (command.kind != list_command::DRAW) {
      commands.push_back(command);
      continue;
    }
    // A DRAW's index still names a recorded batch; it is replaced by draws of each output batch
    // made from it, and other commands are kept in order.
    for (int b = made[command.index].first; b < made[command.index].second; ++b) {
      list_command draw;
      draw.kind = list_command::DRAW;
      draw.index = b;
      commands.push_back(draw);
    }
  }
  // A compiled list lasts: it keeps no room to grow.
  list.commands = std::move(commands);
  list.commands.shrink_to_fit();
  list.calls.shrink_to_fit();
  list.batches = std::move(out);
  list.batches.shrink_to_fit();
  list.vertices = std::move(packed);
  list.vertices.shrink_to_fit();
  list.positions = std::move(positions);
  list.positions.shrink_to_fit();
  list.indices = std::move(indices);
  list.indices.shrink_to_fit();
  // Offsets now live in each batch, so this table is freed.
  std::vector<GLint>().swap(list.batch_offset);
}

namespace {

// The positions of a batch's vertices in the order it draws them, for selection: from the list's
// copy, or read back from its buffers.
void batch_positions(context& c, const display_list& list, const batch& b, std::vector<vertex>& out) {
  out.assign(static_cast<size_t>(b.count), vertex{});
  // Uses the in-memory copy while indices are kept (glEndList drops both when reads_buffers is
  // set).
  if (!list.indices.empty()) {
    for (GLsizei i = 0; i < b.count; ++i) {
      const float* p = &list.positions[(b.first_position + list.indices[b.first + i]) * 3];
      out[i].position = {p[0], p[1], p[2], 1};
    }
    return;
  }
  if (b.count == 0) return;
  constexpr GLenum ARRAY = 0x8892, ELEMENTS = 0x8893, READ = 0x0001;
  c.es.BindBuffer(ELEMENTS, list.index_buffer);
  const auto* index = static_cast<const GLushort*>(c.es.MapBufferRange(
      ELEMENTS, static_cast<long>(list.index_at + b.first * sizeof(GLushort)), b.count * sizeof(GLushort), READ));
  // If the index range cannot be mapped, `out` keeps the vertices it was assigned.
  if (!index) return;
  const size_t stride = static_cast<size_t>(vertex_floats(b.attributes)) * sizeof(float);
  // Maps only up to the largest index used; indices reaching 9 map 10 vertices of `stride` bytes.
  const size_t vertices = static_cast<size_t>(*std::max_element(index, index + b.count)) + 1;
  c.es.BindBuffer(ARRAY, list.buffer);
  const auto* data = static_cast<const uint8_t*>(
      c.es.MapBufferRange(ARRAY, static_cast<long>(list.vertex_at + b.vertex_offset), static_cast<long>(vertices * stride), READ));
  if (data) {
    for (GLsizei i = 0; i < b.count; ++i) {
      float p[3];
      // Position is the first three floats of every packed vertex, since each key starts with it.
      std::memcpy(p, data + index[i] * stride, sizeof p);
      out[i].position = {p[0], p[1], p[2], 1};
    }
    c.es.UnmapBuffer(ARRAY);
  }
  c.es.UnmapBuffer(ELEMENTS);
}

void run_list(GLuint name) {
  context* c = current;
  if (!c || c->call_depth >= MAX_LIST_NESTING) return;
  auto it = c->lists.find(name);
  // A missing name, or one reserved by glGenLists but never compiled, does nothing.
  if (it == c->lists.end() || !it->second) return;
  const display_list& list = *it->second;
  // Raising the depth makes compiling_now false for whatever the list's commands call.
  ++c->call_depth;
  for (const list_command& command : list.commands) {
    if (command.kind == list_command::CALL) {
      list.calls[command.index]();
      continue;
    }
    if (command.kind != list_command::DRAW) {
      run_matrix_command(command);
      continue;
    }
    const batch& b = list.batches[command.index];
    if (c->render_mode != GL_RENDER) {
      // Kept from call to call (select_primitives calls no list): a pick takes nothing from the heap.
      thread_local std::vector<vertex> vertices;
      batch_positions(*c, list, b, vertices);
      select_primitives(*c, b.mode, vertices.data(), vertices.size());
    } else {
      draw_batch(*c, list, b);
    }
  }
  --c->call_depth;
}

void call_list(GLuint name) {
  context* c = current;
  if (!c) return;
  if (compiling_now()) {
    // What the nested list sets is not known while compiling this one.
    c->compiling->known = 0;
    if (record([=] { run_list(name); })) return;
  }
  run_list(name);
}

}  // namespace

}  // namespace pgl

using namespace pgl;

extern "C" {

GLuint GLAPIENTRY glGenLists(GLsizei range) {
  context* c = current;
  if (!c) return 0;
  if (range < 0) {
    set_error(GL_INVALID_VALUE);
    return 0;
  }
  if (range == 0) return 0;
  // The first free run of `range` names.
  GLuint first = 1;
  // Walks the existing names upward from 1 until a gap of `range` names appears; with lists 1, 2
  // and 5 and range 2 it returns 3.
  for (auto it = c->lists.lower_bound(first); it != c->lists.end(); ++it) {
    if (it->first >= first + static_cast<GLuint>(range)) break;
    first = it->first + 1;
  }
  // Reserves the names with null entries, so glIsList reports them and the next glGenLists skips
  // them.
  for (GLuint n = first; n < first + static_cast<GLuint>(range); ++n) c->lists[n] = nullptr;
  return first;
}

GLboolean GLAPIENTRY glIsList(GLuint list) {
  if (!current) return GL_FALSE;
  return current->lists.count(list) ? GL_TRUE : GL_FALSE;
}

void GLAPIENTRY glDeleteLists(GLuint list, GLsizei range) {
  context* c = current;
  if (!c) return;
  if (range < 0) return set_error(GL_INVALID_VALUE);
  // Names that are absent are skipped; a range of zero deletes nothing.
  for (GLuint n = list; n < list + static_cast<GLuint>(range); ++n) {
    auto it = c->lists.find(n);
    if (it == c->lists.end()) continue;
    if (it->second) free_list_buffers(*c, *it->second);
    c->lists.erase(it);
  }
}

void GLAPIENTRY glNewList(GLuint list, GLenum mode) {
  context* c = current;
  if (!c) return;
  if (c->inside_begin || c->compiling) return set_error(GL_INVALID_OPERATION);
  if (list == 0) return set_error(GL_INVALID_VALUE);
  if (mode != GL_COMPILE && mode != GL_COMPILE_AND_EXECUTE) return set_error(GL_INVALID_ENUM);
  // The name's slot is not touched until glEndList, so an old list of that name stays callable
  // meanwhile.
  c->compiling = std::make_unique<display_list>();
  c->compiling_name = list;
  c->compiling_mode = mode;
}

void GLAPIENTRY glEndList(void) {
  context* c = current;
  if (!c) return;
  if (c->inside_begin || !c->compiling) return set_error(GL_INVALID_OPERATION);
  // Taking ownership ends compiling, so compiling_now is false for the rest of this call.
  std::unique_ptr<display_list> list = std::move(c->compiling);
  // After the list runs, the current values are the last it set.
  const uint8_t known = list->known;
  const auto color = list->known_color;
  const auto normal = list->known_normal;
  const auto texcoord = list->known_texcoord;
  // Only values the list set itself, after any nested call reset `known`, are restored at its end.
  if (known) {
    list_command finish;
    finish.index = static_cast<int32_t>(list->calls.size());
    list->calls.push_back([=] {
      if (known & HAS_COLOR) set_current_color(color[0], color[1], color[2], color[3]);
      if (known & HAS_NORMAL) set_current_normal(normal[0], normal[1], normal[2]);
      if (known & HAS_TEXCOORD) set_current_texcoord(texcoord[0], texcoord[1]);
    });
    list->commands.push_back(finish);
  }
  pack_list(*list);
  if (!list->vertices.empty()) {
    list->vertex_bytes = list->vertices.size() * sizeof(float);
    list->index_bytes = list->indices.size() * sizeof(GLushort);
    const buffer_pool::place vertices = c->list_vertices.put(c->es, list->vertices.data(), list->vertex_bytes);
    const buffer_pool::place indices = c->list_indices.put(c->es, list->indices.data(), list->index_bytes);
    list->buffer = vertices.buffer;
    list->vertex_at = vertices.offset;
    list->index_buffer = indices.buffer;
    list->index_at = indices.offset;
  }
  // (Swapped with empty vectors: assigning `{}` would keep their memory.)
  if (c->es_major >= 3) std::vector<float>().swap(list->vertices);
  // Dropping indices makes batch_positions read positions back from the buffers.
  if (c->reads_buffers) {
    std::vector<float>().swap(list->positions);
    std::vector<GLushort>().swap(list->indices);
  }
  // operator[] also creates the name if glGenLists never reserved it; an earlier list of that name
  // has its buffers freed first.
  auto& slot = c->lists[c->compiling_name];
  if (slot) free_list_buffers(*c, *slot);
  slot = std::move(list);
  c->compiling_name = 0;
  c->compiling_mode = 0;
}

void GLAPIENTRY glCallList(GLuint list) { call_list(list); }

void GLAPIENTRY glCallLists(GLsizei n, GLenum type, const GLvoid* lists) {
  context* c = current;
  if (!c || !lists) return;
  // Signed values are converted to GLuint and added to the base modulo 2^32. An unknown type sets
  // the error at the first element and stops; a count of zero or less runs nothing.
  for (GLsizei i = 0; i < n; ++i) {
    GLuint offset = 0;
    switch (type) {
      case GL_BYTE: offset = static_cast<GLuint>(static_cast<const GLbyte*>(lists)[i]); break;
      case GL_UNSIGNED_BYTE: offset = static_cast<const GLubyte*>(lists)[i]; break;
      case GL_SHORT: offset = static_cast<GLuint>(static_cast<const GLshort*>(lists)[i]); break;
      case GL_UNSIGNED_SHORT: offset = static_cast<const GLushort*>(lists)[i]; break;
      case GL_INT: offset = static_cast<GLuint>(static_cast<const GLint*>(lists)[i]); break;
      case GL_UNSIGNED_INT: offset = static_cast<const GLuint*>(lists)[i]; break;
      case GL_FLOAT: offset = static_cast<GLuint>(static_cast<const GLfloat*>(lists)[i]); break;
      default: return set_error(GL_INVALID_ENUM);
    }
    // The base is read when each call runs, so a list that changes it affects the next names.
    if (compiling_now()) {
      c->compiling->known = 0;
      if (record([=] { run_list(current->s.list_base + offset); })) continue;
    }
    run_list(c->s.list_base + offset);
  }
}

void GLAPIENTRY glListBase(GLuint base) {
  if (!current) return;
  // Recorded as a closure, so the base changes when the list runs, in order with its calls.
  if (compiling_now() && record([=] { current->s.list_base = base; })) return;
  current->s.list_base = base;
}

}  // extern "C"

// Returns the bytes placed in the pools at glEndList; 0 for a missing name or one with no compiled
// list.
unsigned long pgl_list_buffer_bytes(unsigned int list) {
  if (!current) return 0;
  auto it = current->lists.find(list);
  if (it == current->lists.end() || !it->second) return 0;
  return static_cast<unsigned long>(it->second->vertex_bytes + it->second->index_bytes);
}
