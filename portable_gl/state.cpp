// Capabilities, per-fragment and polygon state, lights and materials, glGet*, the attribute
// stack and errors. Each change is kept in the layer's state and, where ES has the same
// operation, passed on at once; the rest reaches the ES program as uniforms at the next draw.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "context.h"

namespace pgl {

// Only the first error since the last glGetError is kept. A later error is dropped until the
// stored one is read. With no current context the call does nothing. For example, GL_INVALID_ENUM
// followed by GL_STACK_OVERFLOW leaves GL_INVALID_ENUM stored.
void set_error(GLenum error) {
  if (current && current->error == GL_NO_ERROR) current->error = error;
}

namespace {

// The flag behind a capability, or null for one the layer does not know.
bool* capability(attrib_state& s, GLenum cap) {
  // The returned pointer lets callers read and write a flag with one lookup. glEnable/glDisable,
  // glIsEnabled, the GL_ENABLE_BIT restore, apply_fixed_state and the default case of the state
  // query all go through it, so a capability added here becomes known to all of them.
  switch (cap) {
    case GL_LIGHTING: return &s.lighting;
    case GL_COLOR_MATERIAL: return &s.color_material;
    case GL_NORMALIZE: return &s.normalize;
    case GL_RESCALE_NORMAL: return &s.rescale_normal;
    case GL_TEXTURE_2D: return &s.texture_2d;
    case GL_TEXTURE_1D: return &s.texture_1d;
    case GL_BLEND: return &s.blend;
    case GL_ALPHA_TEST: return &s.alpha_test;
    case GL_DEPTH_TEST: return &s.depth_test;
    case GL_CULL_FACE: return &s.cull_face;
    case GL_SCISSOR_TEST: return &s.scissor_test;
    case GL_FOG: return &s.fog;
    case GL_DITHER: return &s.dither;
    case GL_POLYGON_OFFSET_FILL: return &s.polygon_offset_fill;
    case GL_LINE_SMOOTH: return &s.line_smooth;
    case GL_POINT_SMOOTH: return &s.point_smooth;
    case GL_POLYGON_SMOOTH: return &s.polygon_smooth;
    case GL_STENCIL_TEST: return &s.stencil_test;
    case GL_AUTO_NORMAL: return &s.auto_normal;
    case GL_COLOR_LOGIC_OP: return &s.color_logic_op;
    case GL_INDEX_LOGIC_OP: return &s.index_logic_op;
    case GL_LINE_STIPPLE: return &s.line_stipple;
    case GL_POLYGON_STIPPLE: return &s.polygon_stipple;
    case GL_TEXTURE_GEN_S: return &s.texgen_s;
    case GL_TEXTURE_GEN_T: return &s.texgen_t;
    default:
      // Lights map onto one range: GL_LIGHT0 + i selects lights[i] for i below MAX_LIGHTS.
      // Anything at or beyond GL_LIGHT0 + MAX_LIGHTS falls through to null, just like an unknown
      // name.
      if (cap >= GL_LIGHT0 && cap < GL_LIGHT0 + MAX_LIGHTS) return &s.lights[cap - GL_LIGHT0].enabled;
      return nullptr;
  }
}

// Capabilities ES has itself.
bool es_capability(GLenum cap) {
  // These seven are the only capabilities forwarded to ES with Enable/Disable, both here and in
  // apply_fixed_state. Every other flag changes only the layer's state.
  return cap == GL_BLEND || cap == GL_DEPTH_TEST || cap == GL_CULL_FACE || cap == GL_SCISSOR_TEST ||
         cap == GL_DITHER || cap == GL_POLYGON_OFFSET_FILL || cap == GL_STENCIL_TEST;
}

}  // namespace

// While colour material is on, the material's tracked colours follow the current colour.
void track_color_material(context& c) {
  attrib_state& s = c.s;
  // With colour material off, nothing changes. Materials then keep whatever glMaterial last set.
  if (!s.color_material) return;
  for (material* m : {&s.front, &s.back}) {
    // GL_BACK skips the front material and GL_FRONT skips the back one. Any other face value,
    // GL_FRONT_AND_BACK included, updates both.
    if ((m == &s.front && s.color_material_face == GL_BACK) || (m == &s.back && s.color_material_face == GL_FRONT))
      continue;
    switch (s.color_material_mode) {
      case GL_AMBIENT: m->ambient = s.color; break;
      case GL_DIFFUSE: m->diffuse = s.color; break;
      case GL_AMBIENT_AND_DIFFUSE: m->ambient = m->diffuse = s.color; break;
      case GL_SPECULAR: m->specular = s.color; break;
      case GL_EMISSION: m->emission = s.color; break;
      default: break;
    }
  }
}

namespace {

// Shared by glEnable and glDisable; `on` picks which one.
void set_capability(GLenum cap, bool on) {
  context* c = current;
  if (!c) return;
  // The lambda captures cap and on by value and calls this function again when the list is
  // replayed. If record returns true, the call is only stored and goes no further. If it returns
  // false, the call is also applied now.
  if (compiling_now() && record([=] { set_capability(cap, on); })) return;
  // This check comes after the recording step. A call compiled into a list is therefore stored
  // even inside glBegin/glEnd, and is checked only when it runs.
  if (c->inside_begin) return set_error(GL_INVALID_OPERATION);
  bool* flag = capability(c->s, cap);
  if (!flag) return set_error(GL_INVALID_ENUM);
  *flag = on;
  // Turning colour material on copies the current colour into the tracked material fields at once,
  // before the next glColor call.
  if (cap == GL_COLOR_MATERIAL) track_color_material(*c);
  // The layer flag is updated first and ES second. An unknown cap has already returned with
  // GL_INVALID_ENUM, so ES never sees one.
  if (es_capability(cap)) on ? c->es.Enable(cap) : c->es.Disable(cap);
}

// Copies the attribute groups in `mask` from `from` into `to`.
void copy_groups(attrib_state& to, const attrib_state& from, GLbitfield mask) {
  if (mask & GL_CURRENT_BIT) {
    to.color = from.color;
    to.normal = from.normal;
    to.texcoord = from.texcoord;
    to.raster_position = from.raster_position;
    to.raster_color = from.raster_color;
    to.raster_valid = from.raster_valid;
  }
  if (mask & GL_ENABLE_BIT) {
    // Every name in this list must have a case in capability(). The loop below dereferences the
    // returned pointer without a null check, so a name missing from that switch would dereference
    // null.
    const GLenum caps[] = {GL_LIGHTING, GL_COLOR_MATERIAL, GL_NORMALIZE, GL_RESCALE_NORMAL, GL_TEXTURE_2D,
                           GL_TEXTURE_1D, GL_BLEND, GL_ALPHA_TEST, GL_DEPTH_TEST, GL_CULL_FACE, GL_SCISSOR_TEST,
                           GL_FOG, GL_DITHER, GL_POLYGON_OFFSET_FILL, GL_LINE_SMOOTH, GL_POINT_SMOOTH,
                           GL_POLYGON_SMOOTH, GL_STENCIL_TEST, GL_AUTO_NORMAL, GL_COLOR_LOGIC_OP, GL_INDEX_LOGIC_OP, GL_LINE_STIPPLE,
                           GL_POLYGON_STIPPLE, GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T};
    // capability() takes a non-const state, so the const is cast away. The source flag is only
    // read through the returned pointer.
    attrib_state& src = const_cast<attrib_state&>(from);
    for (GLenum cap : caps) *capability(to, cap) = *capability(src, cap);
    // Light enables are copied in a separate loop because lights are indexed, not listed by name.
    for (int i = 0; i < MAX_LIGHTS; ++i) to.lights[i].enabled = from.lights[i].enabled;
  }
  // The whole light structs are copied here, including their enabled flags. Fields that
  // GL_ENABLE_BIT also restores (lighting, color_material) get the same value from `from`
  // whichever bit is set, so the order of the two blocks does not matter.
  if (mask & GL_LIGHTING_BIT) {
    for (int i = 0; i < MAX_LIGHTS; ++i) to.lights[i] = from.lights[i];
    to.front = from.front;
    to.back = from.back;
    to.model_ambient = from.model_ambient;
    to.local_viewer = from.local_viewer;
    to.two_side = from.two_side;
    to.color_material_face = from.color_material_face;
    to.color_material_mode = from.color_material_mode;
    to.shade_model = from.shade_model;
    to.lighting = from.lighting;
    to.color_material = from.color_material;
  }
  if (mask & GL_COLOR_BUFFER_BIT) {
    to.alpha_test = from.alpha_test;
    to.alpha_func = from.alpha_func;
    to.alpha_ref = from.alpha_ref;
    to.blend = from.blend;
    to.blend_src = from.blend_src;
    to.blend_dst = from.blend_dst;
    to.clear_color = from.clear_color;
    to.color_mask = from.color_mask;
    to.dither = from.dither;
    to.color_logic_op = from.color_logic_op;
    to.index_logic_op = from.index_logic_op;
  }
  if (mask & GL_DEPTH_BUFFER_BIT) {
    to.depth_test = from.depth_test;
    to.depth_func = from.depth_func;
    to.depth_mask = from.depth_mask;
    to.clear_depth = from.clear_depth;
  }
  if (mask & GL_POLYGON_BIT) {
    to.cull_face = from.cull_face;
    to.cull_mode = from.cull_mode;
    to.front_face = from.front_face;
    to.polygon_mode_front = from.polygon_mode_front;
    to.polygon_mode_back = from.polygon_mode_back;
    to.offset_factor = from.offset_factor;
    to.offset_units = from.offset_units;
    to.polygon_offset_fill = from.polygon_offset_fill;
    to.polygon_smooth = from.polygon_smooth;
    to.polygon_stipple = from.polygon_stipple;
  }
  if (mask & GL_VIEWPORT_BIT) {
    to.viewport = from.viewport;
    to.depth_near = from.depth_near;
    to.depth_far = from.depth_far;
  }
  if (mask & GL_TRANSFORM_BIT) {
    to.matrix_mode = from.matrix_mode;
    to.normalize = from.normalize;
    to.rescale_normal = from.rescale_normal;
  }
  if (mask & GL_TEXTURE_BIT) {
    to.bound_texture_2d = from.bound_texture_2d;
    to.tex_env_mode = from.tex_env_mode;
    to.tex_env_color = from.tex_env_color;
    to.texture_1d = from.texture_1d;
    to.texture_2d = from.texture_2d;
    to.texgen_s = from.texgen_s;
    to.texgen_t = from.texgen_t;
  }
  if (mask & GL_PIXEL_MODE_BIT) {
    to.zoom_x = from.zoom_x;
    to.zoom_y = from.zoom_y;
    to.pixel_scale = from.pixel_scale;
    to.pixel_bias = from.pixel_bias;
    to.map_color = from.map_color;
  }
  if (mask & GL_LIST_BIT) to.list_base = from.list_base;
  if (mask & GL_HINT_BIT) {
    to.hint_perspective = from.hint_perspective;
    to.hint_line_smooth = from.hint_line_smooth;
    to.hint_polygon_smooth = from.hint_polygon_smooth;
    to.hint_point_smooth = from.hint_point_smooth;
    to.hint_fog = from.hint_fog;
  }
  if (mask & GL_SCISSOR_BIT) {
    to.scissor_test = from.scissor_test;
    to.scissor = from.scissor;
  }
  if (mask & GL_POINT_BIT) {
    to.point_size = from.point_size;
    to.point_smooth = from.point_smooth;
  }
  if (mask & GL_LINE_BIT) {
    to.line_width = from.line_width;
    to.line_smooth = from.line_smooth;
    to.line_stipple = from.line_stipple;
  }
  // Only the fog enable flag is restored for GL_FOG_BIT.
  if (mask & GL_FOG_BIT) to.fog = from.fog;
}

}  // namespace

// Sends the whole ES-held part of the layer's state to ES. copy_groups changes only the layer's
// copy, so glPopAttrib needs this call to make ES agree. Alpha test, shading, lights and point
// size are not sent here.
void apply_fixed_state(context& c) {
  const attrib_state& s = c.s;
  for (GLenum cap : {GL_BLEND, GL_DEPTH_TEST, GL_CULL_FACE, GL_SCISSOR_TEST, GL_DITHER, GL_POLYGON_OFFSET_FILL, GL_STENCIL_TEST}) {
    const bool on = *capability(const_cast<attrib_state&>(s), cap);
    on ? c.es.Enable(cap) : c.es.Disable(cap);
  }
  c.es.BlendFunc(s.blend_src, s.blend_dst);
  c.es.DepthFunc(s.depth_func);
  c.es.DepthMask(s.depth_mask);
  c.es.ColorMask(s.color_mask[0], s.color_mask[1], s.color_mask[2], s.color_mask[3]);
  c.es.CullFace(s.cull_mode);
  c.es.FrontFace(s.front_face);
  c.es.ClearColor(s.clear_color[0], s.clear_color[1], s.clear_color[2], s.clear_color[3]);
  // ES takes the clear depth and depth range only as floats. The layer keeps them as doubles and
  // narrows them here.
  c.es.ClearDepthf(static_cast<float>(s.clear_depth));
  c.es.Viewport(s.viewport[0], s.viewport[1], s.viewport[2], s.viewport[3]);
  c.es.DepthRangef(static_cast<float>(s.depth_near), static_cast<float>(s.depth_far));
  c.es.Scissor(s.scissor[0], s.scissor[1], s.scissor[2], s.scissor[3]);
  c.es.PolygonOffset(s.offset_factor, s.offset_units);
  c.es.LineWidth(s.line_width);
}

namespace {

// The values of a state query as doubles; the count, or -1 for an unknown name.
int query(GLenum pname, double* v) {
  // `current` is dereferenced without a check, so callers must test it first, as get() does. `v`
  // must hold up to 16 doubles, the size of a matrix.
  context& c = *current;
  const attrib_state& s = c.s;
  auto copy_matrix = [&](const mat4& m) {
    for (int i = 0; i < 16; ++i) v[i] = m[i];
    return 16;
  };
  auto four = [&](const vec4& x) {
    for (int i = 0; i < 4; ++i) v[i] = x[i];
    return 4;
  };
  switch (pname) {
    // The top of each matrix stack is the vector's back. The stack-depth queries report the
    // vector's size, which includes that current matrix.
    case GL_MODELVIEW_MATRIX: return copy_matrix(c.modelview.back());
    case GL_PROJECTION_MATRIX: return copy_matrix(c.projection.back());
    case GL_TEXTURE_MATRIX: return copy_matrix(c.texture.back());
    case GL_VIEWPORT:
      for (int i = 0; i < 4; ++i) v[i] = s.viewport[i];
      return 4;
    case GL_SCISSOR_BOX:
      for (int i = 0; i < 4; ++i) v[i] = s.scissor[i];
      return 4;
    case GL_DEPTH_RANGE: v[0] = s.depth_near; v[1] = s.depth_far; return 2;
    // List index and mode read 0 whenever no list is being compiled, whatever the last compiled
    // list was.
    case GL_LIST_INDEX: v[0] = c.compiling ? c.compiling_name : 0; return 1;
    case GL_LIST_MODE: v[0] = c.compiling ? c.compiling_mode : 0; return 1;
    case GL_LIST_BASE: v[0] = s.list_base; return 1;
    case GL_MATRIX_MODE: v[0] = s.matrix_mode; return 1;
    case GL_MODELVIEW_STACK_DEPTH: v[0] = static_cast<double>(c.modelview.size()); return 1;
    case GL_PROJECTION_STACK_DEPTH: v[0] = static_cast<double>(c.projection.size()); return 1;
    case GL_TEXTURE_STACK_DEPTH: v[0] = static_cast<double>(c.texture.size()); return 1;
    case GL_MAX_MODELVIEW_STACK_DEPTH: v[0] = MODELVIEW_DEPTH; return 1;
    case GL_MAX_PROJECTION_STACK_DEPTH: v[0] = PROJECTION_DEPTH; return 1;
    case GL_MAX_TEXTURE_STACK_DEPTH: v[0] = TEXTURE_DEPTH; return 1;
    case GL_MAX_NAME_STACK_DEPTH: v[0] = NAME_STACK_DEPTH; return 1;
    case GL_MAX_ATTRIB_STACK_DEPTH: v[0] = ATTRIB_DEPTH; return 1;
    case GL_MAX_LIST_NESTING: v[0] = 64; return 1;
    case GL_MAX_LIGHTS: v[0] = MAX_LIGHTS; return 1;
    case GL_ATTRIB_STACK_DEPTH: v[0] = static_cast<double>(c.attrib_stack.size()); return 1;
    case GL_NAME_STACK_DEPTH: v[0] = static_cast<double>(c.names.size()); return 1;
    case GL_RENDER_MODE: v[0] = c.render_mode; return 1;
    case GL_TEXTURE_BINDING_2D: v[0] = s.bound_texture_2d; return 1;
    case GL_CURRENT_COLOR: return four(s.color);
    case GL_CURRENT_NORMAL: v[0] = s.normal[0]; v[1] = s.normal[1]; v[2] = s.normal[2]; return 3;
    case GL_CURRENT_TEXTURE_COORDS: return four(s.texcoord);
    case GL_CURRENT_RASTER_POSITION: return four(s.raster_position);
    case GL_CURRENT_RASTER_COLOR: return four(s.raster_color);
    case GL_CURRENT_RASTER_POSITION_VALID: v[0] = s.raster_valid; return 1;
    case GL_UNPACK_ALIGNMENT: v[0] = c.pack.unpack_alignment; return 1;
    case GL_UNPACK_ROW_LENGTH: v[0] = c.pack.unpack_row_length; return 1;
    case GL_UNPACK_SKIP_ROWS: v[0] = c.pack.unpack_skip_rows; return 1;
    case GL_UNPACK_SKIP_PIXELS: v[0] = c.pack.unpack_skip_pixels; return 1;
    case GL_UNPACK_SWAP_BYTES: v[0] = c.pack.unpack_swap_bytes; return 1;
    case GL_UNPACK_LSB_FIRST: v[0] = c.pack.unpack_lsb_first; return 1;
    case GL_PACK_ALIGNMENT: v[0] = c.pack.pack_alignment; return 1;
    case GL_PACK_ROW_LENGTH: v[0] = c.pack.pack_row_length; return 1;
    case GL_PACK_SKIP_ROWS: v[0] = c.pack.pack_skip_rows; return 1;
    case GL_PACK_SKIP_PIXELS: v[0] = c.pack.pack_skip_pixels; return 1;
    case GL_DEPTH_FUNC: v[0] = s.depth_func; return 1;
    case GL_DEPTH_WRITEMASK: v[0] = s.depth_mask; return 1;
    case GL_DEPTH_CLEAR_VALUE: v[0] = s.clear_depth; return 1;
    case GL_COLOR_CLEAR_VALUE: return four(s.clear_color);
    case GL_COLOR_WRITEMASK:
      for (int i = 0; i < 4; ++i) v[i] = s.color_mask[i];
      return 4;
    case GL_BLEND_SRC: v[0] = s.blend_src; return 1;
    case GL_BLEND_DST: v[0] = s.blend_dst; return 1;
    case GL_ALPHA_TEST_FUNC: v[0] = s.alpha_func; return 1;
    case GL_ALPHA_TEST_REF: v[0] = s.alpha_ref; return 1;
    case GL_CULL_FACE_MODE: v[0] = s.cull_mode; return 1;
    case GL_FRONT_FACE: v[0] = s.front_face; return 1;
    case GL_SHADE_MODEL: v[0] = s.shade_model; return 1;
    case GL_POLYGON_MODE: v[0] = s.polygon_mode_front; v[1] = s.polygon_mode_back; return 2;
    case GL_POLYGON_OFFSET_FACTOR: v[0] = s.offset_factor; return 1;
    case GL_POLYGON_OFFSET_UNITS: v[0] = s.offset_units; return 1;
    case GL_LIGHT_MODEL_AMBIENT: return four(s.model_ambient);
    case GL_LIGHT_MODEL_LOCAL_VIEWER: v[0] = s.local_viewer; return 1;
    case GL_LIGHT_MODEL_TWO_SIDE: v[0] = s.two_side; return 1;
    case GL_COLOR_MATERIAL_FACE: v[0] = s.color_material_face; return 1;
    case GL_COLOR_MATERIAL_PARAMETER: v[0] = s.color_material_mode; return 1;
    case GL_ZOOM_X: v[0] = s.zoom_x; return 1;
    case GL_ZOOM_Y: v[0] = s.zoom_y; return 1;
    case GL_RED_SCALE: v[0] = s.pixel_scale[0]; return 1;
    case GL_GREEN_SCALE: v[0] = s.pixel_scale[1]; return 1;
    case GL_BLUE_SCALE: v[0] = s.pixel_scale[2]; return 1;
    case GL_ALPHA_SCALE: v[0] = s.pixel_scale[3]; return 1;
    case GL_RED_BIAS: v[0] = s.pixel_bias[0]; return 1;
    case GL_GREEN_BIAS: v[0] = s.pixel_bias[1]; return 1;
    case GL_BLUE_BIAS: v[0] = s.pixel_bias[2]; return 1;
    case GL_ALPHA_BIAS: v[0] = s.pixel_bias[3]; return 1;
    case GL_MAP_COLOR: v[0] = s.map_color; return 1;
    case GL_POINT_SIZE: v[0] = s.point_size; return 1;
    case GL_LINE_WIDTH: v[0] = s.line_width; return 1;
    case GL_PERSPECTIVE_CORRECTION_HINT: v[0] = s.hint_perspective; return 1;
    case GL_LINE_SMOOTH_HINT: v[0] = s.hint_line_smooth; return 1;
    case GL_POLYGON_SMOOTH_HINT: v[0] = s.hint_polygon_smooth; return 1;
    case GL_POINT_SMOOTH_HINT: v[0] = s.hint_point_smooth; return 1;
    case GL_FOG_HINT: v[0] = s.hint_fog; return 1;
    case GL_TEXTURE_ENV_MODE: v[0] = s.tex_env_mode; return 1;
    case GL_DOUBLEBUFFER: v[0] = 1; return 1;
    // These queries depend on the ES context and its surface, so they are asked of ES directly.
    // GL_MAX_VIEWPORT_DIMS fills two values and every other one fills one.
    case GL_RED_BITS: case GL_GREEN_BITS: case GL_BLUE_BITS: case GL_ALPHA_BITS: case GL_DEPTH_BITS:
    case GL_STENCIL_BITS: case GL_MAX_TEXTURE_SIZE: case GL_MAX_VIEWPORT_DIMS: case GL_SUBPIXEL_BITS: {
      GLint got[2] = {0, 0};
      c.es.GetIntegerv(pname, got);
      v[0] = got[0];
      v[1] = got[1];
      return pname == GL_MAX_VIEWPORT_DIMS ? 2 : 1;
    }
    default: {
      // Capability names double as query names. For example, glGetBooleanv(GL_LIGHTING) returns
      // the flag as 0 or 1. Names unknown to both the switch and capability() return -1.
      bool* flag = capability(c.s, pname);
      if (!flag) return -1;
      v[0] = *flag;
      return 1;
    }
  }
}

// The common body of glGetBooleanv/Integerv/Floatv/Doublev. On an unknown name the output is left
// untouched and GL_INVALID_ENUM is set. With no current context nothing is written and no error is
// set. The output array must hold as many values as the query yields, up to 16.
template <typename T>
void get(GLenum pname, T* out) {
  if (!current) return;
  double v[16];
  const int n = query(pname, v);
  if (n < 0) return set_error(GL_INVALID_ENUM);
  for (int i = 0; i < n; ++i) {
    // Booleans come out true for any non-zero value. Integers are rounded to the nearest value
    // with lround: an alpha reference of 0.6 read through glGetIntegerv gives 1, and 0.4 gives 0.
    // Floats and doubles are cast.
    if constexpr (std::is_same_v<T, GLboolean>) out[i] = v[i] != 0 ? GL_TRUE : GL_FALSE;
    else if constexpr (std::is_same_v<T, GLint>) out[i] = static_cast<GLint>(std::lround(v[i]));
    else out[i] = static_cast<T>(v[i]);
  }
}

// An invalid light is rejected before any state changes. No numeric ranges are checked here:
// cutoff, exponent and attenuation values are stored as given.
void light_parameter(GLenum which, GLenum pname, const GLfloat* p) {
  context& c = *current;
  if (which < GL_LIGHT0 || which >= GL_LIGHT0 + MAX_LIGHTS) return set_error(GL_INVALID_ENUM);
  light& l = c.s.lights[which - GL_LIGHT0];
  switch (pname) {
    case GL_AMBIENT: l.ambient = {p[0], p[1], p[2], p[3]}; break;
    case GL_DIFFUSE: l.diffuse = {p[0], p[1], p[2], p[3]}; break;
    case GL_SPECULAR: l.specular = {p[0], p[1], p[2], p[3]}; break;
    // The position is stored in eye space, using the modelview at the time the call runs. When
    // replayed from a list, that is the modelview at replay time. A directional light (w = 0)
    // ignores translation, because w multiplies the translation column.
    case GL_POSITION: l.position = transform(c.modelview.back(), {p[0], p[1], p[2], p[3]}); break;
    case GL_SPOT_DIRECTION: {
      const mat4& m = c.modelview.back();
      // Only the upper 3x3 of the column-major modelview is applied; element (row, column) sits at
      // m[column * 4 + row]. Direction therefore rotates and scales but never translates: under a
      // pure translation the direction is stored unchanged.
      for (int row = 0; row < 3; ++row) l.spot_direction[row] = m[row] * p[0] + m[4 + row] * p[1] + m[8 + row] * p[2];
      break;
    }
    case GL_SPOT_EXPONENT: l.spot_exponent = p[0]; break;
    case GL_SPOT_CUTOFF: l.spot_cutoff = p[0]; break;
    case GL_CONSTANT_ATTENUATION: l.constant = p[0]; break;
    case GL_LINEAR_ATTENUATION: l.linear = p[0]; break;
    case GL_QUADRATIC_ATTENUATION: l.quadratic = p[0]; break;
    default: set_error(GL_INVALID_ENUM);
  }
}

// Unknown names count as 1, so callers read just one value. light_parameter reports the bad name
// afterwards.
int light_parameter_count(GLenum pname) {
  switch (pname) {
    case GL_AMBIENT: case GL_DIFFUSE: case GL_SPECULAR: case GL_POSITION: return 4;
    case GL_SPOT_DIRECTION: return 3;
    default: return 1;
  }
}

void record_light(GLenum which, GLenum pname, const GLfloat* p) {
  if (!current) return;
  // The parameters are copied into a zero-filled array the lambda owns. A replayed list then does
  // not read the caller's pointer, which may no longer be valid. The copy is made before the
  // compiling check so both paths use it.
  std::array<GLfloat, 4> v{};
  std::copy(p, p + light_parameter_count(pname), v.begin());
  if (compiling_now() && record([=] { light_parameter(which, pname, v.data()); })) return;
  light_parameter(which, pname, v.data());
}

// `current` is assumed non-null; the record_ wrappers check it. A face of GL_FRONT_AND_BACK sets
// both materials.
void material_parameter(GLenum face, GLenum pname, const GLfloat* p) {
  context& c = *current;
  for (material* m : {&c.s.front, &c.s.back}) {
    if ((m == &c.s.front && face == GL_BACK) || (m == &c.s.back && face == GL_FRONT)) continue;
    switch (pname) {
      case GL_AMBIENT: m->ambient = {p[0], p[1], p[2], p[3]}; break;
      case GL_DIFFUSE: m->diffuse = {p[0], p[1], p[2], p[3]}; break;
      case GL_SPECULAR: m->specular = {p[0], p[1], p[2], p[3]}; break;
      case GL_EMISSION: m->emission = {p[0], p[1], p[2], p[3]}; break;
      case GL_AMBIENT_AND_DIFFUSE: m->ambient = m->diffuse = {p[0], p[1], p[2], p[3]}; break;
      // Shininess is clamped to [0, 128]: 200 is stored as 128, and -5 as 0.
      case GL_SHININESS: m->shininess = std::clamp(p[0], 0.0f, 128.0f); break;
      // Returning here, rather than breaking, stops the loop at the first face. A bad name is then
      // reported once, and neither material changes.
      default: return set_error(GL_INVALID_ENUM);
    }
  }
}

void record_material(GLenum face, GLenum pname, const GLfloat* p) {
  if (!current) return;
  std::array<GLfloat, 4> v{};
  // Shininess takes one value and every other name takes four. This copy length must agree with
  // what material_parameter reads.
  std::copy(p, p + (pname == GL_SHININESS ? 1 : 4), v.begin());
  if (compiling_now() && record([=] { material_parameter(face, pname, v.data()); })) return;
  material_parameter(face, pname, v.data());
}

void light_model(GLenum pname, const GLfloat* p) {
  attrib_state& s = current->s;
  switch (pname) {
    case GL_LIGHT_MODEL_AMBIENT: s.model_ambient = {p[0], p[1], p[2], p[3]}; break;
    // Both flags are true for any non-zero parameter: 0.5 counts as on.
    case GL_LIGHT_MODEL_LOCAL_VIEWER: s.local_viewer = p[0] != 0; break;
    case GL_LIGHT_MODEL_TWO_SIDE: s.two_side = p[0] != 0; break;
    default: set_error(GL_INVALID_ENUM);
  }
}

void record_light_model(GLenum pname, const GLfloat* p) {
  if (!current) return;
  std::array<GLfloat, 4> v{};
  // The ambient colour takes four values; the two flags take one each.
  std::copy(p, p + (pname == GL_LIGHT_MODEL_AMBIENT ? 4 : 1), v.begin());
  if (compiling_now() && record([=] { light_model(pname, v.data()); })) return;
  light_model(pname, v.data());
}

}  // namespace

}  // namespace pgl

