// The draw path: one ES program doing GL 1.1's vertex transform, per-vertex light model
// (lights, materials, colour material, local viewer, two-sided, GL_NORMALIZE), texture
// environment and alpha test, fed from the layer's state as uniforms at each draw. Flat shading
// uses a second program: flat outputs on ES 3, vertices expanded to their primitive's provoking
// vertex on ES 2 (which has no flat outputs).
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "context.h"

namespace pgl {

// Fixed attribute indices, bound by name in link before every program links, so all variants agree
// and bind_vertex_layout can point arrays at them without asking the program. Only the ES 2 flat
// programs declare aShadePosition; elsewhere the A_SHADE_POSITION binding names nothing the shader
// declares and goes unread.
enum attribute_location : GLuint { A_POSITION = 0, A_NORMAL = 1, A_COLOR = 2, A_TEXCOORD = 3, A_SHADE_POSITION = 4 };


namespace {

// Not a whole shader: link puts header (the IN, OUT and FLAT macros, and SHADE_EXPANDED) and then
// constants in front of it. So uLighting, uLightCount, uColorMaterial and the other u-names not
// declared here are compile-time constants. The light loop has the literal bound 8 and breaks at
// uLightCount, because the light uniforms hold only the enabled lights, packed from index 0.
// uSpot.y is -2 for a 180-degree cut-off, below any cosine, so the cone test is skipped. A light
// whose w is 0 is directional and unattenuated.
const char* VERTEX_BODY = R"(
uniform mat4 uMVP, uModelView, uTextureMatrix;
uniform mat3 uNormalMatrix;
uniform vec4 uModelAmbient;
uniform vec4 uLightAmbient[8], uLightDiffuse[8], uLightSpecular[8], uLightPosition[8];
uniform vec3 uSpotDirection[8];
uniform vec2 uSpot[8];            // exponent, cosine of the cut-off (-1: no cone)
uniform vec3 uAttenuation[8];
uniform vec4 uMaterial[8];        // front ambient, diffuse, specular, emission; back the same
uniform vec2 uShininess;
uniform float uPointSize;
IN vec3 aPosition;
IN vec3 aNormal;
IN vec4 aColor;
IN vec2 aTexCoord;
#ifdef SHADE_EXPANDED
// Flat shading without flat outputs: every vertex carries its primitive's provoking vertex's
// normal and colour, and its position here, so all of them are lit alike.
IN vec3 aShadePosition;
#define SHADE_POSITION aShadePosition
#else
#define SHADE_POSITION aPosition
#endif
FLAT OUT vec4 vFront;
FLAT OUT vec4 vBack;
OUT vec4 vTexCoord;

vec4 shade(vec3 n, vec3 p, int face) {
  int base = face * 4;
  vec4 ambient = uMaterial[base], diffuse = uMaterial[base + 1];
  vec4 specular = uMaterial[base + 2], emission = uMaterial[base + 3];
  float shininess = face == 0 ? uShininess.x : uShininess.y;
  int bit = face == 0 ? 1 : 2;
  bool tracks = uColorMaterial != 0 && (uColorMaterialFaces == 3 || uColorMaterialFaces == bit);
  if (tracks) {
    if (uColorMaterial == 1 || uColorMaterial == 3) ambient = aColor;
    if (uColorMaterial == 2 || uColorMaterial == 3) diffuse = aColor;
    if (uColorMaterial == 4) specular = aColor;
    if (uColorMaterial == 5) emission = aColor;
  }
  vec3 color = emission.rgb + uModelAmbient.rgb * ambient.rgb;
  for (int i = 0; i < 8; ++i) {
    if (i >= uLightCount) break;
    vec3 l;
    float attenuation = 1.0;
    if (uLightPosition[i].w != 0.0) {
      vec3 d = uLightPosition[i].xyz / uLightPosition[i].w - p;
      float distance = length(d);
      l = d / distance;
      attenuation = 1.0 / (uAttenuation[i].x + uAttenuation[i].y * distance + uAttenuation[i].z * distance * distance);
      if (uSpot[i].y > -1.0) {
        float cone = dot(-l, uSpotDirection[i]);
        attenuation = cone < uSpot[i].y ? 0.0 : attenuation * pow(max(cone, 0.0), uSpot[i].x);
      }
    } else {
      l = normalize(uLightPosition[i].xyz);
    }
    vec3 term = uLightAmbient[i].rgb * ambient.rgb;
    float nl = dot(n, l);
    if (nl > 0.0) {
      term += nl * uLightDiffuse[i].rgb * diffuse.rgb;
      vec3 h = normalize(l + (uLocalViewer ? normalize(-p) : vec3(0.0, 0.0, 1.0)));
      float nh = max(dot(n, h), 0.0);
      float f = shininess == 0.0 ? 1.0 : pow(nh, shininess);
      term += f * uLightSpecular[i].rgb * specular.rgb;
    }
    color += attenuation * term;
  }
  return clamp(vec4(color, diffuse.a), 0.0, 1.0);
}

void main() {
  vec4 position = vec4(aPosition, 1.0);
  gl_Position = uMVP * position;
  gl_PointSize = uPointSize;
  vTexCoord = uTextureMatrix * vec4(aTexCoord, 0.0, 1.0);
  if (uLighting) {
    vec4 eye = uModelView * vec4(SHADE_POSITION, 1.0);
    vec3 n = uNormalMatrix * aNormal;
    if (uNormalize) n = normalize(n);
    vFront = shade(n, eye.xyz, 0);
    vBack = uTwoSide ? shade(-n, eye.xyz, 1) : vFront;
  } else {
    vFront = aColor;
    vBack = aColor;
  }
}
)";

// Compiled after header and the fragment constants. The colour is chosen per fragment by facing,
// so two-sided lighting needs no second pass. The texture coordinate is divided by w so that a
// projective texture matrix works. A bitmap texel with alpha 0 is discarded before the environment
// is applied. uAlphaFunc 1 matches no clause of pass, so it discards every fragment; 0 keeps them
// all.
const char* FRAGMENT_BODY = R"(
uniform vec4 uEnvColor;
uniform float uAlphaRef;
uniform sampler2D uSampler;
FLAT IN vec4 vFront;
FLAT IN vec4 vBack;
IN vec4 vTexCoord;

void main() {
  vec4 c = gl_FrontFacing ? vFront : vBack;
  if (uTexturing) {
    vec4 t = TEXTURE(uSampler, vTexCoord.xy / vTexCoord.w);
    if (uBitmap && t.a == 0.0) discard;
    if (uEnvMode == 0) c = c * t;
    else if (uEnvMode == 1) c = uTextureAlpha ? t : vec4(t.rgb, c.a);
    else if (uEnvMode == 2) c = uTextureAlpha ? vec4(mix(c.rgb, t.rgb, t.a), c.a) : vec4(t.rgb, c.a);
    else c = vec4(mix(c.rgb, uEnvColor.rgb, t.rgb), uTextureAlpha ? c.a * t.a : c.a);
  }
  float a = c.a;
  bool pass = uAlphaFunc == 0 || (uAlphaFunc == 2 && a < uAlphaRef) || (uAlphaFunc == 3 && a <= uAlphaRef) ||
              (uAlphaFunc == 4 && a == uAlphaRef) || (uAlphaFunc == 5 && a >= uAlphaRef) ||
              (uAlphaFunc == 6 && a > uAlphaRef) || (uAlphaFunc == 7 && a != uAlphaRef);
  if (!pass) discard;
  FRAG_COLOR = c;
}
)";

