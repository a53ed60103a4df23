#pragma once

#include <SDL.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/library.hpp"
#include "platform/rasteriser.hpp"
#include "platform/sdl/raster.hpp"

namespace ssdl {

// Rasterises an SVG shape through SDL_image at `scale` pixels per unit, aspect kept. The
// longer side in pixels is whole, so the scale achieved (Raster::scale) may differ slightly
// from the one asked for: by at most half a pixel over the picture. On failure the surface is null
// and `error` says why. A large picture is made in bands on several threads at once (its
// cost is mostly per pixel), joined into one surface before the call returns.
Raster rasteriseShape(const rt::ShapeArt& shape, double scale, std::string& error);

// The same, turned by `degrees` clockwise about the shape's origin, on a surface just large
// enough for the turned picture: drawn as a plain copy, it costs no rotation per frame.
// Raster::centreX/Y say where the shape's centre lies.
Raster rasteriseShapeTurned(const rt::ShapeArt& shape, double scale, double degrees,
                            std::string& error);

// Several shapes at once, side by side on several threads (a large one in bands among the
// rest): what a frame that shows new art needs, in the time of its largest piece. Each
// raster is as rasteriseShape or rasteriseShapeTurned (degrees != 0) would make it; errors[i]
// says why raster i has no surface.
struct ShapeRequest {
  const rt::ShapeArt* shape;
  double scale;
  double degrees;
};
// `maxThreads` bounds the threads used, this one included. Art made `ahead` of need waits
// before each band while a call that is not is under way: a frame waiting on its own new
// pictures has the cores to itself.
constexpr unsigned kMaxRasterThreads = 16;
enum class RasterNeed { Now, Ahead };
std::vector<Raster> rasteriseShapes(const std::vector<ShapeRequest>& requests,
                                    std::vector<std::string>& errors,
                                    unsigned maxThreads = kMaxRasterThreads,
                                    RasterNeed need = RasterNeed::Now);

// The colour of a shape that is one opaque rectangle filling its whole box (a plain backdrop,
// a black cover), which is drawn as a fill, with no picture made; nullopt for anything else.
std::optional<SDL_Color> solidFillOf(const rt::ShapeArt& shape);

// Coverage masks for the runtime's hit tests: one pixel per unit (fewer for shapes larger
// than kMaxMaskPixels units), covered where alpha > 0. Needs no window, so headless runs
// hit-test real pixels too.
class SvgRasteriser final : public rt::Rasteriser {
 public:
  static constexpr double kMaxMaskPixels = 128.0 * 1024;
  std::shared_ptr<const rt::CoverageMask> coverage(const rt::Symbol& shape) override;
};

}  // namespace ssdl
