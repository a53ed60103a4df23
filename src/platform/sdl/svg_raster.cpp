#include "platform/sdl/svg_raster.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

namespace ssdl {

SurfacePtr toRgba32(SurfacePtr surface) {
  if (!surface || surface->format->format == SDL_PIXELFORMAT_RGBA32) return surface;
  return SurfacePtr(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_RGBA32, 0));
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

// A shape's picture to be made: `transform` (an SVG transform list) takes art units to the
// pixels of a w x h surface.
struct Picture {
  std::string_view inner;  // the content of the shape's <svg> element
  std::string fit;         // the shape's viewBox onto its width and height, if it has one
  std::string transform;
  int w = 0, h = 0;
};

bool pictureOf(const rt::ShapeArt& shape, Picture& p, std::string& error) {
  std::string_view svg = shape.svg;
  size_t open = svg.find("<svg");
  size_t openEnd = open == std::string_view::npos ? open : svg.find('>', open);
  size_t close = svg.rfind("</svg>");
  if (openEnd == std::string_view::npos || close == std::string_view::npos || close < openEnd) {
    error = "no <svg> element";
    return false;
  }
  p.inner = svg.substr(openEnd + 1, close - openEnd - 1);
  double box[4];
  if (viewBoxOf(svg.substr(open, openEnd - open), box)) {
    char fit[160];
    std::snprintf(fit, sizeof fit, " scale(%.6f %.6f) translate(%.4f %.4f)", shape.width / box[2],
                  shape.height / box[3], -box[0], -box[1]);
    p.fit = fit;
  }
  return true;
}

// Rows [y0, y0 + h) of the picture.
SurfacePtr rasteriseRows(const Picture& p, int y0, int h, std::string& error) {
  char head[320];
  std::snprintf(head, sizeof head,
                "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" "
                "viewBox=\"0 0 %d %d\"><g transform=\"translate(0 %d) %s",
                p.w, h, p.w, h, -y0, p.transform.c_str());
  std::string doc = head;
  doc += p.fit;
  doc += "\">";
  doc.append(p.inner);
  doc += "</g></svg>";
  SDL_RWops* rw = SDL_RWFromConstMem(doc.data(), static_cast<int>(doc.size()));
  if (!rw) {
    error = SDL_GetError();
    return nullptr;
  }
  SurfacePtr s = toRgba32(SurfacePtr(IMG_LoadSizedSVG_RW(rw, p.w, h)));
  SDL_RWclose(rw);
  if (!s) error = std::string("SVG not rasterised: ") + SDL_GetError();
  return s;
}

// Rasterising costs about as much per pixel as it takes to start: large pictures are made in
// bands of about this many pixels, side by side on several threads.
constexpr int kBandPixels = 64 * 1024;
constexpr unsigned kMaxThreads = kMaxRasterThreads;

int bandsOf(const Picture& p) {
  return std::clamp(static_cast<int>(static_cast<int64_t>(p.w) * p.h / kBandPixels), 1,
                    static_cast<int>(kMaxThreads) * 2);
}

// The first row of band `band` of `bands`.
int rowOf(const Picture& p, int band, int bands) {
  return static_cast<int>(static_cast<int64_t>(p.h) * band / bands);
}

// Copies band `band` of `bands` into the whole picture, if it came out whole.
bool copyBand(const Picture& p, const SDL_Surface& part, int band, int bands, SDL_Surface& whole) {
  int y0 = rowOf(p, band, bands);
  if (part.w != p.w || part.h != rowOf(p, band + 1, bands) - y0) return false;
  for (int y = 0; y < part.h; ++y)
    std::memcpy(static_cast<uint8_t*>(whole.pixels) + static_cast<ptrdiff_t>(y0 + y) * whole.pitch,
                static_cast<const uint8_t*>(part.pixels) + static_cast<ptrdiff_t>(y) * part.pitch,
                static_cast<size_t>(p.w) * 4);
  return true;
}

// Where the picture of a request goes and how it is placed; false (with `error`) when the
// shape cannot be drawn.
bool plan(const ShapeRequest& q, Picture& p, Raster& r, std::string& error) {
  const rt::ShapeArt& shape = *q.shape;
  if (shape.width <= 0 || shape.height <= 0 || !(q.scale > 0)) {
    error = "empty shape";
    return false;
  }
  if (!pictureOf(shape, p, error)) return false;
  if (q.degrees == 0) {
    double scale = q.scale * rasterShrink(shape.width * q.scale, shape.height * q.scale);
    // The longer side in whole pixels sets the scale exactly (pixels / length), and keeps the
    // picture within half a pixel of the scale asked for on both sides.
    bool wide = shape.width >= shape.height;
    double length = wide ? shape.width : shape.height;
    int pixels = std::max(1, static_cast<int>(std::lround(length * scale)));
    double exact = pixels / length;
    int other = std::max(
        1, static_cast<int>(std::ceil((wide ? shape.height : shape.width) * exact - 1e-6)));
    p.w = wide ? pixels : other;
    p.h = wide ? other : pixels;
    char transform[64];
    std::snprintf(transform, sizeof transform, "scale(%.9f)", exact);
    p.transform = transform;
    r.scale = exact;
    return true;
  }
  // Turned: the surface spans where the turned, scaled box lands, in whole pixels. Turned, the
  // box spans at most its diagonal on each side.
  double diagonal = std::hypot(shape.width, shape.height) * q.scale;
  double scale = q.scale * rasterShrink(diagonal, diagonal);
  double rad = q.degrees * M_PI / 180.0, cs = std::cos(rad) * scale, sn = std::sin(rad) * scale;
  auto turned = [&](double x, double y) { return rt::Point{cs * x - sn * y, sn * x + cs * y}; };
  rt::Point corners[4] = {turned(0, 0), turned(shape.width, 0), turned(0, shape.height),
                          turned(shape.width, shape.height)};
  double minX = corners[0].x, minY = corners[0].y, maxX = minX, maxY = minY;
  for (const auto& c : corners) {
    minX = std::min(minX, c.x), minY = std::min(minY, c.y);
    maxX = std::max(maxX, c.x), maxY = std::max(maxY, c.y);
  }
  minX = std::floor(minX), minY = std::floor(minY);
  p.w = std::max(1, static_cast<int>(std::ceil(maxX - minX)));
  p.h = std::max(1, static_cast<int>(std::ceil(maxY - minY)));
  char transform[160];
  std::snprintf(transform, sizeof transform, "translate(%.4f %.4f) rotate(%.4f) scale(%.6f)", -minX,
                -minY, q.degrees, scale);
  p.transform = transform;
  r.scale = scale;
  r.angle = q.degrees;
  rt::Point centre = turned(shape.width / 2, shape.height / 2);
  r.centreX = centre.x - minX;
  r.centreY = centre.y - minY;
  r.artCentreX = shape.width / 2;
  r.artCentreY = shape.height / 2;
  return true;
}

}  // namespace

