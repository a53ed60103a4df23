#include "platform/sdl/svg_raster.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace ssdl {

SurfacePtr toRgba32(SurfacePtr surface) {
  if (!surface || surface->format->format == SDL_PIXELFORMAT_RGBA32) return surface;
  return SurfacePtr(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

double rasterShrink(double w, double h) {
  double shrink = 1;
  if (w * h > kMaxRasterPixels) shrink = std::sqrt(kMaxRasterPixels / (w * h));
  if (std::max(w, h) * shrink > kMaxRasterSide) shrink = kMaxRasterSide / std::max(w, h);
  return shrink;
}

Raster rasteriseShape(const rt::ShapeArt& shape, double scale, std::string& error) {
  Raster r;
  if (shape.width <= 0 || shape.height <= 0 || !(scale > 0)) {
    error = "empty shape";
    return r;
  }
  scale *= rasterShrink(shape.width * scale, shape.height * scale);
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

namespace {

// The numbers of the root element's viewBox, when it has one.
bool viewBoxOf(std::string_view rootTag, double (&box)[4]) {
  size_t at = rootTag.find("viewBox");
  if (at == std::string_view::npos) return false;
  size_t q = rootTag.find_first_of("\"'", at);
  if (q == std::string_view::npos) return false;
  std::string values(rootTag.substr(q + 1, rootTag.find(rootTag[q], q + 1) - q - 1));
  for (char& c : values)
    if (c == ',') c = ' ';
  return std::sscanf(values.c_str(), "%lf %lf %lf %lf", &box[0], &box[1], &box[2], &box[3]) == 4 &&
         box[2] > 0 && box[3] > 0;
}

}  // namespace

Raster rasteriseShapeTurned(const rt::ShapeArt& shape, double scale, double degrees,
                            std::string& error) {
  Raster r;
  if (shape.width <= 0 || shape.height <= 0 || !(scale > 0)) {
    error = "empty shape";
    return r;
  }
  std::string_view svg = shape.svg;
  size_t open = svg.find("<svg");
  size_t openEnd = open == std::string_view::npos ? open : svg.find('>', open);
  size_t close = svg.rfind("</svg>");
  if (openEnd == std::string_view::npos || close == std::string_view::npos || close < openEnd) {
    error = "no <svg> element to turn";
    return r;
  }
  // Where the turned, scaled box lands: the surface spans it, whole pixels. Turned, the
  // box spans at most its diagonal on each side.
  double diagonal = std::hypot(shape.width, shape.height) * scale;
  scale *= rasterShrink(diagonal, diagonal);
  double rad = degrees * M_PI / 180.0, cs = std::cos(rad) * scale, sn = std::sin(rad) * scale;
  auto turned = [&](double x, double y) { return rt::Point{cs * x - sn * y, sn * x + cs * y}; };
  rt::Point corners[4] = {turned(0, 0), turned(shape.width, 0), turned(0, shape.height),
                          turned(shape.width, shape.height)};
  double minX = corners[0].x, minY = corners[0].y, maxX = minX, maxY = minY;
  for (const auto& c : corners) {
    minX = std::min(minX, c.x), minY = std::min(minY, c.y);
    maxX = std::max(maxX, c.x), maxY = std::max(maxY, c.y);
  }
  minX = std::floor(minX), minY = std::floor(minY);
  int w = std::max(1, static_cast<int>(std::ceil(maxX - minX)));
  int h = std::max(1, static_cast<int>(std::ceil(maxY - minY)));
  char head[256];
  std::snprintf(head, sizeof head,
                "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" "
                "viewBox=\"0 0 %d %d\"><g transform=\"translate(%.4f %.4f) rotate(%.4f) "
                "scale(%.6f)",
                w, h, w, h, -minX, -minY, degrees, scale);
  std::string doc = head;
  double box[4];
  if (viewBoxOf(svg.substr(open, openEnd - open), box)) {
    char fit[160];
    std::snprintf(fit, sizeof fit, " scale(%.6f %.6f) translate(%.4f %.4f)", shape.width / box[2],
                  shape.height / box[3], -box[0], -box[1]);
    doc += fit;
  }
  doc += "\">";
  doc.append(svg.substr(openEnd + 1, close - openEnd - 1));
  doc += "</g></svg>";
  SDL_RWops* rw = SDL_RWFromConstMem(doc.data(), static_cast<int>(doc.size()));
  if (!rw) {
    error = SDL_GetError();
    return r;
  }
  r.surface = toRgba32(SurfacePtr(IMG_LoadSizedSVG_RW(rw, w, h)));
  SDL_RWclose(rw);
  if (!r.surface) {
    error = std::string("SVG not rasterised: ") + SDL_GetError();
    return r;
  }
  r.scale = scale;
  r.angle = degrees;
  rt::Point centre = turned(shape.width / 2, shape.height / 2);
  r.centreX = centre.x - minX;
  r.centreY = centre.y - minY;
  r.artCentreX = shape.width / 2;
  r.artCentreY = shape.height / 2;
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
