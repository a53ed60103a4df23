#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/geometry.hpp"

namespace rt {

struct Symbol;

// Which pixels of a shape are drawn, at the shape's own size: hit tests use the picture,
// not its box. A mask is kept for as long as the game runs: one bit a pixel.
struct CoverageMask {
  int width = 0;
  int height = 0;
  double scale = 1;  // mask pixels per shape unit

  // w x h pixels, none drawn.
  void resize(int w, int h) {
    width = w;
    height = h;
    bits_.assign((static_cast<size_t>(w) * static_cast<size_t>(h) + 63) / 64, 0);
  }
  void set(int x, int y) {
    size_t i = index(x, y);
    bits_[i / 64] |= uint64_t{1} << (i % 64);
  }
  bool covers(Point local) const {
    int px = static_cast<int>(local.x * scale), py = static_cast<int>(local.y * scale);
    if (local.x < 0 || local.y < 0 || px >= width || py >= height) return false;
    size_t i = index(px, py);
    return (bits_[i / 64] >> (i % 64) & 1) != 0;
  }
  size_t bytes() const { return bits_.size() * sizeof(uint64_t); }

 private:
  size_t index(int x, int y) const {
    return static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
  }
  std::vector<uint64_t> bits_;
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