namespace {

// The value of attribute `name` in the tag, or nullopt when it has none.
std::optional<std::string_view> attribute(std::string_view tag, std::string_view name) {
  for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
    size_t eq = at + name.size();
    bool starts = at > 0 && (tag[at - 1] == ' ' || tag[at - 1] == '\n' || tag[at - 1] == '\t');
    if (!starts || eq + 1 >= tag.size() || tag[eq] != '=' ||
        (tag[eq + 1] != '"' && tag[eq + 1] != '\''))
      continue;
    size_t end = tag.find(tag[eq + 1], eq + 2);
    if (end == std::string_view::npos) return std::nullopt;
    return tag.substr(eq + 2, end - eq - 2);
  }
  return std::nullopt;
}

bool numberIs(std::optional<std::string_view> text, double value) {
  if (!text) return value == 0;
  std::string s(*text);
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  return end && *end == '\0' && !s.empty() && std::abs(v - value) < 1e-9;
}

std::string_view trimmed(std::string_view s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

}  // namespace

std::optional<SDL_Color> solidFillOf(const rt::ShapeArt& shape) {
  Picture p;
  std::string error;
  if (!pictureOf(shape, p, error)) return std::nullopt;
  std::string_view svg = shape.svg;
  size_t open = svg.find("<svg");
  double box[4] = {0, 0, shape.width, shape.height};
  viewBoxOf(svg.substr(open, svg.find('>', open) - open), box);
  // Exactly one element: <rect .../>, with no attribute beyond these.
  std::string_view inner = trimmed(p.inner);
  if (!inner.starts_with("<rect ") || !inner.ends_with("/>") ||
      inner.find('<', 1) != std::string_view::npos)
    return std::nullopt;
  std::string_view tag = inner.substr(5, inner.size() - 7);
  int attributes = 0;
  for (char c : tag) attributes += c == '=';
  auto x = attribute(tag, "x"), y = attribute(tag, "y"), w = attribute(tag, "width"),
       h = attribute(tag, "height"), fill = attribute(tag, "fill");
  int known = (x ? 1 : 0) + (y ? 1 : 0) + (w ? 1 : 0) + (h ? 1 : 0) + (fill ? 1 : 0);
  if (known != attributes || !w || !h || !fill || !numberIs(x, box[0]) || !numberIs(y, box[1]) ||
      !numberIs(w, box[2]) || !numberIs(h, box[3]))
    return std::nullopt;
  std::string_view f = *fill;
  if (f.size() != 7 || f[0] != '#' ||
      f.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string_view::npos)
    return std::nullopt;
  auto hex = [&](size_t i) {
    return static_cast<Uint8>(std::stoi(std::string(f.substr(i, 2)), nullptr, 16));
  };
  return SDL_Color{hex(1), hex(3), hex(5), 255};
}

