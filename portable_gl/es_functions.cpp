// Loading the ES entry points by name.
#include "es_functions.h"

namespace pgl {

// Looks up each entry point as gl plus its name. A missing ES 2 entry point makes the result
// false, but loading continues; ES 3 entry points may stay null without affecting the result.
bool load_es_functions(es_functions& es, pgl_proc_loader load) {
  bool complete = true;
#define PGL_ES_LOAD(ret, name, params)                                              \
  es.name = reinterpret_cast<ret(GLAPIENTRY*) params>(load("gl" #name));            \
  if (!es.name) complete = false;
  PGL_ES_FUNCTIONS(PGL_ES_LOAD)
#undef PGL_ES_LOAD
#define PGL_ES_LOAD_OPTIONAL(ret, name, params) es.name = reinterpret_cast<ret(GLAPIENTRY*) params>(load("gl" #name));
  PGL_ES3_FUNCTIONS(PGL_ES_LOAD_OPTIONAL)
#undef PGL_ES_LOAD_OPTIONAL
  return complete;
}

}  // namespace pgl
