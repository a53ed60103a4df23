#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstring>
#include <string>

#include "platform/library.hpp"
#include "platform/sdl/sdl_handles.hpp"

namespace sdl_test {

inline std::string fixtureDir() {
  return SS_SDL_FIXTURES;
}

// The fixture art library, loaded once per test.
inline rt::Library fixtureLibrary() {
  auto result = rt::Library::loadFolder(fixtureDir() + "/art");
  return std::move(result.library);
}

// SDL_ttf for the length of a test; SDL_CreateSoftwareRenderer needs no video.
struct TtfSession {
  TtfSession() { TTF_Init(); }
  ~TtfSession() { TTF_Quit(); }
  TtfSession(const TtfSession&) = delete;
  TtfSession& operator=(const TtfSession&) = delete;
};

struct Rgba {
  int r, g, b, a;
};

inline Rgba pixelAt(SDL_Surface& s, int x, int y) {
  Uint32 v = 0;
  std::memcpy(&v, static_cast<uint8_t*>(s.pixels) + y * s.pitch + x * 4, 4);
  Uint8 r, g, b, a;
  SDL_GetRGBA(v, s.format, &r, &g, &b, &a);
  return {r, g, b, a};
}

inline bool near(Rgba p, Rgba want, int tolerance = 40) {
  return std::abs(p.r - want.r) <= tolerance && std::abs(p.g - want.g) <= tolerance &&
         std::abs(p.b - want.b) <= tolerance;
}

}  // namespace sdl_test