// The switches of the fixed-function state a program is made for, constants in its source (the
// driver then compiles only the path they take): flat or smooth shading; lighting with its
// lights, colour material, two sides and local viewer; the texture environment; the alpha test.
struct variant {
  // flat picks the header path (a flat qualifier on ES 3, SHADE_EXPANDED on ES 2) instead of
  // becoming a constant; the other switches become constants.
  bool flat = false, lighting = false, normalize = false, two_side = false, local_viewer = false;
  int color_material = 0;        // 0 none, 1 ambient, 2 diffuse, 3 both, 4 specular, 5 emission
  int color_material_faces = 3;  // 1 front, 2 back, 3 both
  // Enabled lights, 0 to 8: the shader's arrays hold 8, and use_state packs the light data into
  // arrays sized for 8.
  int light_count = 0;
  bool texturing = false, texture_alpha = false, bitmap = false;
  int env_mode = 0;    // 0 modulate, 1 replace, 2 decal, 3 blend
  int alpha_func = 0;  // 0 always, 1 never, 2 less, 3 lequal, 4 equal, 5 gequal, 6 greater, 7 notequal

  // Packs every field into 22 bits, each field in a width that holds its range, so different
  // variants get different keys: 8 flags, then 3 bits of colour material, 2 of faces, 4 of light
  // count, 2 of environment and 3 of alpha function. The default variant (faces 3, everything else
  // 0) gives 3 << 9 = 1536.
  uint32_t key() const {
    uint32_t k = 0;
    for (bool b : {flat, lighting, normalize, two_side, local_viewer, texturing, texture_alpha, bitmap}) k = k << 1 | b;
    k = k << 3 | static_cast<uint32_t>(color_material);
    k = k << 2 | static_cast<uint32_t>(color_material_faces);
    k = k << 4 | static_cast<uint32_t>(light_count);
    k = k << 2 | static_cast<uint32_t>(env_mode);
    return k << 3 | static_cast<uint32_t>(alpha_func);
  }
};

// Builds the GLSL const declarations for the variant, using the names the bodies read: the
// lighting switches for the vertex half, or the texture and alpha switches for the fragment half.
std::string constants(const variant& v, bool vertex) {
  auto b = [](bool on) { return on ? "true" : "false"; };
  // Both texts are far shorter than 512 characters; snprintf would truncate rather than overrun.
  char text[512];
  if (vertex)
    std::snprintf(text, sizeof text,
                  "const bool uLighting = %s, uNormalize = %s, uTwoSide = %s, uLocalViewer = %s;\n"
                  "const int uColorMaterial = %d, uColorMaterialFaces = %d, uLightCount = %d;\n",
                  b(v.lighting), b(v.normalize), b(v.two_side), b(v.local_viewer), v.color_material,
                  v.color_material_faces, v.light_count);
  else
    std::snprintf(text, sizeof text,
                  "const bool uTexturing = %s, uTextureAlpha = %s, uBitmap = %s;\n"
                  "const int uEnvMode = %d, uAlphaFunc = %d;\n",
                  b(v.texturing), b(v.texture_alpha), b(v.bitmap), v.env_mode, v.alpha_func);
  return text;
}

