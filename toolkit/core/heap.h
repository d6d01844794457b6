// The process's heap kept between frames: an opt-in setting for programs that draw in a loop.
#pragma once

namespace Palvento {

// Tells the C library's allocator to keep freed memory in the process instead of handing the
// top of the heap back to the system whenever it falls free, and to serve blocks up to 32 MiB
// from the heap instead of mapping each on its own, growing the heap in large steps. A frame
// whose GL driver allocates and frees working memory then reuses the same pages every frame;
// without this, each frame can return them and fault them in again, and frame time grows with
// the heap's layout. The cost is that
// the process keeps its peak heap. Call it once, first thing in main; the library never calls it.
void keep_heap_between_frames();

}  // namespace Palvento
