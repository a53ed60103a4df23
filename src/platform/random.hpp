#pragma once

#include <cstdint>
#include <random>

namespace rt {

class Random {
 public:
  virtual ~Random() = default;
  // Uniform over [lo, hi], both included.
  virtual int uniformInt(int lo, int hi) = 0;
};

// The same seed draws the same numbers on every platform: the engine is fully specified by the
// standard, and the mapping onto [lo, hi] is done here (the standard library's distributions
// map the same engine values differently from one library to another).
class SeededRandom final : public Random {
 public:
  explicit SeededRandom(uint64_t seed) : engine_(seed) {}
  SeededRandom() : engine_(std::random_device{}()) {}
  int uniformInt(int lo, int hi) override {
    if (hi < lo) return lo;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
    // Values at or past the last whole multiple of the span are drawn again, so that every
    // result is equally likely.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t v = engine_();
    while (v >= limit) v = engine_();
    return static_cast<int>(static_cast<int64_t>(lo) + static_cast<int64_t>(v % span));
  }

 private:
  std::mt19937_64 engine_;
};

}  // namespace rt