double rasterShrink(double w, double h) {
  double shrink = 1;
  if (w * h > kMaxRasterPixels) shrink = std::sqrt(kMaxRasterPixels / (w * h));
  if (std::max(w, h) * shrink > kMaxRasterSide) shrink = kMaxRasterSide / std::max(w, h);
  return shrink;
}

std::vector<Raster> rasteriseShapes(const std::vector<ShapeRequest>& requests,
                                    std::vector<std::string>& errors, WorkerPool* pool,
                                    WorkerPool::Priority priority, unsigned maxThreads,
                                    const PixelFormats* prepareFor) {
  size_t n = requests.size();
  std::vector<Raster> out(n);
  std::vector<Picture> pictures(n);
  std::vector<bool> planned(n);
  errors.assign(n, {});
  // Every band of every picture is one piece of work for the threads. A picture of several
  // bands is made in its whole surface, each band copied in and freed as soon as it is done,
  // so that no more than a band a thread is held beside it.
  struct Band {
    size_t picture;
    int band, bands;
  };
  std::vector<Band> work;
  std::vector<SurfacePtr> wholes(n);
  std::vector<std::vector<std::string>> partErrors(n);
  std::vector<std::unique_ptr<std::atomic<bool>>> failed(n);
  for (size_t i = 0; i < n; ++i) {
    failed[i] = std::make_unique<std::atomic<bool>>(false);
    planned[i] = plan(requests[i], pictures[i], out[i], errors[i]);
    if (!planned[i]) continue;
    int bands = bandsOf(pictures[i]);
    if (bands > 1) {
      wholes[i].reset(SDL_CreateRGBSurfaceWithFormat(0, pictures[i].w, pictures[i].h, 32,
                                                     SDL_PIXELFORMAT_RGBA32));
      if (!wholes[i]) {
        errors[i] = SDL_GetError();
        planned[i] = false;
        continue;
      }
    }
    partErrors[i].resize(static_cast<size_t>(bands));
    for (int b = 0; b < bands; ++b) work.push_back({i, b, bands});
  }
  // Largest first, so that no big band is left for last.
  std::stable_sort(work.begin(), work.end(), [&](const Band& a, const Band& b) {
    auto size = [&](const Band& x) {
      const Picture& p = pictures[x.picture];
      return static_cast<int64_t>(p.w) * p.h / x.bands;
    };
    return size(a) > size(b);
  });
  auto band = [&](size_t k) {
    const Band& w = work[k];
    const Picture& p = pictures[w.picture];
    if (*failed[w.picture]) return;  // a band failed: the picture will not be whole
    int y0 = rowOf(p, w.band, w.bands), y1 = rowOf(p, w.band + 1, w.bands);
    std::string& error = partErrors[w.picture][static_cast<size_t>(w.band)];
    SurfacePtr part = rasteriseRows(p, y0, y1 - y0, error);
    if (!part) {
      *failed[w.picture] = true;
    } else if (w.bands == 1) {
      out[w.picture].surface = std::move(part);
    } else if (!copyBand(p, *part, w.band, w.bands, *wholes[w.picture])) {
      if (error.empty()) error = "SVG band not rasterised";
      *failed[w.picture] = true;
    }
  };
  if (pool)
    pool->forEach(work.size(), priority, maxThreads, band);
  else
    for (size_t k = 0; k < work.size(); ++k) band(k);
  for (size_t i = 0; i < n; ++i) {
    if (!planned[i]) continue;
    if (*failed[i]) {
      out[i].surface.reset();
      for (const std::string& e : partErrors[i])
        if (!e.empty()) {
          errors[i] = e;
          break;
        }
      if (errors[i].empty()) errors[i] = "SVG band not rasterised";
    } else if (wholes[i]) {
      out[i].surface = std::move(wholes[i]);
    }
  }
  if (prepareFor) {
    auto prepare = [&](size_t i) { prepareRaster(out[i], *prepareFor); };
    if (pool)
      pool->forEach(n, priority, maxThreads, prepare);
    else
      for (size_t i = 0; i < n; ++i) prepare(i);
  }
  return out;
}

