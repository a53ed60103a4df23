#include "platform/sdl/svg_raster.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

namespace ssdl {

SurfacePtr toRgba32(SurfacePtr surface) {
  if (!surface || surface->format->format == SDL_PIXELFORMAT_RGBA32) return surface;
  return SurfacePtr(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

Raster rasteriseShape(const rt::ShapeArt& shape, double scale, std::string& error) {
  Raster r;
  if (shape.width <= 0 || shape.height <= 0 || !(scale > 0)) {
    error = "empty shape";
    return r;
  }
  // SDL_image picks its scale from the size asked for: min(w / width, h / height). Asking for
  // the longer side alone makes the scale exactly pixels / length, and keeps the picture
  // within half a pixel of the scale asked for on both sides.
  bool wide = shape.width >= shape.height;
  double length = wide ? shape.width : shape.height;
  int pixels = std::max(1, static_cast<int>(std::lround(length * scale)));
  SDL_RWops* rw = SDL_RWFromConstMem(shape.svg.data(), static_cast<int>(shape.svg.size()));
  if (!rw) {
    error = SDL_GetError();
    return r;
  }
  r.surface = toRgba32(SurfacePtr(IMG_LoadSizedSVG_RW(rw, wide ? pixels : 0, wide ? 0 : pixels)));
  SDL_RWclose(rw);
  if (!r.surface) {
    error = std::string("SVG not rasterised: ") + SDL_GetError();
    return r;
  }
  r.scale = pixels / length;
  return r;
}

std::shared_ptr<const rt::CoverageMask> SvgRasteriser::coverage(const rt::Symbol& symbol) {
  if (symbol.kind != rt::Symbol::Kind::Shape) return nullptr;
  std::string error;
  Raster r = rasteriseShape(symbol.shape, 1.0, error);
  if (!r.surface) return nullptr;
  auto mask = std::make_shared<rt::CoverageMask>();
  SDL_Surface& s = *r.surface;
  mask->width = s.w;
  mask->height = s.h;
  mask->scale = r.scale;
  mask->bits.resize(static_cast<size_t>(s.w) * static_cast<size_t>(s.h));
  if (SDL_MUSTLOCK(&s)) SDL_LockSurface(&s);
  const auto* pixels = static_cast<const uint8_t*>(s.pixels);
  for (int y = 0; y < s.h; ++y) {
    const uint8_t* row = pixels + static_cast<ptrdiff_t>(y) * s.pitch;
    for (int x = 0; x < s.w; ++x)
      mask->bits[static_cast<size_t>(y) * static_cast<size_t>(s.w) + static_cast<size_t>(x)] =
          row[x * 4 + 3] > 0 ? 1 : 0;
  }
  if (SDL_MUSTLOCK(&s)) SDL_UnlockSurface(&s);
  return mask;
}

}  // namespace ssdl
