#pragma once

#include <SDL.h>

#include "platform/geometry.hpp"

namespace ssdl {

// How to draw a texture under an affine map with the cheapest SDL call that is exact:
// - Copy: axis-aligned, no flip (`rect` when unscaled, else `frect`);
// - CopyEx: rotation with uniform scale, or a flip (`frect`, `angle` clockwise, `flip`);
// - Geometry: anything else, such as shear or a rotated non-uniform scale (`corners`).
// Software rendering makes scaled, rotated and geometry draws far dearer than plain copies,
// so a draw that lands on whole pixels at the texture's own size is a plain copy.
struct QuadPlan {
  enum class Method { Skip, Copy, CopyEx, Geometry };
  Method method = Method::Skip;
  bool scaled = false;  // Copy: frect is used, pixels are resampled
  SDL_Rect rect{};
  SDL_FRect frect{};
  double angle = 0;
  SDL_RendererFlip flip = SDL_FLIP_NONE;
  SDL_FPoint corners[4]{};  // of texture pixels (0,0), (w,0), (w,h), (0,h)
};

// `toOutput` maps texture pixels to output pixels; the texture is w x h pixels.
QuadPlan planQuad(const rt::Affine& toOutput, int w, int h);

// Pixels per art unit at which to rasterise art drawn with `artToOutput`: the uniform scale
// of a similarity, else the larger of the two axis scales, so the art is never magnified.
double rasterScaleOf(const rt::Affine& artToOutput);

// The clockwise turn, in degrees, of a similarity without a mirror; 0 for anything else, and
// for turns too small to matter.
double turnOf(const rt::Affine& artToOutput);

}  // namespace ssdl