// The preamble for one shader stage. It leads the source because #version must come first. It
// defines the IN, OUT, FLAT, FRAG_COLOR and TEXTURE macros, which the bodies use in place of the
// keywords that differ between GLSL ES 1.00 and 3.00.
std::string header(int es_major, bool vertex, bool flat) {
  std::string h;
  if (es_major >= 3) {
    h = "#version 300 es\nprecision highp float;\n";
    // GLSL ES 3.00 has no gl_FragColor or texture2D, so the fragment stage declares its own output
    // and maps TEXTURE to texture.
    h += vertex ? "#define IN in\n#define OUT out\n" : "#define IN in\nout vec4 fragColor;\n#define FRAG_COLOR fragColor\n#define TEXTURE texture\n";
    h += flat ? "#define FLAT flat\n" : "#define FLAT\n";
  } else {
    // High precision is optional in ES 2 fragment shaders, so the fragment stage falls back to
    // mediump when GL_FRAGMENT_PRECISION_HIGH is not defined.
    h = vertex ? "#version 100\nprecision highp float;\n#define IN attribute\n#define OUT varying\n"
               : "#version 100\n#ifdef GL_FRAGMENT_PRECISION_HIGH\nprecision highp float;\n#else\nprecision mediump float;\n#endif\n"
                 "#define IN varying\n#define FRAG_COLOR gl_FragColor\n#define TEXTURE texture2D\n";
    // ES 2 has no flat qualifier, so FLAT is empty; flat shading instead reads aShadePosition
    // through SHADE_EXPANDED.
    h += "#define FLAT\n";
    if (flat) h += "#define SHADE_EXPANDED\n";
  }
  return h;
}

// Whether a shader compiled or a program linked; prints the driver's log when not.
template <typename Status, typename Log>
bool succeeded(GLuint object, GLenum status, Status get_status, Log get_log, const char* what) {
  GLint ok = 0;
  get_status(object, status, &ok);
  if (ok) return true;
  char log[2048] = {0};
  get_log(object, sizeof log, nullptr, log);
  std::fprintf(stderr, "portable GL: %s: %s\n", what, log);
  return false;
}

// Returns the shader name, or 0 when compilation fails (after succeeded has printed the log).
GLuint compile(context& c, GLenum kind, const std::string& source) {
  const GLuint shader = c.es.CreateShader(kind);
  const char* text = source.c_str();
  c.es.ShaderSource(shader, 1, &text, nullptr);
  c.es.CompileShader(shader);
  const bool ok = succeeded(shader, 0x8B81 /* COMPILE_STATUS */, c.es.GetShaderiv, c.es.GetShaderInfoLog,
                            "shader does not compile");
  return ok ? shader : 0;
}

// Builds and links the program for v, stores its uniform locations in where and returns its name.
// Returns 0 when a shader does not compile or the program does not link; where is set only on
// success.
GLuint link(context& c, const variant& v, std::unique_ptr<program_locations>& where) {
  const GLuint vs =
      compile(c, 0x8B31 /* VERTEX_SHADER */, header(c.es_major, true, v.flat) + constants(v, true) + VERTEX_BODY);
  const GLuint fs =
      compile(c, 0x8B30 /* FRAGMENT_SHADER */, header(c.es_major, false, v.flat) + constants(v, false) + FRAGMENT_BODY);
  if (!vs || !fs) return 0;
  const GLuint p = c.es.CreateProgram();
  c.es.AttachShader(p, vs);
  c.es.AttachShader(p, fs);
  // Attribute bindings take effect at link time, so they must come before LinkProgram.
  c.es.BindAttribLocation(p, A_POSITION, "aPosition");
  c.es.BindAttribLocation(p, A_NORMAL, "aNormal");
  c.es.BindAttribLocation(p, A_COLOR, "aColor");
  c.es.BindAttribLocation(p, A_TEXCOORD, "aTexCoord");
  c.es.BindAttribLocation(p, A_SHADE_POSITION, "aShadePosition");
  c.es.LinkProgram(p);
  // The shaders go with the program.
  c.es.DeleteShader(vs);
  c.es.DeleteShader(fs);
  if (!succeeded(p, 0x8B82 /* LINK_STATUS */, c.es.GetProgramiv, c.es.GetProgramInfoLog, "program does not link"))
    return 0;
  // Locations are looked up once per program. The driver may drop a uniform that the variant's
  // constants leave unread; such a uniform gets -1, which unchanged treats as nothing to upload.
  auto l = std::make_unique<program_locations>();
  auto at = [&](const char* name) { return c.es.GetUniformLocation(p, name); };
  l->mvp = at("uMVP");
  l->modelview = at("uModelView");
  l->normal_matrix = at("uNormalMatrix");
  l->texture_matrix = at("uTextureMatrix");
  l->model_ambient = at("uModelAmbient");
  l->light_ambient = at("uLightAmbient");
  l->light_diffuse = at("uLightDiffuse");
  l->light_specular = at("uLightSpecular");
  l->light_position = at("uLightPosition");
  l->spot_direction = at("uSpotDirection");
  l->spot = at("uSpot");
  l->attenuation = at("uAttenuation");
  l->material = at("uMaterial");
  l->shininess = at("uShininess");
  l->env_color = at("uEnvColor");
  l->alpha_ref = at("uAlphaRef");
  l->point_size = at("uPointSize");
  l->sampler = at("uSampler");
  // The sampler uniform is program state, so it is set to unit 0 once, here. Uniform1i needs the
  // program to be current, and used_program is updated so use_program does not switch to it again.
  c.es.UseProgram(p);
  c.used_program = p;
  c.es.Uniform1i(l->sampler, 0);
  where = std::move(l);
  return p;
}

