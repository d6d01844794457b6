// Buffers shared by the geometry of many compiled lists, as a driver keeps its own lists: each
// list takes a range of a large buffer instead of buffer objects of its own, whose fixed cost in
// the driver would outweigh a small list's vertices.
#ifndef PALVENTO_PORTABLE_GL_BUFFER_POOL_H
#define PALVENTO_PORTABLE_GL_BUFFER_POOL_H

#include <GL/gl.h>

#include <cstddef>
#include <map>
#include <vector>

namespace pgl {

struct es_functions;

// The buffers of one binding target (vertices or indices), each split into ranges.
class buffer_pool {
 public:
  explicit buffer_pool(GLenum target) : target_(target) {}

  struct place {
    GLuint buffer = 0;
    size_t offset = 0;  // in bytes
  };
  // Copies `bytes` of `data` into a free range of a pooled buffer (a new buffer when none has
  // room) and leaves that buffer bound to the pool's target.
  place put(const es_functions& es, const void* data, size_t bytes);
  // Gives a range back; a buffer none of whose ranges are taken is deleted.
  void release(const es_functions& es, place where, size_t bytes);

  // The bytes the pool's buffers hold, taken or free (for tests and measurements).
  size_t capacity() const;

 private:
  struct arena {
    GLuint buffer = 0;
    size_t capacity = 0;
    size_t taken = 0;                // ranges given out and not given back
    std::map<size_t, size_t> free;  // offset -> bytes, neighbours merged
  };
  GLenum target_;
  std::vector<arena> arenas_;
  size_t next_capacity_ = 0;
};

}  // namespace pgl

#endif
