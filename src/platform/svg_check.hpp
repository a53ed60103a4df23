#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rt {

struct SvgFacts {
  double width = 0;
  double height = 0;
};

// A gradient's stops: the rasteriser's work grows with their square (a hundred thousand
// take seconds); shipped art uses a handful.
inline constexpr int kMaxGradientStops = 256;

// Accepts only SVG that the game's rasteriser draws faithfully: a root with a size, at least
// one drawn element, gradients with two to kMaxGradientStops stops, and none of the elements
// it silently ignores (text, use, image, clipPath, mask, pattern). On a fault, `error` says
// what.
std::optional<SvgFacts> checkSvg(std::string_view svg, std::string& error);

}  // namespace rt