// The program made for `v` (linked at its first use), made current.
program_locations& use_program(context& c, const variant& v) {
  // One cache entry per variant key. The entry is created empty on first lookup and linked then;
  // later draws with the same state only switch programs.
  auto& entry = c.programs[v.key()];
  if (!entry.program) entry.program = link(c, v, entry.locations);
  // UseProgram is skipped when the program is already current, as tracked in used_program.
  if (c.used_program != entry.program) {
    c.es.UseProgram(entry.program);
    c.used_program = entry.program;
  }
  // A variant that does not link (where the first one did) has no locations: nothing is set.
  if (!entry.locations) entry.locations = std::make_unique<program_locations>();
  return *entry.locations;
}

// Maps GL's alpha function to the fragment shader's code; GL_ALWAYS and any unknown value give 0,
// which passes every fragment.
int alpha_code(GLenum f) {
  switch (f) {
    case GL_NEVER: return 1;
    case GL_LESS: return 2;
    case GL_LEQUAL: return 3;
    case GL_EQUAL: return 4;
    case GL_GEQUAL: return 5;
    case GL_GREATER: return 6;
    case GL_NOTEQUAL: return 7;
    default: return 0;
  }
}

// Maps GL's colour material mode to the shader's code; an unknown mode gives 0, so no material
// tracks the vertex colour.
int color_material_code(GLenum mode) {
  switch (mode) {
    case GL_AMBIENT: return 1;
    case GL_DIFFUSE: return 2;
    case GL_AMBIENT_AND_DIFFUSE: return 3;
    case GL_SPECULAR: return 4;
    case GL_EMISSION: return 5;
    default: return 0;
  }
}

// Uniform uploads skipped when the program already holds the same values (each program keeps
// what it was last given), so that draws under unchanged state cost the driver no new constants.
bool unchanged(program_locations& l, GLint location, const void* data, size_t bytes) {
  // -1 is the location of a uniform the program lacks; reporting it as unchanged skips the upload.
  if (location < 0) return true;
  // uploaded is indexed by location and grows to hold the highest location seen. A slot that was
  // never filled is empty, so its first upload always goes through.
  if (l.uploaded.size() <= static_cast<size_t>(location)) l.uploaded.resize(location + 1);
  std::vector<uint8_t>& held = l.uploaded[location];
  // Same size and same bytes means the program still holds this value. Otherwise the new bytes are
  // recorded and the caller uploads. A change in light count changes the size, so it uploads too.
  if (held.size() == bytes && std::memcmp(held.data(), data, bytes) == 0) return true;
  held.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + bytes);
  return false;
}
void uniform1f(context& c, program_locations& l, GLint at, GLfloat v) {
  if (!unchanged(l, at, &v, sizeof v)) c.es.Uniform1f(at, v);
}
// N is the number of floats per element: 2, 3 and 4 are vectors, 9 is a 3x3 matrix and anything
// else (16 here) is a 4x4. All count elements are compared and uploaded together.
template <int N>
void uniform_fv(context& c, program_locations& l, GLint at, GLsizei count, const GLfloat* v) {
  if (unchanged(l, at, v, sizeof(GLfloat) * N * count)) return;
  if constexpr (N == 2) c.es.Uniform2fv(at, count, v);
  else if constexpr (N == 3) c.es.Uniform3fv(at, count, v);
  else if constexpr (N == 4) c.es.Uniform4fv(at, count, v);
  else if constexpr (N == 9) c.es.UniformMatrix3fv(at, count, GL_FALSE, v);
  else c.es.UniformMatrix4fv(at, count, GL_FALSE, v);
}

