#include "platform/sdl/heap_tuning.hpp"

#include <cstdlib>  // defines __GLIBC__ where the C library is glibc

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace ssdl {

void tuneHeapForPictures() {
#ifdef __GLIBC__
  // glibc would raise its threshold for mapping allocations on their own each time one is
  // freed, and then keep the next ones in its heap after they are freed: memory the process
  // holds but no longer uses.
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(kMappedBytes));
  // Rasterising runs on several threads, and glibc would give each its own heap, holding on
  // to what the SVG parser freed there: two heaps serve them with less kept.
  mallopt(M_ARENA_MAX, 2);
#endif
}

}  // namespace ssdl