using namespace pgl;

extern "C" {

// Reading the error also clears it. With no context, GL_NO_ERROR is returned.
GLenum GLAPIENTRY glGetError(void) {
  if (!current) return GL_NO_ERROR;
  const GLenum e = current->error;
  current->error = GL_NO_ERROR;
  return e;
}

void GLAPIENTRY glEnable(GLenum cap) { set_capability(cap, true); }
void GLAPIENTRY glDisable(GLenum cap) { set_capability(cap, false); }

// Not recorded into lists, and answered without checking glBegin. An unknown cap reads GL_FALSE
// and sets GL_INVALID_ENUM.
GLboolean GLAPIENTRY glIsEnabled(GLenum cap) {
  if (!current) return GL_FALSE;
  bool* flag = capability(current->s, cap);
  if (!flag) {
    set_error(GL_INVALID_ENUM);
    return GL_FALSE;
  }
  return *flag ? GL_TRUE : GL_FALSE;
}

// All four typed queries share query() and differ only in how get() converts each value.
void GLAPIENTRY glGetBooleanv(GLenum pname, GLboolean* v) { get(pname, v); }
void GLAPIENTRY glGetIntegerv(GLenum pname, GLint* v) { get(pname, v); }
void GLAPIENTRY glGetFloatv(GLenum pname, GLfloat* v) { get(pname, v); }
void GLAPIENTRY glGetDoublev(GLenum pname, GLdouble* v) { get(pname, v); }

// GL_RENDERER comes from the ES context. Version and vendor are fixed strings, and the extension
// list is empty. Both a missing context and an unknown name return null.
const GLubyte* GLAPIENTRY glGetString(GLenum name) {
  if (!current) return nullptr;
  switch (name) {
    case GL_VERSION: return reinterpret_cast<const GLubyte*>("1.1 Palvento portable GL");
    case GL_VENDOR: return reinterpret_cast<const GLubyte*>("Palvento");
    case GL_RENDERER: return current->es.GetString(GL_RENDERER);
    case GL_EXTENSIONS: return reinterpret_cast<const GLubyte*>("");
    default: set_error(GL_INVALID_ENUM); return nullptr;
  }
}

void GLAPIENTRY glPushAttrib(GLbitfield mask) {
  PGL_RECORD(glPushAttrib(mask));
  context& c = *current;
  if (c.inside_begin) return set_error(GL_INVALID_OPERATION);
  if (c.attrib_stack.size() >= ATTRIB_DEPTH) return set_error(GL_STACK_OVERFLOW);
  // The whole state is saved with the mask. Pop copies back only the groups named in the mask, so
  // fields outside them keep any changes made in between. The stack holds at most ATTRIB_DEPTH
  // entries.
  c.attrib_stack.push_back({mask, c.s});
}

void GLAPIENTRY glPopAttrib(void) {
  PGL_RECORD(glPopAttrib());
  context& c = *current;
  if (c.inside_begin) return set_error(GL_INVALID_OPERATION);
  if (c.attrib_stack.empty()) return set_error(GL_STACK_UNDERFLOW);
  // The entry is copied before pop_back destroys it. copy_groups then writes it into the live
  // state.
  const saved_attrib saved = c.attrib_stack.back();
  c.attrib_stack.pop_back();
  copy_groups(c.s, saved.state, saved.mask);
  // For example: push GL_ENABLE_BIT, enable blending, then pop. copy_groups sets s.blend back to
  // false, and this call disables blending in ES.
  apply_fixed_state(c);
}

// The mask is ignored: every push saves the whole pixel-store state. This stack is separate from
// the server attribute stack but has the same ATTRIB_DEPTH limit. The call is never recorded into
// a list.
void GLAPIENTRY glPushClientAttrib(GLbitfield mask) {
  if (!current) return;
  if (current->client_attrib_stack.size() >= ATTRIB_DEPTH) return set_error(GL_STACK_OVERFLOW);
  current->client_attrib_stack.push_back(current->pack);
}

void GLAPIENTRY glPopClientAttrib(void) {
  if (!current) return;
  if (current->client_attrib_stack.empty()) return set_error(GL_STACK_UNDERFLOW);
  current->pack = current->client_attrib_stack.back();
  current->client_attrib_stack.pop_back();
}

void GLAPIENTRY glClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a) {
  PGL_RECORD(glClearColor(r, g, b, a));
  // The stored colour is clamped to [0, 1], so glGet returns 1 after a request for 1.5. ES is
  // passed the values as given.
  current->s.clear_color = {std::clamp(r, 0.f, 1.f), std::clamp(g, 0.f, 1.f), std::clamp(b, 0.f, 1.f), std::clamp(a, 0.f, 1.f)};
  current->es.ClearColor(r, g, b, a);
}

