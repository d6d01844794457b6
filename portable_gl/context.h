// The GL 1.1 state the layer keeps for one context: matrices, current vertex values, lights and
// materials, enables, texture objects, display lists, raster and pixel state, selection.
#ifndef PALVENTO_PORTABLE_GL_CONTEXT_H
#define PALVENTO_PORTABLE_GL_CONTEXT_H

#include <GL/gl.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "buffer_pool.h"
#include "es_functions.h"
#include "portable_gl.h"

namespace pgl {

using vec4 = std::array<float, 4>;
using mat4 = std::array<float, 16>;  // column-major, as GL stores it

mat4 identity();
mat4 multiply(const mat4& a, const mat4& b);  // a * b
vec4 transform(const mat4& m, const vec4& v);
bool invert(const mat4& m, mat4& out);

constexpr int MAX_LIGHTS = 8;
constexpr int MODELVIEW_DEPTH = 32, PROJECTION_DEPTH = 32, TEXTURE_DEPTH = 10;
constexpr int NAME_STACK_DEPTH = 64, ATTRIB_DEPTH = 16;

struct light {
  vec4 ambient{0, 0, 0, 1}, diffuse{0, 0, 0, 1}, specular{0, 0, 0, 1};
  vec4 position{0, 0, 1, 0};             // eye coordinates
  std::array<float, 3> spot_direction{0, 0, -1};  // eye coordinates
  float spot_exponent = 0, spot_cutoff = 180;
  float constant = 1, linear = 0, quadratic = 0;
  bool enabled = false;
};

struct material {
  vec4 ambient{0.2f, 0.2f, 0.2f, 1}, diffuse{0.8f, 0.8f, 0.8f, 1}, specular{0, 0, 0, 1}, emission{0, 0, 0, 1};
  float shininess = 0;
};

// The attribute groups glPushAttrib saves (everything but matrices, objects and lists).
struct attrib_state {
  // enables
  bool lighting = false, color_material = false, normalize = false, rescale_normal = false;
  bool texture_2d = false, texture_1d = false, blend = false, alpha_test = false, depth_test = false;
  bool cull_face = false, scissor_test = false, fog = false, dither = true, polygon_offset_fill = false;
  bool line_smooth = false, point_smooth = false, polygon_smooth = false, stencil_test = false;
  bool auto_normal = false, color_logic_op = false, index_logic_op = false, line_stipple = false, polygon_stipple = false;
  bool texgen_s = false, texgen_t = false;
  // lighting
  light lights[MAX_LIGHTS];
  material front, back;
  vec4 model_ambient{0.2f, 0.2f, 0.2f, 1};
  bool local_viewer = false, two_side = false;
  GLenum color_material_face = GL_FRONT_AND_BACK, color_material_mode = GL_AMBIENT_AND_DIFFUSE;
  GLenum shade_model = GL_SMOOTH;
  // colour buffer
  GLenum alpha_func = GL_ALWAYS;
  float alpha_ref = 0;
  GLenum blend_src = GL_ONE, blend_dst = GL_ZERO;
  vec4 clear_color{0, 0, 0, 0};
  std::array<bool, 4> color_mask{true, true, true, true};
  // depth buffer
  GLenum depth_func = GL_LESS;
  bool depth_mask = true;
  double clear_depth = 1;
  // polygon
  GLenum cull_mode = GL_BACK, front_face = GL_CCW;
  GLenum polygon_mode_front = GL_FILL, polygon_mode_back = GL_FILL;
  float offset_factor = 0, offset_units = 0;
  // viewport and transform
  std::array<GLint, 4> viewport{0, 0, 0, 0};
  double depth_near = 0, depth_far = 1;
  GLenum matrix_mode = GL_MODELVIEW;
  std::array<GLint, 4> scissor{0, 0, 0, 0};
  // texture
  GLuint bound_texture_2d = 0;
  GLenum tex_env_mode = GL_MODULATE;
  vec4 tex_env_color{0, 0, 0, 0};
  // current values
  vec4 color{1, 1, 1, 1};
  std::array<float, 3> normal{0, 0, 1};
  vec4 texcoord{0, 0, 0, 1};
  vec4 raster_position{0, 0, 0, 1};  // window coordinates
  vec4 raster_color{1, 1, 1, 1};
  bool raster_valid = true;
  // pixel transfer and zoom
  float zoom_x = 1, zoom_y = 1;
  vec4 pixel_scale{1, 1, 1, 1}, pixel_bias{0, 0, 0, 0};
  bool map_color = false;
  // hints and rasterisation
  GLenum hint_perspective = GL_DONT_CARE, hint_line_smooth = GL_DONT_CARE, hint_polygon_smooth = GL_DONT_CARE;
  GLenum hint_point_smooth = GL_DONT_CARE, hint_fog = GL_DONT_CARE;
  float point_size = 1, line_width = 1;
  // lists
  GLuint list_base = 0;
};

struct pixel_store {
  GLint unpack_alignment = 4, unpack_row_length = 0, unpack_skip_rows = 0, unpack_skip_pixels = 0;
  bool unpack_swap_bytes = false, unpack_lsb_first = false;
  GLint pack_alignment = 4, pack_row_length = 0, pack_skip_rows = 0, pack_skip_pixels = 0;
  bool pack_swap_bytes = false, pack_lsb_first = false;
};

struct texture_object {
  GLuint es_name = 0;
  GLsizei width = 0, height = 0;
  GLint internal_format = 0;  // as given (1..4 or a GL name)
  bool has_alpha = false;
  std::vector<uint8_t> rgba;  // level 0 as RGBA rows bottom-up, for glGetTexImage
  GLint min_filter = GL_NEAREST_MIPMAP_LINEAR, mag_filter = GL_LINEAR, wrap_s = GL_REPEAT, wrap_t = GL_REPEAT;
};

// One vertex as glBegin/glEnd collects it.
struct vertex {
  vec4 position;
  std::array<float, 3> normal;
  vec4 color;
  vec4 texcoord;
};

// Which of a batch's attributes were fixed when it was compiled; the others come from the
// current values when the batch is drawn. HAS_SHADE_POSITION: flat shading's expanded vertices
// carry their provoking vertex's position (ES 2).
enum attribute_bits : uint8_t { HAS_NORMAL = 1, HAS_COLOR = 2, HAS_TEXCOORD = 4, HAS_SHADE_POSITION = 8 };

// Geometry of one draw: GL_TRIANGLES, GL_LINES or GL_POINTS over vertices of one layout.
// While its list is compiled, `count` vertices as they came (at batch_offset); once compiled,
// `count` indices from `first` into the list's index buffer, over vertices stored once each.
struct batch {
  GLenum mode = GL_TRIANGLES;
  uint8_t attributes = 0;  // carried by each vertex
  uint8_t constants = 0;   // the same at every vertex: drawn from `constant`, not stored per vertex
  vertex constant{};
  GLint first = 0;
  GLsizei count = 0;
  GLint vertex_offset = 0;   // compiled: byte offset of the batch's vertices in the buffer
  GLint first_position = 0;  // compiled: its first vertex in the list's positions
};

struct display_list;

// A recorded command of a display list: a draw of a batch; one of the matrix calls that make up
// most of a model's commands, kept as its values; or any other call, kept as a function.
struct list_command {
  enum kind_t : uint8_t { DRAW, CALL, MATRIX_MODE, PUSH_MATRIX, POP_MATRIX, ROTATE, TRANSLATE, SCALE };
  kind_t kind = CALL;
  int32_t index = -1;  // DRAW: the batch; CALL: the function in the list's `calls`; MATRIX_MODE: the mode
  std::array<float, 4> values{};  // ROTATE, TRANSLATE, SCALE: the call's arguments
};

struct display_list {
  std::vector<list_command> commands;
  std::vector<std::function<void()>> calls;  // the CALL commands' functions
  std::vector<batch> batches;
  std::vector<float> vertices;     // while compiling, as they came; compiled, the buffer's
                                   // contents, kept on ES 2 only (for flat shading's copy)
  std::vector<GLint> batch_offset; // while compiling: byte offset of each batch's vertices
  // Compiled, where the buffers cannot be read back (context::reads_buffers): object-space x, y,
  // z of each vertex and the index buffer's contents, for selection.
  std::vector<float> positions;
  std::vector<GLushort> indices;
  // Compiled: where the vertices and indices are, in buffers of the context's list pools; the
  // batches' offsets count from there.
  GLuint buffer = 0, index_buffer = 0;
  size_t vertex_at = 0, index_at = 0, vertex_bytes = 0, index_bytes = 0;
  // ES 2's flat-shading copy of the buffer, made when the list is first drawn flat.
  mutable GLuint flat_buffer = 0;
  mutable std::vector<GLint> flat_offset;
  // current values known while compiling (set inside the list so far)
  uint8_t known = 0;
  std::array<float, 3> known_normal{};
  vec4 known_color{}, known_texcoord{};
};

struct saved_attrib {
  GLbitfield mask;
  attrib_state state;
};

// Uniform locations of a layer program (-1: absent).
struct program_locations {
  GLint mvp = -1, modelview = -1, normal_matrix = -1, texture_matrix = -1, model_ambient = -1;
  GLint light_ambient = -1, light_diffuse = -1, light_specular = -1, light_position = -1, spot_direction = -1,
        spot = -1, attenuation = -1;
  GLint material = -1, shininess = -1, env_color = -1, alpha_ref = -1, point_size = -1, sampler = -1;
  std::vector<std::vector<uint8_t>> uploaded;  // by location: the values the program holds
};

struct context {
  es_functions es;
  int es_major = 2;
  bool reads_buffers = false;  // buffers map for reading (ES 3; not WebGL, whose mapping writes only)
  attrib_state s;
  pixel_store pack;
  std::vector<saved_attrib> attrib_stack;
  std::vector<pixel_store> client_attrib_stack;
  GLenum error = GL_NO_ERROR;

