#pragma once

#include <SDL.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/library.hpp"
#include "platform/rasteriser.hpp"
#include "platform/sdl/raster.hpp"
#include "platform/sdl/worker_pool.hpp"

namespace ssdl {

// Rasterises an SVG shape through SDL_image at `scale` pixels per unit, aspect kept. The
// longer side in pixels is whole, so the scale achieved (Raster::scale) may differ slightly
// from the one asked for: by at most half a pixel over the picture. On failure the surface is null
// and `error` says why. Made on the calling thread.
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
// With a pool, the bands are shared with its workers at `priority` (up to `maxThreads`
// threads, this one included); without, they are made here one after another. With
// `prepareFor`, each picture is then also prepared for the texture cache (prepareRaster)
// the same way, one picture a piece.
constexpr unsigned kMaxRasterThreads = 16;
std::vector<Raster> rasteriseShapes(
    const std::vector<ShapeRequest>& requests, std::vector<std::string>& errors,
    WorkerPool* pool = nullptr, WorkerPool::Priority priority = WorkerPool::Priority::FrameRaster,
    unsigned maxThreads = kMaxRasterThreads, const PixelFormats* prepareFor = nullptr);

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