void GLAPIENTRY glClearDepth(GLclampd depth) {
  PGL_RECORD(glClearDepth(depth));
  // The depth is clamped before storing, and ES receives the clamped value.
  current->s.clear_depth = std::clamp(depth, 0.0, 1.0);
  current->es.ClearDepthf(static_cast<float>(current->s.clear_depth));
}

void GLAPIENTRY glClear(GLbitfield mask) {
  PGL_RECORD(glClear(mask));
  if (current->inside_begin) return set_error(GL_INVALID_OPERATION);
  // In selection or feedback mode nothing is drawn, so nothing is cleared.
  if (current->render_mode != GL_RENDER) return;
  // Only bits ES knows reach it. Accumulation or other desktop-only bits are dropped without an
  // error.
  current->es.Clear(mask & (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT));
}

void GLAPIENTRY glBlendFunc(GLenum src, GLenum dst) {
  PGL_RECORD(glBlendFunc(src, dst));
  current->s.blend_src = src;
  current->s.blend_dst = dst;
  current->es.BlendFunc(src, dst);
}

void GLAPIENTRY glAlphaFunc(GLenum func, GLclampf ref) {
  PGL_RECORD(glAlphaFunc(func, ref));
  // GL_NEVER through GL_ALWAYS form one contiguous run of comparison values, so a range check
  // accepts exactly those eight. The alpha test has no ES call; it stays in the layer's state.
  if (func < GL_NEVER || func > GL_ALWAYS) return set_error(GL_INVALID_ENUM);
  current->s.alpha_func = func;
  current->s.alpha_ref = std::clamp(ref, 0.0f, 1.0f);
}

