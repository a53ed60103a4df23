#pragma once

namespace ssdl {

// Tunes the C library's heap for what this backend allocates: pictures of megabytes that
// come and go with the screens, made on several threads. Call it once, first thing in the
// process, before any thread starts. Does nothing where the C library is not glibc.
void tuneHeapForPictures();

}  // namespace ssdl
