// Reading the depth buffer back, which ES cannot do directly: the window's depths are copied
// by a framebuffer blit into a depth texture, drawn as 24-bit values packed in colours, and
// read as colours (ES 3 and WebGL 2).
#include <GL/gl.h>

#include <cstdio>
#include <vector>

#include "context.h"

namespace pgl {

namespace {

constexpr GLenum FRAMEBUFFER = 0x8D40, READ_FRAMEBUFFER = 0x8CA8, DRAW_FRAMEBUFFER = 0x8CA9;
constexpr GLenum COLOR_ATTACHMENT0 = 0x8CE0, DEPTH_ATTACHMENT = 0x8D00, DEPTH_STENCIL_ATTACHMENT = 0x821A;
constexpr GLenum FRAMEBUFFER_COMPLETE = 0x8CD5;

// Passes the quad's clip-space corners through unchanged.
const char* VERTEX = R"(#version 300 es
in vec2 aPosition;
void main() { gl_Position = vec4(aPosition, 0.0, 1.0); }
)";

// Each fragment reads the depth texel at its own window position, since the viewport is set to the
// texture's size. It scales the depth to 0..16777215, rounding and clamping, and splits it into
// high, middle and low bytes. For example, d = 0.5 gives v = 8388608, so r = 128 and g = b = 0.
const char* FRAGMENT = R"(#version 300 es
precision highp float;
uniform highp sampler2D uDepth;
out vec4 packedDepth;
void main() {
  float d = texelFetch(uDepth, ivec2(gl_FragCoord.xy), 0).r;
  float v = min(floor(d * 16777215.0 + 0.5), 16777215.0);
  float r = floor(v / 65536.0);
  float g = floor((v - r * 65536.0) / 256.0);
  float b = v - r * 65536.0 - g * 256.0;
  packedDepth = vec4(r, g, b, 255.0) / 255.0;
}
)";

// Returns 0 when compilation fails, judged by the shader's compile status.
GLuint shader(context& c, GLenum kind, const char* text) {
  const GLuint s = c.es.CreateShader(kind);
  c.es.ShaderSource(s, 1, &text, nullptr);
  c.es.CompileShader(s);
  GLint ok = 0;
  c.es.GetShaderiv(s, 0x8B81, &ok);
  return ok ? s : 0;
}

// The program is built once and kept in depth_program; after a failure it stays 0, so the next
// call tries again. Binding aPosition to attribute 0 matches the VertexAttribPointer(0, ...) that
// read_depth uses.
bool make_depth_program(context& c) {
  if (c.depth_program) return true;
  const GLuint vs = shader(c, 0x8B31, VERTEX), fs = shader(c, 0x8B30, FRAGMENT);
  if (!vs || !fs) return false;
  const GLuint p = c.es.CreateProgram();
  c.es.AttachShader(p, vs);
  c.es.AttachShader(p, fs);
  c.es.BindAttribLocation(p, 0, "aPosition");
  c.es.LinkProgram(p);
  GLint ok = 0;
  c.es.GetProgramiv(p, 0x8B82, &ok);
  if (!ok) return false;
  c.depth_program = p;
  return true;
}

}  // namespace