void GLAPIENTRY glDepthFunc(GLenum func) {
  PGL_RECORD(glDepthFunc(func));
  if (func < GL_NEVER || func > GL_ALWAYS) return set_error(GL_INVALID_ENUM);
  current->s.depth_func = func;
  current->es.DepthFunc(func);
}

void GLAPIENTRY glDepthMask(GLboolean flag) {
  PGL_RECORD(glDepthMask(flag));
  current->s.depth_mask = flag;
  current->es.DepthMask(flag);
}

void GLAPIENTRY glColorMask(GLboolean r, GLboolean g, GLboolean b, GLboolean a) {
  PGL_RECORD(glColorMask(r, g, b, a));
  current->s.color_mask = {r != 0, g != 0, b != 0, a != 0};
  current->es.ColorMask(r, g, b, a);
}

void GLAPIENTRY glCullFace(GLenum mode) {
  PGL_RECORD(glCullFace(mode));
  current->s.cull_mode = mode;
  current->es.CullFace(mode);
}

void GLAPIENTRY glFrontFace(GLenum mode) {
  PGL_RECORD(glFrontFace(mode));
  current->s.front_face = mode;
  current->es.FrontFace(mode);
}

void GLAPIENTRY glShadeModel(GLenum mode) {
  PGL_RECORD(glShadeModel(mode));
  if (mode != GL_FLAT && mode != GL_SMOOTH) return set_error(GL_INVALID_ENUM);
  // Shading mode is kept only in the layer's state. ES is never told of it here.
  current->s.shade_model = mode;
}