  std::vector<mat4> modelview{identity()}, projection{identity()}, texture{identity()};
  std::vector<mat4>& stack(GLenum mode);
  mat4& top() { return stack(s.matrix_mode).back(); }

  // glBegin/glEnd
  bool inside_begin = false;
  GLenum primitive = 0;
  std::vector<vertex> begun;
  std::vector<vertex> decomposed;  // glEnd's triangles, lines or points; kept to reuse its room
  std::vector<uint8_t> begun_known;  // while compiling: the attributes the list had set at each vertex

  // display lists
  std::map<GLuint, std::unique_ptr<display_list>> lists;
  GLuint compiling_name = 0;
  GLenum compiling_mode = 0;
  std::unique_ptr<display_list> compiling;
  int call_depth = 0;
  buffer_pool list_vertices{0x8892 /* ARRAY_BUFFER */}, list_indices{0x8893 /* ELEMENT_ARRAY_BUFFER */};

  // textures
  std::map<GLuint, texture_object> textures;
  GLuint next_texture = 1;

  // selection and feedback
  GLenum render_mode = GL_RENDER;
  GLuint* select_buffer = nullptr;
  GLsizei select_size = 0;
  GLsizei select_used = 0;
  GLint hits = 0;
  bool select_overflow = false;
  bool hit_flag = false;
  float hit_min = 1, hit_max = 0;
  std::vector<GLuint> names;
  GLfloat* feedback_buffer = nullptr;
  GLsizei feedback_size = 0, feedback_used = 0;
  GLenum feedback_type = GL_3D;

