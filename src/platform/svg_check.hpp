#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rt {

struct SvgFacts {
  double width = 0;
  double height = 0;
};

// Accepts only SVG that the game's rasteriser draws faithfully: a root with a size, at least
// one drawn element, gradients with two or more stops, and none of the elements it silently
// ignores (text, use, image, clipPath, mask, pattern). On a fault, `error` says what.
std::optional<SvgFacts> checkSvg(std::string_view svg, std::string& error);

}  // namespace rt