void GLAPIENTRY glPolygonMode(GLenum face, GLenum mode) {
  PGL_RECORD(glPolygonMode(face, mode));
  // GL_FRONT_AND_BACK sets both faces. The mode value is stored without validation, and nothing is
  // sent to ES.
  if (face != GL_BACK) current->s.polygon_mode_front = mode;
  if (face != GL_FRONT) current->s.polygon_mode_back = mode;
}

void GLAPIENTRY glPolygonOffset(GLfloat factor, GLfloat units) {
  PGL_RECORD(glPolygonOffset(factor, units));
  current->s.offset_factor = factor;
  current->s.offset_units = units;
  current->es.PolygonOffset(factor, units);
}

void GLAPIENTRY glScissor(GLint x, GLint y, GLsizei w, GLsizei h) {
  PGL_RECORD(glScissor(x, y, w, h));
  current->s.scissor = {x, y, w, h};
  current->es.Scissor(x, y, w, h);
}

void GLAPIENTRY glPointSize(GLfloat size) {
  PGL_RECORD(glPointSize(size));
  if (size <= 0) return set_error(GL_INVALID_VALUE);
  // Point size stays in the layer's state only. A size of zero or less is rejected and leaves the
  // old size.
  current->s.point_size = size;
}

void GLAPIENTRY glLineWidth(GLfloat width) {
  PGL_RECORD(glLineWidth(width));
  if (width <= 0) return set_error(GL_INVALID_VALUE);
  current->s.line_width = width;
  current->es.LineWidth(width);
}

