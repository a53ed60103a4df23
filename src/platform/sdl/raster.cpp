#include "platform/sdl/raster.hpp"

#include <algorithm>
#include <cstring>

#include "platform/sdl/compositor.hpp"

namespace ssdl {

namespace {

const uint8_t* rowOf(const SDL_Surface& s, int y) {
  return static_cast<const uint8_t*>(s.pixels) + static_cast<ptrdiff_t>(y) * s.pitch;
}

struct Box {
  int x = 0, y = 0, w = 0, h = 0;
  int64_t pixels() const { return static_cast<int64_t>(w) * h; }
};

// The box of the pixels that are not fully transparent; empty (w == 0) when there are none.
Box drawnBox(const SDL_Surface& s) {
  int x0 = s.w, y0 = s.h, x1 = -1, y1 = -1;
  for (int y = 0; y < s.h; ++y) {
    const uint8_t* row = rowOf(s, y);
    int first = -1, last = -1;
    for (int x = 0; x < s.w; ++x)
      if (row[x * 4 + 3] != 0) {
        if (first < 0) first = x;
        last = x;
      }
    if (first < 0) continue;
    x0 = std::min(x0, first), x1 = std::max(x1, last);
    y0 = std::min(y0, y), y1 = y;
  }
  if (x1 < 0) return {};
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// Whether any pixel of the box is not fully transparent; `opaque`: whether all are opaque.
bool anyPixel(const SDL_Surface& s, const Box& b, bool& opaque) {
  bool any = false;
  opaque = true;
  for (int y = b.y; y < b.y + b.h; ++y) {
    const uint8_t* row = rowOf(s, y);
    for (int x = b.x; x < b.x + b.w; ++x) {
      uint8_t a = row[x * 4 + 3];
      any = any || a != 0;
      opaque = opaque && a == 255;
    }
  }
  return any;
}

// Where red, green, blue and alpha go in a 32-bit pixel of a format (a format without alpha
// takes it in its spare byte, which is never read).
struct Order {
  int r = 0, g = 8, b = 16, a = 24;  // RGBA32 on a little-endian machine
};
bool orderOf(Uint32 format, Order& order) {
  int bpp = 0;
  Uint32 r = 0, g = 0, b = 0, a = 0;
  if (!SDL_PixelFormatEnumToMasks(format, &bpp, &r, &g, &b, &a) || bpp != 32 || !r || !g || !b)
    return false;
  order = {__builtin_ctz(r), __builtin_ctz(g), __builtin_ctz(b),
           __builtin_ctz(a ? a : ~(r | g | b))};
  return true;
}

// The box of RGBA32 `from` into `to` (of the box's size) at its top-left: turned into
// `order`, and premultiplied with `premultiply`; with no order, copied as it is. `to` may be
// `from` itself for a box at (0, 0).
void copyInto(const SDL_Surface& from, const Box& b, SDL_Surface& to, const Order* order,
              bool premultiply) {
  const int rs = order ? order->r : 0, gs = order ? order->g : 0, bs = order ? order->b : 0,
            as = order ? order->a : 0;
  for (int y = 0; y < b.h; ++y) {
    const uint8_t* src = rowOf(from, b.y + y) + static_cast<ptrdiff_t>(b.x) * 4;
    auto* dst = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(to.pixels) +
                                            static_cast<ptrdiff_t>(y) * to.pitch);
    if (!order) {
      std::memmove(dst, src, static_cast<size_t>(b.w) * 4);
      continue;
    }
    for (int x = 0; x < b.w; ++x) {
      uint32_t p;  // R, G, B, A in memory
      std::memcpy(&p, src + x * 4, 4);
      if constexpr (SDL_BYTEORDER == SDL_BIG_ENDIAN) p = SDL_Swap32(p);
      dst[x] = (p & 0xFF) << rs | (p >> 8 & 0xFF) << gs | (p >> 16 & 0xFF) << bs | (p >> 24) << as;
    }
    if (premultiply) Compositor::premultiply(dst, b.w, b.w, 1);
  }
}

// The box of `from` as a surface of its own in the order for `opaque` pixels.
SurfacePtr copyOf(const SDL_Surface& from, const Box& b, const PixelFormats& formats,
                  const Order* order, bool opaque) {
  Uint32 format = !order   ? static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32)
                  : opaque ? formats.opaque
                           : formats.withAlpha;
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, b.w, b.h, 32, format));
  if (s) copyInto(from, b, *s, order, order && !opaque);
  return s;
}

