/*
 * Chooses how to draw a texture under an affine map, and reads a raster scale and a turn off such
 * a map. planQuad tries the cheap cases first and falls through to Geometry. Mirrors and
 * axis-aligned half turns move out of the matrix into flip flags beforehand, so the tests after
 * them see a positive determinant.
 */
#include "platform/sdl/quad_plan.hpp"

#include <algorithm>
#include <cmath>

#include "platform/sdl/pixel_range.hpp"

namespace ssdl {

namespace {

constexpr double kEps = 1e-6;
constexpr double kHalfPixel = 0.5 + 1e-6;

double magnitude(const rt::Affine& m) {
  return std::max({std::abs(m.a), std::abs(m.b), std::abs(m.c), std::abs(m.d)});
}

// Turn plus uniform scale, judged relative to the largest entry so that tiny maps are not passed
// by default. A mirror such as a = 1, d = -1 fails.
bool isSimilarity(const rt::Affine& m) {
  double e = kEps * magnitude(m);
  return std::abs(m.a - m.d) <= e && std::abs(m.b + m.c) <= e;
}

SDL_FPoint at(const rt::Affine& m, double x, double y) {
  rt::Point p = m.apply({x, y});
  return {static_cast<float>(p.x), static_cast<float>(p.y)};
}

// XOR, because flipping twice the same way cancels out.
SDL_RendererFlip combine(SDL_RendererFlip a, int b) {
  return static_cast<SDL_RendererFlip>(a ^ b);
}

}  // namespace

double rasterScaleOf(const rt::Affine& m) {
  double sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
  return isSimilarity(m) || std::abs(sx - sy) <= kEps * std::max(sx, sy) ? (sx + sy) / 2
                                                                         : std::max(sx, sy);
}

double turnOf(const rt::Affine& m) {
  if (!(m.determinant() > 0) || !isSimilarity(m)) return 0;
  double degrees = std::atan2(m.b, m.a) * 180.0 / M_PI;
  return std::abs(degrees) < 0.01 ? 0 : degrees;
}

QuadPlan planQuad(const rt::Affine& t, int w, int h) {
  QuadPlan plan;
  double size = magnitude(t);
  // The determinant grows with the square of the scale, hence size * size. Written as !(>) so that
  // NaN is skipped too.
  if (w <= 0 || h <= 0 || !(std::abs(t.determinant()) > 1e-12 * size * size) || size == 0)
    return plan;
  double fw = w, fh = h;
  // Far off the output (or not a number): nothing to draw, and no pixel position that would
  // not fit an int.
  rt::Rect box = t.mapRect({0, 0, fw, fh});
  if (!(box.x < kFarPixels && box.y < kFarPixels && box.right() > -kFarPixels &&
        box.bottom() > -kFarPixels && std::isfinite(box.w) && std::isfinite(box.h)))
    return plan;
  // A mirror image is the vertically flipped texture under a map without a mirror.
  rt::Affine u = t;
  SDL_RendererFlip flip = SDL_FLIP_NONE;
  if (t.determinant() < 0) {
    // Texture row y goes to fh - y before t applies: with d = -1, ty = 100 and fh = 100, u is the
    // identity.
    u = t * rt::Affine{1, 0, 0, -1, 0, fh};
    flip = SDL_FLIP_VERTICAL;
  }
  double e = kEps * magnitude(u);
  bool axisAligned = std::abs(u.b) <= e && std::abs(u.c) <= e;
  // A left-right mirror also arrives here: a = -1, d = 1 became -1, -1 above, and vertical XOR
  // both leaves horizontal.
  if (axisAligned && u.a < 0 && u.d < 0) {  // a half turn is a flip both ways
    u = u * rt::Affine{-1, 0, 0, -1, fw, fh};
    flip = combine(flip, SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL);
  }
  if (axisAligned) {
    // Off by at most half a pixel at the far edge: as good as exact, and far cheaper.
    bool unscaled = std::abs(u.a - 1) * fw <= kHalfPixel && std::abs(u.d - 1) * fh <= kHalfPixel;
    plan.method = flip == SDL_FLIP_NONE ? QuadPlan::Method::Copy : QuadPlan::Method::CopyEx;
    plan.flip = flip;
    if (unscaled) {
      plan.rect = {saturatedPixel(u.tx), saturatedPixel(u.ty), w, h};
      plan.frect = {static_cast<float>(plan.rect.x), static_cast<float>(plan.rect.y),
                    static_cast<float>(w), static_cast<float>(h)};
    } else {
      plan.scaled = true;
      plan.frect = {static_cast<float>(u.tx), static_cast<float>(u.ty),
                    static_cast<float>(u.a * fw), static_cast<float>(u.d * fh)};
    }
    return plan;
  }
  if (isSimilarity(u)) {
    double scale = std::hypot(u.a, u.b);
    double dw = fw * scale, dh = fh * scale;
    // A 400 pixel side at scale 1.001 is 0.4 off and keeps its size; at 1.002 it is 0.8 off and is
    // resampled.
    if (std::abs(scale - 1) * std::max(fw, fh) <= kHalfPixel) dw = fw, dh = fh;
    rt::Point centre = u.apply({fw / 2, fh / 2});
    plan.method = QuadPlan::Method::CopyEx;
    plan.scaled = dw != fw;
    plan.angle = std::atan2(u.b, u.a) * 180.0 / M_PI;
    plan.flip = flip;
    // The rectangle is laid unturned around the mapped centre, the one point that turning about it
    // leaves in place.
    plan.frect = {static_cast<float>(centre.x - dw / 2), static_cast<float>(centre.y - dh / 2),
                  static_cast<float>(dw), static_cast<float>(dh)};
    return plan;
  }
  plan.method = QuadPlan::Method::Geometry;
  plan.scaled = true;
  // Uses t, not u: the corners carry any mirror themselves, and plan.flip stays none.
  plan.corners[0] = at(t, 0, 0);
  plan.corners[1] = at(t, fw, 0);
  plan.corners[2] = at(t, fw, fh);
  plan.corners[3] = at(t, 0, fh);
  return plan;
}

}  // namespace ssdl