bool read_depth(context& c, GLint x, GLint y, GLsizei w, GLsizei h, float* out) {
  // Returns false without touching any state when ES 3, the blit entry points or a positive size
  // is missing.
  if (c.es_major < 3 || !c.es.BlitFramebuffer || !c.es.GenFramebuffers || w <= 0 || h <= 0) return false;
  if (!make_depth_program(c)) return false;
  GLint stencil_bits = 0;
  // A window with stencil bits has a depth-stencil format, so the copy uses DEPTH24_STENCIL8 and
  // the blit copies stencil as well.
  c.es.GetIntegerv(GL_STENCIL_BITS, &stencil_bits);
  const bool with_stencil = stencil_bits > 0;
  GLuint textures[2], framebuffers[2];
  c.es.GenTextures(2, textures);
  c.es.GenFramebuffers(2, framebuffers);
  // The depth copy, in the window's own depth format (a blit needs them equal).
  c.es.BindTexture(GL_TEXTURE_2D, textures[0]);
  if (with_stencil)
    c.es.TexImage2D(GL_TEXTURE_2D, 0, 0x88F0 /* DEPTH24_STENCIL8 */, w, h, 0, 0x84F9 /* DEPTH_STENCIL */,
                    0x84FA /* UNSIGNED_INT_24_8 */, nullptr);
  else
    c.es.TexImage2D(GL_TEXTURE_2D, 0, 0x81A6 /* DEPTH_COMPONENT24 */, w, h, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                    nullptr);
  // The texture has no mipmaps, so the default minifying filter would leave it incomplete for
  // sampling.
  c.es.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  c.es.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  c.es.BindFramebuffer(FRAMEBUFFER, framebuffers[0]);
  c.es.FramebufferTexture2D(FRAMEBUFFER, with_stencil ? DEPTH_STENCIL_ATTACHMENT : DEPTH_ATTACHMENT, GL_TEXTURE_2D,
                            textures[0], 0);
  bool ok = c.es.CheckFramebufferStatus(FRAMEBUFFER) == FRAMEBUFFER_COMPLETE;
  if (ok) {
    // Blits from the window's framebuffer, taking the region x, y, w, h into the copy at 0, 0.
    c.es.BindFramebuffer(READ_FRAMEBUFFER, 0);
    c.es.BindFramebuffer(DRAW_FRAMEBUFFER, framebuffers[0]);
    c.es.BlitFramebuffer(x, y, x + w, y + h, 0, 0, w, h, GL_DEPTH_BUFFER_BIT | (with_stencil ? GL_STENCIL_BUFFER_BIT : 0),
                         GL_NEAREST);
    // The packed colours.
    c.es.BindTexture(GL_TEXTURE_2D, textures[1]);
    // The colour target has the same size as the depth copy, so each fragment writes exactly one
    // texel.
    c.es.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    c.es.BindFramebuffer(FRAMEBUFFER, framebuffers[1]);
    c.es.FramebufferTexture2D(FRAMEBUFFER, COLOR_ATTACHMENT0, GL_TEXTURE_2D, textures[1], 0);
    ok = c.es.CheckFramebufferStatus(FRAMEBUFFER) == FRAMEBUFFER_COMPLETE;
  }
  if (ok) {
    // Turns off anything that could drop or change the quad's fragments. apply_fixed_state later
    // restores this from the GL 1.1 state.
    for (GLenum cap : {GL_DEPTH_TEST, GL_BLEND, GL_CULL_FACE, GL_SCISSOR_TEST, GL_POLYGON_OFFSET_FILL, GL_STENCIL_TEST})
      c.es.Disable(cap);
    c.es.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    c.es.Viewport(0, 0, w, h);
    c.es.UseProgram(c.depth_program);
    // Recording the program here tells the draw path that its own program is no longer current.
    c.used_program = c.depth_program;
    c.es.BindTexture(GL_TEXTURE_2D, textures[0]);
    const float quad[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    c.es.BindBuffer(0x8892, c.stream_buffer);
    c.es.BufferData(0x8892, sizeof quad, quad, 0x88E0);
    // Only attribute 0 stays enabled, so no array left over from earlier draws is read.
    for (GLuint a = 1; a < 4; ++a) c.es.DisableVertexAttribArray(a);
    c.es.EnableVertexAttribArray(0);
    c.es.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    c.es.DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    std::vector<unsigned char> packed(static_cast<size_t>(w) * h * 4);
    // With 4-byte RGBA pixels and an alignment of 4, the rows are packed tightly into w * h * 4
    // bytes.
    c.es.PixelStorei(GL_PACK_ALIGNMENT, 4);
    c.es.ReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, packed.data());
    for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i) {
      // Rebuilds the 24-bit value and divides it by 16777215: 8388608 gives about 0.5.
      const unsigned v = packed[i * 4] * 65536u + packed[i * 4 + 1] * 256u + packed[i * 4 + 2];
      out[i] = static_cast<float>(v / 16777215.0);
    }
  }
  // This cleanup runs whether or not the framebuffers were complete.
  c.es.BindFramebuffer(FRAMEBUFFER, 0);
  c.es.DeleteFramebuffers(2, framebuffers);
  c.es.DeleteTextures(2, textures);
  apply_fixed_state(c);
  auto it = c.textures.find(c.s.bound_texture_2d);
  // Rebinds the ES texture behind the GL 1.1 bound texture, or 0 when that name has no texture
  // object.
  c.es.BindTexture(GL_TEXTURE_2D, it != c.textures.end() ? it->second.es_name : 0);
  return ok;
}

}  // namespace pgl
