#pragma once

#include <algorithm>
#include <cmath>

namespace ssdl {

// Output coordinates are held within ±kFarPixels, far past any screen and far enough from
// int's limits that a coordinate plus a picture's size (or two coordinates' difference)
// cannot overflow. Art placed beyond it is off the output and draws nothing; it never wraps
// back onto it.
constexpr double kFarPixels = 1 << 28;

// `v` rounded to whole pixels and held within ±kFarPixels; NaN goes to -kFarPixels (off).
inline int saturatedPixel(double v) {
  if (!(v > -kFarPixels)) return -static_cast<int>(kFarPixels);
  return static_cast<int>(std::lround(std::min(v, kFarPixels)));
}

// The same, rounded down or up.
inline int saturatedFloor(double v) {
  return saturatedPixel(std::floor(std::clamp(v, -kFarPixels, kFarPixels)));
}
inline int saturatedCeil(double v) {
  return saturatedPixel(std::ceil(std::clamp(v, -kFarPixels, kFarPixels)));
}

}  // namespace ssdl