// Makes the program of the state's variant current with the fixed-function state's uniforms,
// and binds the texture. For a window image (glDrawPixels, glBitmap), the variant is the
// state's with lighting off and the image as a replacing (or, for a bitmap, masking) texture.
program_locations& use_state(context& c, bool image = false, bool bitmap = false) {
  const attrib_state& s = c.s;
  variant v;
  // Fields not set here keep their defaults. An image or unlit draw has lighting off and colour
  // material faces 3, so such draws share one program whatever the lighting state.
  v.flat = s.shade_model == GL_FLAT;
  v.alpha_func = s.alpha_test ? alpha_code(s.alpha_func) : 0;
  const texture_object* texture = nullptr;
  if (image) {
    // The window image always samples the texture passed to draw_window_image and keeps that
    // texture's alpha.
    v.texturing = v.texture_alpha = true;
    v.bitmap = bitmap;
    // Pixels use replace, so with texture_alpha the fragment is the texel itself. A bitmap uses
    // modulate: raster colour times texel, after texels with alpha 0 are discarded.
    v.env_mode = bitmap ? 0 : 1;
  } else {
    v.lighting = s.lighting;
    if (s.lighting) {
      v.normalize = s.normalize;
      v.two_side = s.two_side;
      v.local_viewer = s.local_viewer;
      v.color_material = s.color_material ? color_material_code(s.color_material_mode) : 0;
      // Any face other than GL_FRONT or GL_BACK counts as both.
      v.color_material_faces = s.color_material_face == GL_FRONT ? 1 : s.color_material_face == GL_BACK ? 2 : 3;
      // Counts enabled lights only. The uniform arrays below pack the same lights in the same
      // order, so index i in the shader is the i-th enabled light.
      for (const light& li : s.lights) v.light_count += li.enabled;
    }
    if (s.texture_2d) {
      auto it = c.textures.find(s.bound_texture_2d);
      // Texturing is used only when a texture object exists for the bound name and has a nonzero
      // size; otherwise the draw is untextured.
      if (it != c.textures.end() && it->second.width > 0 && it->second.height > 0) texture = &it->second;
    }
    v.texturing = texture != nullptr;
    if (texture) {
      v.texture_alpha = texture->has_alpha;
      // GL_MODULATE and any unknown mode give 0.
      v.env_mode = s.tex_env_mode == GL_REPLACE ? 1 : s.tex_env_mode == GL_DECAL ? 2 : s.tex_env_mode == GL_BLEND ? 3 : 0;
    }
  }
  program_locations& l = use_program(c, v);
  // The current tops of the modelview and projection stacks; positions reach clip space through
  // their product, projection times modelview.
  const mat4& mv = c.modelview.back();
  const mat4 mvp = multiply(c.projection.back(), mv);
  uniform_fv<16>(c, l, l.mvp, 1, mvp.data());
  uniform_fv<16>(c, l, l.texture_matrix, 1, c.texture.back().data());
  uniform1f(c, l, l.point_size, s.point_size);
  if (v.lighting) {
    // Only lit programs read the modelview and the normal matrix, so unlit draws skip them.
    uniform_fv<16>(c, l, l.modelview, 1, mv.data());
    mat4 inverse;
    // A singular modelview has no inverse; the identity is used instead, so normals pass through
    // untransformed.
    if (!invert(mv, inverse)) inverse = identity();
    // The normal matrix: the inverse's upper 3x3, transposed.
    float n[9];
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 3; ++col) n[col * 3 + row] = inverse[row * 4 + col];
    uniform_fv<9>(c, l, l.normal_matrix, 1, n);
    uniform_fv<4>(c, l, l.model_ambient, 1, s.model_ambient.data());
    // Sized for 8 lights: 4 floats each for the colours and the position, 3 for direction and
    // attenuation, 2 for spot.
    float amb[32], dif[32], spe[32], pos[32], dir[24], spot[16], att[24];
    int count = 0;
    for (const light& li : s.lights) {
      if (!li.enabled) continue;
      for (int k = 0; k < 4; ++k) {
        amb[count * 4 + k] = li.ambient[k];
        dif[count * 4 + k] = li.diffuse[k];
        spe[count * 4 + k] = li.specular[k];
        // The position is uploaded as stored; the shader compares it with eye-space vertex
        // positions.
        pos[count * 4 + k] = li.position[k];
      }
      const float dl = std::sqrt(li.spot_direction[0] * li.spot_direction[0] + li.spot_direction[1] * li.spot_direction[1] +
                                 li.spot_direction[2] * li.spot_direction[2]);
      // The spot direction is normalised for the cosine test; a zero vector gives 0, 0, 0.
      for (int k = 0; k < 3; ++k) dir[count * 3 + k] = dl > 0 ? li.spot_direction[k] / dl : 0;
      spot[count * 2] = li.spot_exponent;
      // The cut-off's cosine. A 180-degree cut-off gives -2, which the shader's > -1 test reads as
      // no cone. A 30-degree cut-off gives about 0.866, which lights only vertices within 30
      // degrees of the direction.
      spot[count * 2 + 1] = li.spot_cutoff == 180 ? -2.0f : static_cast<float>(std::cos(li.spot_cutoff * M_PI / 180.0));
      att[count * 3] = li.constant;
      att[count * 3 + 1] = li.linear;
      att[count * 3 + 2] = li.quadratic;
      ++count;
    }
    // With no light enabled, the light arrays keep their last values; the shader's loop stops
    // before reading them.
    if (count) {
      uniform_fv<4>(c, l, l.light_ambient, count, amb);
      uniform_fv<4>(c, l, l.light_diffuse, count, dif);
      uniform_fv<4>(c, l, l.light_specular, count, spe);
      uniform_fv<4>(c, l, l.light_position, count, pos);
      uniform_fv<3>(c, l, l.spot_direction, count, dir);
      uniform_fv<2>(c, l, l.spot, count, spot);
      uniform_fv<3>(c, l, l.attenuation, count, att);
    }
    // Front material in elements 0 to 3 and back in 4 to 7, each as ambient, diffuse, specular,
    // emission, matching the shader's face * 4 base.
    float materials[32];
    const material* faces[2] = {&s.front, &s.back};
    for (int f = 0; f < 2; ++f) {
      const material& m = *faces[f];
      for (int k = 0; k < 4; ++k) {
        materials[f * 16 + k] = m.ambient[k];
        materials[f * 16 + 4 + k] = m.diffuse[k];
        materials[f * 16 + 8 + k] = m.specular[k];
        materials[f * 16 + 12 + k] = m.emission[k];
      }
    }
    uniform_fv<4>(c, l, l.material, 8, materials);
    const float shininess[2] = {s.front.shininess, s.back.shininess};
    uniform_fv<2>(c, l, l.shininess, 1, shininess);
  }
  // Binds the state's texture. The environment colour is read only by the blend mode, but it goes
  // through the cache whenever a texture is used.
  if (texture) {
    c.es.BindTexture(GL_TEXTURE_2D, texture->es_name);
    uniform_fv<4>(c, l, l.env_color, 1, s.tex_env_color.data());
  }
  // Sent on every draw, even with the alpha test off; the cache makes this free when the value has
  // not changed.
  uniform1f(c, l, l.alpha_ref, s.alpha_ref);
  return l;
}

}  // namespace

