#pragma once

#include <cstddef>
#include <vector>

#include "platform/library.hpp"
#include "platform/sdl/sdl_handles.hpp"

namespace ssdl {

// The channel orders the texture cache keeps pictures in for a compositor, with alpha
// (premultiplied) and without; both unknown where pictures stay RGBA32 (SDL converts them as
// it makes textures). The three colours lie in the same bytes in both, the alpha in the
// spare one, so a picture's pixels are the same whichever it turns out to be.
struct PixelFormats {
  Uint32 withAlpha = SDL_PIXELFORMAT_UNKNOWN;
  Uint32 opaque = SDL_PIXELFORMAT_UNKNOWN;
  bool converts() const { return withAlpha != SDL_PIXELFORMAT_UNKNOWN; }
};

// Pixels made from a piece of art at some scale, before they become a texture.
struct Raster {
  // RGBA32, not premultiplied; null when nothing could be made. Once prepared (see
  // prepareRaster) with formats that convert: in formats.withAlpha or formats.opaque,
  // premultiplied, and null when the picture is kept in tiles.
  SurfacePtr surface;
  SurfacePtr store;  // the buffer `surface` lies in, when it was turned into its order in place
  double scale = 1;  // pixels per art unit
  // Where the surface's top-left corner lies, in art units (text may reach past its box).
  double originX = 0, originY = 0;
  // Art rasterised turned by `angle` degrees clockwise: its centre is at texel (centreX,
  // centreY), and origin is unused.
  double angle = 0;
  double centreX = 0, centreY = 0;
  double artCentreX = 0, artCentreY = 0;  // the same point in art units
  // Made smaller than asked, to keep to the texture budget: to be made again at the scale
  // asked for once there is room.
  bool reduced = false;

  // What taking the picture in needs, found where it was made (prepareRaster).
  bool prepared = false;
  bool opaque = false;  // every pixel fully opaque
  // Art that is mostly transparent keeps only its tiles with pixels (each its own surface,
  // in its own order): `surface` is then let go.
  struct Tile {
    SurfacePtr pixels;
    int x = 0, y = 0, w = 0, h = 0;  // texels of the whole picture
    bool opaque = false;
  };
  bool tiled = false;
  std::vector<Tile> tiles;
  int w = 0, h = 0;  // the whole picture's pixels, tiled or not (prepared)

  bool made() const { return surface || tiled; }
  // What its pixels hold in memory.
  size_t bytes() const;
};

// Art of at least kTileMinPixels is kept in kTile x kTile tiles when at most a quarter of
// them have any pixel.
constexpr int kTile = 32;
constexpr int kTileMinPixels = 512 * 512;

// Everything a new picture needs before the texture cache takes it in, done on the thread
// that made it, so that taking it in only wraps what it is given: wide transparent margins
// cropped (an eighth of it or more; the origin moved to match; not for turned art), whether
// it is opaque, its tiles (see Raster::Tile), and where `formats` converts, its pixels turned
// into their order and premultiplied (in place when nothing is cropped). Does nothing to a
// raster already prepared or without a surface, or whose surface is not plain RGBA32. Once
// prepared, all its pixels are as asked (or there are none).
void prepareRaster(Raster& raster, const PixelFormats& formats);
// Whether every pixel of an RGBA32 surface is fully opaque (false for other formats).
bool opaqueThroughout(const SDL_Surface& surface);

// Rasters keep to kMaxRasterPixels, and to kMaxRasterSide on a side: art that would need
// more at the scale asked for is rasterised at a smaller one (Raster::scale says which) and
// drawn scaled up, so that no size in the art or on screen costs gigabytes.
constexpr double kMaxRasterPixels = 4096.0 * 4096.0;
constexpr double kMaxRasterSide = 8192;
// The factor, at most 1, by which a raster of w x h pixels must shrink to keep to them.
double rasterShrink(double w, double h);

// At most the pixels of a w x h box rasterised at `scale`: whole pixels on each side.
inline double picturePixels(double w, double h, double scale) {
  return (w * scale + 1) * (h * scale + 1);
}
// The same for the art's own box (a shape's or a text's), upright.
inline double picturePixels(const rt::Symbol& symbol, double scale) {
  bool shape = symbol.kind == rt::Symbol::Kind::Shape;
  return picturePixels(shape ? symbol.shape.width : symbol.text.width,
                       shape ? symbol.shape.height : symbol.text.height, scale);
}

// The same pixels as RGBA32, or null if the conversion failed.
SurfacePtr toRgba32(SurfacePtr surface);

}  // namespace ssdl