// The box's tiles that have pixels, if at most a quarter of them have any.
bool tilesOf(const SDL_Surface& s, const Box& box, std::vector<Raster::Tile>& tiles) {
  int cols = (box.w + kTile - 1) / kTile, rows = (box.h + kTile - 1) / kTile;
  size_t most = static_cast<size_t>(cols) * static_cast<size_t>(rows) / 4;
  for (int ty = 0; ty < rows; ++ty) {
    for (int tx = 0; tx < cols; ++tx) {
      int x = tx * kTile, y = ty * kTile;
      Raster::Tile t{nullptr, x, y, std::min(kTile, box.w - x), std::min(kTile, box.h - y), false};
      if (!anyPixel(s, {box.x + x, box.y + y, t.w, t.h}, t.opaque)) continue;
      tiles.push_back(std::move(t));
      if (tiles.size() > most) return false;
    }
  }
  return true;
}

}  // namespace

size_t Raster::bytes() const {
  if (tiled) {
    size_t sum = 0;
    for (const Tile& t : tiles) sum += static_cast<size_t>(t.w) * static_cast<size_t>(t.h) * 4;
    return sum;
  }
  if (!surface) return 0;
  return static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h) * 4;
}

bool opaqueThroughout(const SDL_Surface& surface) {
  if (surface.format->format != SDL_PIXELFORMAT_RGBA32 || SDL_MUSTLOCK(&surface)) return false;
  bool opaque = false;
  anyPixel(surface, {0, 0, surface.w, surface.h}, opaque);
  return opaque;
}

void prepareRaster(Raster& raster, const PixelFormats& formats) {
  SDL_Surface* s = raster.surface.get();
  if (raster.prepared || !s || s->format->format != SDL_PIXELFORMAT_RGBA32 || SDL_MUSTLOCK(s))
    return;
  Order order;
  const Order* into = formats.converts() && orderOf(formats.withAlpha, order) ? &order : nullptr;
  Box box{0, 0, s->w, s->h};
  // Transparent margins go when they are worth dropping (an eighth of the picture or more);
  // a picture with nothing drawn is kept as it is, it costs a frame nothing to skip.
  if (raster.angle == 0) {
    Box drawn = drawnBox(*s);
    if (drawn.w > 0 && drawn.pixels() * 8 <= box.pixels() * 7) box = drawn;
  }
  bool cropped = box.w != s->w || box.h != s->h;
  raster.originX += box.x / raster.scale;
  raster.originY += box.y / raster.scale;
  raster.w = box.w;
  raster.h = box.h;
  raster.prepared = true;
  if (box.pixels() >= kTileMinPixels) {
    std::vector<Raster::Tile> tiles;
    if (tilesOf(*s, box, tiles)) {
      for (Raster::Tile& t : tiles) {
        t.pixels = copyOf(*s, {box.x + t.x, box.y + t.y, t.w, t.h}, formats, into, t.opaque);
        if (!t.pixels) {
          raster.surface.reset();  // out of memory: nothing to show
          return;
        }
      }
      raster.tiles = std::move(tiles);
      raster.tiled = true;
      raster.surface.reset();
      return;
    }
  }
  anyPixel(*s, box, raster.opaque);
  if (cropped) {
    raster.surface = copyOf(*s, box, formats, into, raster.opaque);
    return;
  }
  if (!into) return;
  Uint32 format = raster.opaque ? formats.opaque : formats.withAlpha;
  SurfacePtr view(SDL_CreateRGBSurfaceWithFormatFrom(s->pixels, s->w, s->h, 32, s->pitch, format));
  if (!view) {
    raster.surface = copyOf(*s, box, formats, into, raster.opaque);  // null: nothing to show
    return;
  }
  copyInto(*s, box, *s, into, !raster.opaque);
  raster.store = std::move(raster.surface);
  raster.surface = std::move(view);
}

}  // namespace ssdl
