#pragma once

#include <cstdint>
#include <vector>

namespace rt {

// Decoded pixels, 8-bit RGBA, rows top to bottom, no padding.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

}  // namespace rt
