/*
 * Encodes a surface as PNG into a string, and for savePng then writes that string to disc. The
 * encoder writes through an SDL_RWops whose callbacks find their Sink in hidden.unknown.data1. The
 * Sink is a local of encodePng, so the stream must be closed before that returns.
 */
#include "platform/sdl/png_file.hpp"

#include <SDL_image.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace ssdl {

namespace {

// An SDL_RWops that appends what is written to a string.
struct Sink {
  std::string bytes;
  size_t at = 0;
};

Sint64 sinkSize(SDL_RWops* rw) {
  return static_cast<Sint64>(static_cast<Sink*>(rw->hidden.unknown.data1)->bytes.size());
}

Sint64 sinkSeek(SDL_RWops* rw, Sint64 offset, int whence) {
  Sink& s = *static_cast<Sink*>(rw->hidden.unknown.data1);
  Sint64 base = whence == RW_SEEK_SET   ? 0
                : whence == RW_SEEK_CUR ? static_cast<Sint64>(s.at)
                                        : static_cast<Sint64>(s.bytes.size());
  if (base + offset < 0) return SDL_SetError("seek before the start");
  // A position past the end is allowed; the next write fills the gap with zeros through resize.
  s.at = static_cast<size_t>(base + offset);
  return static_cast<Sint64>(s.at);
}

size_t sinkRead(SDL_RWops*, void*, size_t, size_t) {
  return 0;
}

size_t sinkWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
  Sink& s = *static_cast<Sink*>(rw->hidden.unknown.data1);
  size_t n = size * count;
  // Grows only when the write passes the end: 3 bytes at 4 of 10 overwrite 4 to 6 and leave the
  // size at 10.
  if (s.bytes.size() < s.at + n) s.bytes.resize(s.at + n);
  std::memcpy(s.bytes.data() + s.at, data, n);
  s.at += n;
  return count;
}

int sinkClose(SDL_RWops* rw) {
  SDL_FreeRW(rw);
  return 0;
}

}  // namespace

bool encodePng(SDL_Surface& surface, std::string& bytes, std::string& error) {
  Sink sink;
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) {
    error = SDL_GetError();
    return false;
  }
  rw->size = sinkSize;
  rw->seek = sinkSeek;
  rw->read = sinkRead;
  rw->write = sinkWrite;
  rw->close = sinkClose;
  rw->hidden.unknown.data1 = &sink;
  // The 1 makes the call close rw, and sinkClose frees it, so it must not be freed here.
  if (IMG_SavePNG_RW(&surface, rw, 1) != 0) {
    error = std::string("cannot encode the picture: ") + IMG_GetError();
    return false;
  }
  bytes = std::move(sink.bytes);
  return true;
}

bool savePng(SDL_Surface& surface, const std::string& path, std::string& error) {
  std::string bytes;
  if (!encodePng(surface, bytes, error)) return false;
  Sink sink{std::move(bytes)};
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    error = std::strerror(errno);
    return false;
  }
  bool written = std::fwrite(sink.bytes.data(), 1, sink.bytes.size(), file) == sink.bytes.size();
  // Buffered bytes may fail only here. Flush and close stand left of && so both run after an
  // earlier failure.
  written = std::fflush(file) == 0 && written;
  int why = errno;
  written = std::fclose(file) == 0 && written;
  if (!written) error = std::strerror(why ? why : errno);
  return written;
}

}  // namespace ssdl
