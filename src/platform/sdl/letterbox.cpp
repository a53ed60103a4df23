/*
 * Fits the fixed stage into an output and maps points back to it, all from the one scale and
 * offset that fit() computes.
 */
#include "platform/sdl/letterbox.hpp"

#include <algorithm>
#include <cmath>

#include "platform/runtime.hpp"

namespace ssdl {

namespace {
constexpr double kW = rt::Runtime::kStageWidth;
constexpr double kH = rt::Runtime::kStageHeight;
}  // namespace

Letterbox Letterbox::fit(int outputW, int outputH) {
  Letterbox lb;
  // At least one pixel each way keeps the scale above zero, since outputToStage divides by it.
  lb.outputW = std::max(outputW, 1);
  lb.outputH = std::max(outputH, 1);
  lb.scale = std::min(lb.outputW / kW, lb.outputH / kH);
  // Whole-pixel offsets keep unscaled copies on the pixel grid.
  lb.x = std::floor((lb.outputW - kW * lb.scale) / 2);
  // An 800 x 600 output gives scale 1 and y = (600 - 480) / 2 = 60.
  lb.y = std::floor((lb.outputH - kH * lb.scale) / 2);
  return lb;
}

Letterbox::PixelRect Letterbox::stagePixels() const {
  int px = static_cast<int>(x), py = static_cast<int>(y);
  int w = std::min(static_cast<int>(std::lround(kW * scale)), outputW - px);
  int h = std::min(static_cast<int>(std::lround(kH * scale)), outputH - py);
  return {px, py, w, h};
}

std::optional<rt::Point> Letterbox::outputToStage(double px, double py) const {
  rt::Point p{(px - x) / scale, (py - y) / scale};
  // Negating the whole test makes NaN coordinates give nullopt too; the right and bottom edges are
  // exclusive.
  if (!(p.x >= 0 && p.x < kW && p.y >= 0 && p.y < kH)) return std::nullopt;
  return p;
}

std::optional<rt::Point> Letterbox::windowToStage(double wx, double wy, int windowW,
                                                  int windowH) const {
  if (windowW <= 0 || windowH <= 0) return std::nullopt;
  if (wx < 0 || wy < 0 || wx >= windowW || wy >= windowH) return std::nullopt;
  return outputToStage(wx * outputW / windowW, wy * outputH / windowH);
}

}  // namespace ssdl
