#pragma once

#include <chrono>
#include <cstdint>

namespace rt {

// Milliseconds since an arbitrary start; never goes backwards.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual int64_t nowMs() const = 0;
};

class SteadyClock final : public Clock {
 public:
  int64_t nowMs() const override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start_)
        .count();
  }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// Time that moves only when told: tests and headless runs.
class ManualClock final : public Clock {
 public:
  int64_t nowMs() const override { return now_; }
  void advance(int64_t ms) { now_ += ms > 0 ? ms : 0; }
  void set(int64_t ms) { now_ = ms > now_ ? ms : now_; }

 private:
  int64_t now_ = 0;
};

}  // namespace rt
