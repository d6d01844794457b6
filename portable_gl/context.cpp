// Making, choosing and freeing a layer context over the ES context that is current.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "context.h"

namespace pgl {
context* current = nullptr;

namespace {

// Whether a buffer written here maps back for reading. A failed try leaves errors behind, taken
// here so that the application never sees them.
bool maps_for_reading(context& c) {
  if (c.es_major < 3 || !c.es.MapBufferRange || !c.es.UnmapBuffer) return false;
  const float probe[3] = {1, 2, 3};
  GLuint buffer = 0;
  c.es.GenBuffers(1, &buffer);
  c.es.BindBuffer(0x8892 /* ARRAY_BUFFER */, buffer);
  c.es.BufferData(0x8892, sizeof probe, probe, 0x88E4 /* STATIC_DRAW */);
  const void* read = c.es.MapBufferRange(0x8892, 0, sizeof probe, 0x0001 /* MAP_READ_BIT */);
  const bool same = read && std::memcmp(read, probe, sizeof probe) == 0;
  if (read) c.es.UnmapBuffer(0x8892);
  c.es.BindBuffer(0x8892, 0);
  c.es.DeleteBuffers(1, &buffer);
  for (int i = 0; i < 8 && c.es.GetError() != GL_NO_ERROR; ++i) {
  }
  return same;
}

}  // namespace

}  // namespace pgl

using namespace pgl;

extern "C" {

pgl_context* pgl_create_context(pgl_proc_loader load) {
  auto c = std::make_unique<context>();
  if (!load || !load_es_functions(c->es, load)) {
    std::fprintf(stderr, "portable GL: the context lacks an OpenGL ES 2.0 entry point\n");
    return nullptr;
  }
  const char* version = reinterpret_cast<const char*>(c->es.GetString(GL_VERSION));
  // "OpenGL ES 3.2 Mesa ..." or, in a browser, "WebGL 2.0 (OpenGL ES 3.0 ...)".
  c->es_major = 2;
  if (version) {
    const char* es = std::strstr(version, "OpenGL ES ");
    if (es && es[10] >= '3' && es[10] <= '9') c->es_major = 3;
    if (std::strncmp(version, "WebGL 2", 7) == 0) c->es_major = 3;
  }
  // PALVENTO_GL_ES_VERSION=2 keeps to what ES 2.0 and WebGL 1 offer on a newer context: the
  // paths of those devices, tried where only a newer one is at hand.
  const char* cap = std::getenv("PALVENTO_GL_ES_VERSION");
  if (cap && std::strcmp(cap, "2") == 0) c->es_major = 2;
  // (A browser's mapping is not tried: its refusal is reported on the page's console.)
  const bool webgl = version && std::strncmp(version, "WebGL", 5) == 0;
  c->reads_buffers = !webgl && maps_for_reading(*c);
  context* previous = current;
  current = c.get();
  if (!make_programs(*c)) {
    current = previous;
    return nullptr;
  }
  GLint dims[2] = {4096, 4096};
  c->es.GetIntegerv(GL_MAX_VIEWPORT_DIMS, dims);
  c->es_viewport_limit = std::min(dims[0], dims[1]);
  GLint viewport[4] = {0, 0, 0, 0};
  c->es.GetIntegerv(GL_VIEWPORT, viewport);
  c->s.viewport = {viewport[0], viewport[1], viewport[2], viewport[3]};
  c->s.scissor = c->s.viewport;
  // GL 1.1's light 0 is white; the others are dark.
  c->s.lights[0].diffuse = {1, 1, 1, 1};
  c->s.lights[0].specular = {1, 1, 1, 1};
  c->es.GenTextures(1, &c->pixel_texture);
  apply_fixed_state(*c);
  current = previous;
  return reinterpret_cast<pgl_context*>(c.release());
}

void pgl_make_current(pgl_context* context) { current = reinterpret_cast<pgl::context*>(context); }

pgl_context* pgl_current_context(void) { return reinterpret_cast<pgl_context*>(current); }

void pgl_delete_context(pgl_context* context) {
  auto* c = reinterpret_cast<pgl::context*>(context);
  if (current == c) current = nullptr;
  delete c;
}

int pgl_es_major_version(const pgl_context* context) {
  return context ? reinterpret_cast<const pgl::context*>(context)->es_major : 0;
}

}  // extern "C"