// Links the default variant's program and then creates the stream buffer. Returns false if the
// program fails, and no buffer is made in that case.
bool make_programs(context& c) {
  // The variant of a new context's state, linked now: a driver that cannot build the layer's
  // programs is found at once.
  auto& entry = c.programs[variant().key()];
  entry.program = link(c, variant(), entry.locations);
  if (!entry.program) return false;
  c.es.GenBuffers(1, &c.stream_buffer);
  return true;
}

// True when draws must go through expand_flat and the SHADE_EXPANDED program.
bool flat_expanded(const context& c) { return c.es_major < 3 && c.s.shade_model == GL_FLAT; }

// Floats per interleaved vertex: position always, then each attribute that is present. Normal and
// colour give 3 + 3 + 4 = 10; all four attributes give 15.
GLsizei vertex_floats(uint8_t attributes) {
  GLsizei n = 3;
  if (attributes & HAS_NORMAL) n += 3;
  if (attributes & HAS_COLOR) n += 4;
  if (attributes & HAS_TEXCOORD) n += 2;
  if (attributes & HAS_SHADE_POSITION) n += 3;
  return n;
}

// Appends count vertices to out. Each keeps its own position and texture coordinate but takes its
// primitive's provoking vertex's normal and colour, followed by that vertex's position as the
// shade position, so each output vertex has n + 3 floats. The input must not already carry a shade
// position, because the offsets assume it is absent.
void expand_flat(GLenum mode, const float* in, GLsizei count, uint8_t attributes, std::vector<float>& out) {
  // Triangles come in threes and lines in twos; any other mode is taken vertex by vertex, so each
  // vertex provokes itself.
  const GLsizei group = mode == GL_TRIANGLES ? 3 : mode == GL_LINES ? 2 : 1;
  const GLsizei n = vertex_floats(attributes);
  const GLsizei normal_at = 3, color_at = normal_at + ((attributes & HAS_NORMAL) ? 3 : 0);
  const GLsizei texcoord_at = color_at + ((attributes & HAS_COLOR) ? 4 : 0);
  // out is appended to, not replaced, so make_flat_buffer can collect several batches in one
  // vector.
  out.reserve(out.size() + static_cast<size_t>(count) * (n + 3));
  for (GLsizei i = 0; i < count; ++i) {
    const float* v = in + static_cast<size_t>(i) * n;
    // The provoking vertex: the last of the vertex's triangle or line (decompose puts it there).
    const GLsizei last = std::min<GLsizei>(i - i % group + group - 1, count - 1);
    const float* p = in + static_cast<size_t>(last) * n;
    out.insert(out.end(), v, v + 3);
    if (attributes & HAS_NORMAL) out.insert(out.end(), p + normal_at, p + normal_at + 3);
    if (attributes & HAS_COLOR) out.insert(out.end(), p + color_at, p + color_at + 4);
    if (attributes & HAS_TEXCOORD) out.insert(out.end(), v + texcoord_at, v + texcoord_at + 2);
    // The provoking position comes last, matching the order bind_vertex_layout reads: position,
    // normal, colour, texture coordinate, shade position.
    out.insert(out.end(), p, p + 3);
  }
}

// Points the attributes at an interleaved layout in buffer, starting offset bytes in. Position
// comes first, then normal, colour, texture coordinate and shade position, each only when
// attributes has its bit. The stride is the full vertex, and each present attribute advances next
// by its size.
void bind_vertex_layout(context& c, GLuint buffer, uint8_t attributes, GLint offset, const batch* from) {
  c.es.BindBuffer(0x8892 /* ARRAY_BUFFER */, buffer);
  const GLsizei stride = vertex_floats(attributes) * static_cast<GLsizei>(sizeof(float));
  // Converts a float offset within the vertex to the byte pointer that VertexAttribPointer takes
  // for a bound buffer.
  auto at = [&](GLint floats) { return reinterpret_cast<const void*>(static_cast<intptr_t>(offset + floats * sizeof(float))); };
  GLint next = 0;
  c.es.EnableVertexAttribArray(A_POSITION);
  c.es.VertexAttribPointer(A_POSITION, 3, GL_FLOAT, GL_FALSE, stride, at(next));
  next += 3;
  const attrib_state& s = c.s;
  // Each attribute from the buffer, or, where the vertices do not carry it, the batch's constant
  // or the current value.
  auto attribute = [&](uint8_t bit, GLuint location, GLint size, const float* current) {
    if (attributes & bit) {
      c.es.EnableVertexAttribArray(location);
      c.es.VertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride, at(next));
      next += size;
    } else {
      c.es.DisableVertexAttribArray(location);
      // Missing components take GL's defaults: z is 0 for a two-component texture coordinate, and
      // w is 1.
      c.es.VertexAttrib4f(location, current[0], current[1], size > 2 ? current[2] : 0, size > 3 ? current[3] : 1);
    }
  };
  const float origin[3] = {0, 0, 0};
  // Without a batch, missing attributes take the current normal, colour and texture coordinate. A
  // batch's constants bits name the attributes it holds as one value for all its vertices.
  const uint8_t constants = from ? from->constants : 0;
  const vertex* k = from ? &from->constant : nullptr;
  attribute(HAS_NORMAL, A_NORMAL, 3, (constants & HAS_NORMAL) ? k->normal.data() : s.normal.data());
  attribute(HAS_COLOR, A_COLOR, 4, (constants & HAS_COLOR) ? k->color.data() : s.color.data());
  attribute(HAS_TEXCOORD, A_TEXCOORD, 2, (constants & HAS_TEXCOORD) ? k->texcoord.data() : s.texcoord.data());
  // An absent shade position defaults to the origin. Only SHADE_EXPANDED programs read it, and the
  // expanded draws here supply it.
  attribute(HAS_SHADE_POSITION, A_SHADE_POSITION, 3, origin);
}