Raster rasteriseShape(const rt::ShapeArt& shape, double scale, std::string& error) {
  std::vector<std::string> errors;
  Raster r = std::move(rasteriseShapes({{&shape, scale, 0}}, errors)[0]);
  error = errors[0];
  return r;
}

Raster rasteriseShapeTurned(const rt::ShapeArt& shape, double scale, double degrees,
                            std::string& error) {
  std::vector<std::string> errors;
  Raster r = std::move(rasteriseShapes({{&shape, scale, degrees}}, errors)[0]);
  error = errors[0];
  if (!r.surface && error == "no <svg> element") error = "no <svg> element to turn";
  return r;
}

std::shared_ptr<const rt::CoverageMask> SvgRasteriser::coverage(const rt::Symbol& symbol) {
  // A solid rectangle covers its whole box, which is what hit tests fall back to anyway.
  if (symbol.kind != rt::Symbol::Kind::Shape || solidFillOf(symbol.shape)) return nullptr;
  // One pixel a unit, or fewer for a large shape: a mask is kept for as long as the game
  // runs, and a finger cannot tell a stage-sized picture's edge to within a unit or two.
  double area = symbol.shape.width * symbol.shape.height;
  double scale = area > kMaxMaskPixels ? std::sqrt(kMaxMaskPixels / area) : 1.0;
  std::string error;
  Raster r = rasteriseShape(symbol.shape, scale, error);
  if (!r.surface) return nullptr;
  auto mask = std::make_shared<rt::CoverageMask>();
  SDL_Surface& s = *r.surface;
  mask->resize(s.w, s.h);
  mask->scale = r.scale;
  if (SDL_MUSTLOCK(&s)) SDL_LockSurface(&s);
  const auto* pixels = static_cast<const uint8_t*>(s.pixels);
  for (int y = 0; y < s.h; ++y) {
    const uint8_t* row = pixels + static_cast<ptrdiff_t>(y) * s.pitch;
    for (int x = 0; x < s.w; ++x)
      if (row[x * 4 + 3] > 0) mask->set(x, y);
  }
  if (SDL_MUSTLOCK(&s)) SDL_UnlockSurface(&s);
  return mask;
}

}  // namespace ssdl