// Hint modes are stored without validation. Only the target is checked.
void GLAPIENTRY glHint(GLenum target, GLenum mode) {
  PGL_RECORD(glHint(target, mode));
  attrib_state& s = current->s;
  switch (target) {
    case GL_PERSPECTIVE_CORRECTION_HINT: s.hint_perspective = mode; break;
    case GL_LINE_SMOOTH_HINT: s.hint_line_smooth = mode; break;
    case GL_POLYGON_SMOOTH_HINT: s.hint_polygon_smooth = mode; break;
    case GL_POINT_SMOOTH_HINT: s.hint_point_smooth = mode; break;
    case GL_FOG_HINT: s.hint_fog = mode; break;
    default: set_error(GL_INVALID_ENUM);
  }
}

// Finish and flush are forwarded directly. They are never recorded into a list.
void GLAPIENTRY glFinish(void) {
  if (current) current->es.Finish();
}
void GLAPIENTRY glFlush(void) {
  if (current) current->es.Flush();
}

void GLAPIENTRY glLightfv(GLenum light, GLenum pname, const GLfloat* params) { record_light(light, pname, params); }
void GLAPIENTRY glLightf(GLenum light, GLenum pname, GLfloat param) { record_light(light, pname, &param); }
void GLAPIENTRY glLighti(GLenum light, GLenum pname, GLint param) {
  const GLfloat f = static_cast<GLfloat>(param);
  record_light(light, pname, &f);
}
void GLAPIENTRY glLightiv(GLenum light, GLenum pname, const GLint* params) {
  GLfloat f[4];
  // Exactly as many integers are read as the parameter takes, converted to floats. An unknown name
  // reads one.
  for (int i = 0; i < light_parameter_count(pname); ++i) f[i] = static_cast<GLfloat>(params[i]);
  record_light(light, pname, f);
}

