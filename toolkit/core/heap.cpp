// The allocator settings of keep_heap_between_frames (glibc's mallopt).
#include <palvento/core/heap.h>

#include <malloc.h>

namespace Palvento {

void keep_heap_between_frames() {
#ifdef __GLIBC__
  // Setting any of these ends glibc's own adjustment of the mapping threshold, so all three are
  // given: blocks up to 32 MiB (the most it accepts) come from the heap, the heap grows in steps
  // of 16 MiB, and its top goes back to the system only above 256 MiB free.
  mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
  mallopt(M_TOP_PAD, 16 * 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
#endif
  // Elsewhere (the browser build's memory only grows) there is nothing to keep.
}

}  // namespace Palvento
