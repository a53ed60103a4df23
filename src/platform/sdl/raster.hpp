#pragma once

#include "platform/library.hpp"
#include "platform/sdl/sdl_handles.hpp"

namespace ssdl {

// Pixels made from a piece of art at some scale, before they become a texture.
struct Raster {
  SurfacePtr surface;  // RGBA32, not premultiplied; null when nothing could be made
  double scale = 1;    // pixels per art unit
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
};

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
