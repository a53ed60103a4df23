#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/geometry.hpp"

namespace rt {

struct Symbol;

// Which pixels of a shape are drawn, at the shape's own size: hit tests use the picture,
// not its box.
struct CoverageMask {
  int width = 0;
  int height = 0;
  double scale = 1;           // mask pixels per shape unit
  std::vector<uint8_t> bits;  // one byte per pixel, non-zero where drawn

  bool covers(Point local) const {
    int px = static_cast<int>(local.x * scale), py = static_cast<int>(local.y * scale);
    if (local.x < 0 || local.y < 0 || px >= width || py >= height) return false;
    return bits[static_cast<size_t>(py) * static_cast<size_t>(width) + static_cast<size_t>(px)] !=
           0;
  }
};

class Rasteriser {
 public:
  virtual ~Rasteriser() = default;
  // Null when the shape cannot be rasterised; callers then fall back to its box.
  virtual std::shared_ptr<const CoverageMask> coverage(const Symbol& shape) = 0;
};

// Treats every shape as filling its box: for tests that do not care about pixels.
class BoxRasteriser final : public Rasteriser {
 public:
  std::shared_ptr<const CoverageMask> coverage(const Symbol&) override { return nullptr; }
};

}  // namespace rt
