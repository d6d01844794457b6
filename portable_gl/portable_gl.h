// The portable GL layer's own entry points: a GL 1.1 context state kept over an OpenGL ES 2.0 /
// 3.0 (WebGL 1 / 2) context. The GL 1.1 and GLU names themselves are declared by <GL/gl.h> and
// <GL/glu.h>; a program built against the layer calls them as usual once a layer context is current.
#ifndef PALVENTO_PORTABLE_GL_H
#define PALVENTO_PORTABLE_GL_H

#ifdef __cplusplus
extern "C" {
#endif

// Returns the address of an ES entry point by name (SDL_GL_GetProcAddress, eglGetProcAddress,
// emscripten_GetProcAddress), or null when the context has none.
typedef void* (*pgl_proc_loader)(const char* name);

typedef struct pgl_context pgl_context;

// Makes the layer's state for the ES context that is current now, reaching the ES functions
// through `load`. Null when an entry point the layer needs is missing. Changes no current context.
pgl_context* pgl_create_context(pgl_proc_loader load);

// The layer context that later GL calls act on (null: none; GL calls are then ignored).
void pgl_make_current(pgl_context* context);
pgl_context* pgl_current_context(void);

// Frees the layer's own memory of a context; its ES objects go with the ES context.
void pgl_delete_context(pgl_context* context);

// The ES version the context reached (2 or 3): 3 gives flat shading and texture rows by length.
int pgl_es_major_version(const pgl_context* context);

// Bytes of buffer memory held by a compiled display list (0 when there is no such list).
unsigned long pgl_list_buffer_bytes(unsigned int list);

#ifdef __cplusplus
}
#endif

#endif
