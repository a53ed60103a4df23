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

class SeededRandom final : public Random {
 public:
  explicit SeededRandom(uint64_t seed) : engine_(seed) {}
  SeededRandom() : engine_(std::random_device{}()) {}
  int uniformInt(int lo, int hi) override {
    if (hi < lo) return lo;
    return std::uniform_int_distribution<int>(lo, hi)(engine_);
  }

 private:
  std::mt19937_64 engine_;
};

}  // namespace rt
