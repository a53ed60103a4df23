#pragma once

#include <cstdint>
#include <vector>

#include "platform/geometry.hpp"

namespace rt {

struct Symbol;
struct Image;

// One leaf to draw, in back-to-front order. Two equal lists draw the same picture, so a
// renderer can skip a frame whose list did not change.
struct DrawItem {
  enum class Kind : uint8_t { Shape, Text, Bitmap };
  Kind kind = Kind::Shape;
  const Symbol* symbol = nullptr;  // Shape and Text
  const Image* image = nullptr;    // Bitmap
  Affine transform;                // asset units to stage units
  float alpha = 1;
  friend bool operator==(const DrawItem&, const DrawItem&) = default;
};

using DrawList = std::vector<DrawItem>;

}  // namespace rt