namespace {

// Streams interleaved vertices of the given layout and draws them with the program in use.
void stream_draw(context& c, GLenum mode, const float* data, GLsizei count, uint8_t attributes) {
  // Uploads count vertices to the shared stream buffer, replacing its previous contents, then
  // draws them from offset 0.
  c.es.BindBuffer(0x8892, c.stream_buffer);
  c.es.BufferData(0x8892, static_cast<long>(count * vertex_floats(attributes) * sizeof(float)), data,
                  0x88E0 /* STREAM_DRAW */);
  bind_vertex_layout(c, c.stream_buffer, attributes, 0);
  c.es.DrawArrays(mode, 0, count);
}

// The 12-float layout that draw_vertices packs: position, normal, colour, texture coordinate.
constexpr uint8_t ALL_ATTRIBUTES = HAS_NORMAL | HAS_COLOR | HAS_TEXCOORD;

}  // namespace

// Packs the vertices with every attribute present, so no current values are read, then draws them,
// expanded for flat shading on ES 2. use_state runs first so the program matches this draw's
// state.
void draw_vertices(context& c, GLenum mode, const vertex* vertices, size_t count) {
  if (count == 0) return;
  use_state(c);
  // scratch is reused between draws, so its capacity is kept.
  std::vector<float>& data = c.scratch;
  data.clear();
  data.reserve(count * 12);
  for (size_t i = 0; i < count; ++i) {
    const vertex& v = vertices[i];
    data.insert(data.end(), {v.position[0], v.position[1], v.position[2], v.normal[0], v.normal[1], v.normal[2],
                             v.color[0], v.color[1], v.color[2], v.color[3], v.texcoord[0], v.texcoord[1]});
  }
  const GLsizei n = static_cast<GLsizei>(count);
  if (!flat_expanded(c)) return stream_draw(c, mode, data.data(), n, ALL_ATTRIBUTES);
  std::vector<float> expanded;
  // The expanded output is 15 floats per vertex, the 12 packed floats plus the provoking position;
  // the vertex count is unchanged.
  expand_flat(mode, data.data(), n, ALL_ATTRIBUTES, expanded);
  stream_draw(c, mode, expanded.data(), n, ALL_ATTRIBUTES | HAS_SHADE_POSITION);
}

// Draws an image texture as a quad covering the window rectangle x0, y0 to x1, y1 at depth z.
// Afterwards it restores the viewport, depth range, culling and the state's texture binding that
// it overrode.
void draw_window_image(context& c, GLuint texture, float x0, float y0, float x1, float y1, float z, bool bitmap) {
  program_locations& l = use_state(c, true, bitmap);
  // Window coordinates straight to the ES viewport's corner, unclipped by the GL viewport.
  const float limit = static_cast<float>(c.es_viewport_limit);
  c.es.Viewport(0, 0, c.es_viewport_limit, c.es_viewport_limit);
  c.es.DepthRangef(0, 1);
  // The quad's winding must not get it culled, so culling is turned off for this draw when it is
  // on.
  if (c.s.cull_face) c.es.Disable(GL_CULL_FACE);
  mat4 m = identity();
  // Column-major window-to-clip matrix: x' = 2x/limit - 1, likewise for y, and z' = 2z - 1. With
  // limit 1024, x = 256 gives -0.5, which the 0..1024 viewport maps back to pixel 256. With depth
  // range 0..1, depth equals z.
  m[0] = 2 / limit;
  m[5] = 2 / limit;
  m[10] = 2;
  m[12] = -1;
  m[13] = -1;
  m[14] = -1;
  uniform_fv<16>(c, l, l.mvp, 1, m.data());
  const mat4 id = identity();
  // The image's own texture coordinates, 0 to 1, are used as they are.
  uniform_fv<16>(c, l, l.texture_matrix, 1, id.data());
  c.es.BindTexture(GL_TEXTURE_2D, texture);
  // Nearest filtering and edge clamping, so each pixel takes one texel and the edges do not wrap
  // onto the opposite side.
  c.es.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  c.es.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  c.es.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  c.es.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  const vec4& rc = c.s.raster_color;
  // One colour for the whole image, and unlit: the shading model and its expansion change nothing.
  const float quad[] = {x0, y0, z, 0, 0, 0, rc[0], rc[1], rc[2], rc[3], 0, 0, x0, y0, z,
                        x1, y0, z, 0, 0, 0, rc[0], rc[1], rc[2], rc[3], 1, 0, x1, y0, z,
                        x0, y1, z, 0, 0, 0, rc[0], rc[1], rc[2], rc[3], 0, 1, x0, y1, z,
                        x1, y1, z, 0, 0, 0, rc[0], rc[1], rc[2], rc[3], 1, 1, x1, y1, z};
  // Corners in strip order (x0,y0), (x1,y0), (x0,y1), (x1,y1), each 15 floats, as vertex_floats
  // gives for this layout.
  stream_draw(c, GL_TRIANGLE_STRIP, quad, 4, ALL_ATTRIBUTES | HAS_SHADE_POSITION);
  const attrib_state& s = c.s;
  c.es.Viewport(s.viewport[0], s.viewport[1], s.viewport[2], s.viewport[3]);
  c.es.DepthRangef(static_cast<float>(s.depth_near), static_cast<float>(s.depth_far));
  if (s.cull_face) c.es.Enable(GL_CULL_FACE);
  auto it = c.textures.find(s.bound_texture_2d);
  // use_state bound no texture for the image, so the state's 2D texture is bound again when it
  // exists.
  if (it != c.textures.end()) c.es.BindTexture(GL_TEXTURE_2D, it->second.es_name);
}