  // the ES drawing side
  // The draw path's programs, one per variant of the fixed-function switches (by its key).
  struct program_entry {
    GLuint program = 0;
    std::unique_ptr<program_locations> locations;
  };
  std::map<uint32_t, program_entry> programs;
  GLuint used_program = 0;  // the ES program last made current
  GLuint stream_buffer = 0;
  GLuint pixel_texture = 0;  // glDrawPixels and glBitmap images
  GLuint depth_program = 0;  // reads the depth buffer back as colours (ES 3)
  std::vector<float> scratch;
  GLint es_viewport_limit = 4096;
};

extern context* current;

void set_error(GLenum error);
bool compiling_now();
bool executing_now();  // false when compiling with GL_COMPILE only
// Records `run` into the list being compiled; true when the call must not run now as well.
bool record(std::function<void()> run);
// Records a matrix call by its values, the same way.
bool record_values(list_command::kind_t kind, std::array<float, 4> values = {}, int32_t index = -1);
// Runs a matrix call a list recorded by its values.
void run_matrix_command(const list_command& command);

// The draw path: transforms, lighting and texture environment in an ES program.
bool make_programs(context& c);
void draw_vertices(context& c, GLenum mode, const vertex* vertices, size_t count);
void draw_batch(context& c, const display_list& list, const batch& b);
// Points the program's attributes at `buffer` (from byte `offset`) for those in `attributes`;
// the others take the batch's constants where it has them, else the current values.
void bind_vertex_layout(context& c, GLuint buffer, uint8_t attributes, GLint offset, const batch* from = nullptr);
GLsizei vertex_floats(uint8_t attributes);
// Packs a compiled list: constant attributes out of its vertices, each vertex stored once, drawn
// by 16-bit indices (batches split where they would need more).
void pack_list(display_list& list);
void free_list_buffers(context& c, display_list& list);
// Triangles, lines or points of one glBegin primitive, in the order the desktop rasteriser
// draws them (the provoking vertex last).
GLenum decompose(GLenum primitive, const std::vector<vertex>& in, std::vector<vertex>& out);

// Reads window depths into `out` (row by row, bottom-up) through ES 3's framebuffer blit;
// false where ES 3 is missing.
bool read_depth(context& c, GLint x, GLint y, GLsizei w, GLsizei h, float* out);

// Selection and feedback of primitives in eye-independent clip space.
void select_primitives(context& c, GLenum mode, const vertex* vertices, size_t count);
void raster_position(context& c, const vec4& object);

void track_color_material(context& c);

// Syncs the ES capability state from the GL 1.1 state before a draw.
void apply_fixed_state(context& c);

}  // namespace pgl

// The opening of a GL entry point that a display list records: nothing without a context; while a
// list is compiled, the call is kept (its arguments copied) and, in GL_COMPILE mode, not run now.
#define PGL_RECORD(call)                                   \
  if (!pgl::current) return;                               \
  if (pgl::compiling_now() && pgl::record([=] { call; })) return;

// The same for a matrix call, kept by its values (a list_command kind, its arguments).
#define PGL_RECORD_VALUES(...)  \
  if (!pgl::current) return;    \
  if (pgl::compiling_now() && pgl::record_values(__VA_ARGS__)) return;

#endif