void GLAPIENTRY glGetLightfv(GLenum which, GLenum pname, GLfloat* p) {
  if (!current) return;
  if (which < GL_LIGHT0 || which >= GL_LIGHT0 + MAX_LIGHTS) return set_error(GL_INVALID_ENUM);
  const light& l = current->s.lights[which - GL_LIGHT0];
  auto four = [&](const vec4& v) { std::copy(v.begin(), v.end(), p); };
  switch (pname) {
    case GL_AMBIENT: four(l.ambient); break;
    case GL_DIFFUSE: four(l.diffuse); break;
    case GL_SPECULAR: four(l.specular); break;
    // The position returned is the stored eye-space one, not the value that was passed in. `p`
    // must hold four floats, or three for the spot direction.
    case GL_POSITION: four(l.position); break;
    case GL_SPOT_DIRECTION: std::copy(l.spot_direction.begin(), l.spot_direction.end(), p); break;
    case GL_SPOT_EXPONENT: p[0] = l.spot_exponent; break;
    case GL_SPOT_CUTOFF: p[0] = l.spot_cutoff; break;
    case GL_CONSTANT_ATTENUATION: p[0] = l.constant; break;
    case GL_LINEAR_ATTENUATION: p[0] = l.linear; break;
    case GL_QUADRATIC_ATTENUATION: p[0] = l.quadratic; break;
    default: set_error(GL_INVALID_ENUM);
  }
}

void GLAPIENTRY glMaterialfv(GLenum face, GLenum pname, const GLfloat* params) { record_material(face, pname, params); }
void GLAPIENTRY glMaterialf(GLenum face, GLenum pname, GLfloat param) { record_material(face, pname, &param); }
void GLAPIENTRY glMateriali(GLenum face, GLenum pname, GLint param) {
  const GLfloat f = static_cast<GLfloat>(param);
  record_material(face, pname, &f);
}

void GLAPIENTRY glLightModelfv(GLenum pname, const GLfloat* params) { record_light_model(pname, params); }
void GLAPIENTRY glLightModelf(GLenum pname, GLfloat param) { record_light_model(pname, &param); }
void GLAPIENTRY glLightModeli(GLenum pname, GLint param) {
  const GLfloat f = static_cast<GLfloat>(param);
  record_light_model(pname, &f);
}

void GLAPIENTRY glColorMaterial(GLenum face, GLenum mode) {
  PGL_RECORD(glColorMaterial(face, mode));
  current->s.color_material_face = face;
  current->s.color_material_mode = mode;
  // If colour material is already on, the new face and mode take effect at once: the current
  // colour is copied into the newly tracked material field.
  track_color_material(*current);
}

}  // extern "C"
