#pragma once

#include <cstddef>

namespace ssdl {

// Allocations of at least this many bytes the C library maps on their own (once the heap is
// tuned), and unmaps again when they are freed: a picture's buffer, at a cost per page.
constexpr size_t kMappedBytes = 256 * 1024;

// Tunes the C library's heap for what this backend allocates: pictures of megabytes that
// come and go with the screens, made on several threads. Call it once, first thing in the
// process, before any thread starts. Does nothing where the C library is not glibc.
void tuneHeapForPictures();

}  // namespace ssdl
