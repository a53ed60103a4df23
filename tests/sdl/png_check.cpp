// Checks that a screenshot shows something: png_check FILE MIN_COLOURS [WIDTH HEIGHT].
// Exits 0 when the PNG has at least MIN_COLOURS distinct colours (and the size, if given).
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

int main(int argc, char* argv[]) {
  if (argc != 3 && argc != 5) {
    std::fprintf(stderr, "usage: png_check FILE MIN_COLOURS [WIDTH HEIGHT]\n");
    // 2 marks a wrong command line, as opposed to 1 for an image that cannot be read or fails a
    // check.
    return 2;
  }
  SDL_Surface* loaded = IMG_Load(argv[1]);
  if (!loaded) {
    std::fprintf(stderr, "png_check: %s: %s\n", argv[1], IMG_GetError());
    return 1;
  }
  // Whatever format the PNG loads in, each pixel becomes four bytes here, so one loop can read
  // them all. Alpha counts as part of the colour.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!s) return 1;
  std::set<Uint32> colours;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      Uint32 v;
      // Rows lie pitch bytes apart, which may be more than w * 4.
      std::memcpy(&v, static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4, 4);
      colours.insert(v);
    }
  // Copied out because the surface is freed before the size is printed and compared.
  int w = s->w, h = s->h;
  SDL_FreeSurface(s);
  long want = std::strtol(argv[2], nullptr, 10);
  std::printf("%s: %dx%d, %zu colours\n", argv[1], w, h, colours.size());
  if (static_cast<long>(colours.size()) < want) {
    std::fprintf(stderr, "png_check: %s has %zu colours, fewer than %ld\n", argv[1], colours.size(),
                 want);
    return 1;
  }
  if (argc == 5 && (w != std::atoi(argv[3]) || h != std::atoi(argv[4]))) {
    std::fprintf(stderr, "png_check: %s is %dx%d, not %sx%s\n", argv[1], w, h, argv[3], argv[4]);
    return 1;
  }
  return 0;
}