namespace {

// The list's vertices expanded for flat shading (ES 2), made at its first flat draw: each
// batch's triangles (or lines) with their own vertices again, those carrying the provoking
// vertex's values.
void make_flat_buffer(context& c, const display_list& list) {
  // Each batch is de-indexed (its vertices gathered in index order) and then expanded. flat_offset
  // records, in batch order, the byte offset where each batch starts.
  std::vector<float> expanded, drawn;
  list.flat_offset.clear();
  for (const batch& b : list.batches) {
    list.flat_offset.push_back(static_cast<GLint>(expanded.size() * sizeof(float)));
    const GLsizei n = vertex_floats(b.attributes);
    // vertex_offset is in bytes; the indices count vertices from the batch's first vertex.
    const float* vertices = list.vertices.data() + b.vertex_offset / sizeof(float);
    drawn.clear();
    for (GLsizei i = 0; i < b.count; ++i) {
      const float* v = vertices + static_cast<size_t>(list.indices[b.first + i]) * n;
      drawn.insert(drawn.end(), v, v + n);
    }
    expand_flat(b.mode, drawn.data(), b.count, b.attributes, expanded);
  }
  c.es.GenBuffers(1, &list.flat_buffer);
  c.es.BindBuffer(0x8892, list.flat_buffer);
  // Kept until free_list_buffers deletes it, so later flat draws of the list reuse it.
  c.es.BufferData(0x8892, static_cast<long>(expanded.size() * sizeof(float)), expanded.data(), 0x88E4 /* STATIC_DRAW */);
}

}  // namespace

// Draws one batch of a display list with the current state. On ES 2 with flat shading it uses the
// list's expanded buffer and DrawArrays; otherwise it draws indexed from the list's shared vertex
// and index buffers.
void draw_batch(context& c, const display_list& list, const batch& b) {
  use_state(c);
  if (flat_expanded(c)) {
    if (!list.flat_buffer) make_flat_buffer(c, list);
    // b must be an element of list.batches: its position in that vector gives the batch's entry in
    // flat_offset.
    const size_t index = static_cast<size_t>(&b - list.batches.data());
    bind_vertex_layout(c, list.flat_buffer, b.attributes | HAS_SHADE_POSITION, list.flat_offset[index], &b);
    c.es.DrawArrays(b.mode, 0, b.count);
    return;
  }
  // The list's vertices start vertex_at bytes into a shared buffer, and the batch's vertices start
  // vertex_offset bytes past that.
  bind_vertex_layout(c, list.buffer, b.attributes, static_cast<GLint>(list.vertex_at) + b.vertex_offset, &b);
  c.es.BindBuffer(0x8893 /* ELEMENT_ARRAY_BUFFER */, list.index_buffer);
  // 16-bit indices starting at the batch's first index; index_at is the byte offset where the
  // list's indices begin in the shared index buffer.
  c.es.DrawElements(b.mode, b.count, GL_UNSIGNED_SHORT,
                    reinterpret_cast<const void*>(static_cast<intptr_t>(list.index_at + b.first * sizeof(GLushort))));
}

// Returns the list's ranges in the shared vertex and index buffers to their allocators and deletes
// the list's own flat buffer. The names are zeroed, so a second call does nothing and a later flat
// draw builds the flat buffer again.
void free_list_buffers(context& c, display_list& list) {
  if (list.buffer) c.list_vertices.release(c.es, {list.buffer, list.vertex_at}, list.vertex_bytes);
  if (list.index_buffer) c.list_indices.release(c.es, {list.index_buffer, list.index_at}, list.index_bytes);
  if (list.flat_buffer) c.es.DeleteBuffers(1, &list.flat_buffer);
  list.buffer = list.index_buffer = list.flat_buffer = 0;
}

}  // namespace pgl
