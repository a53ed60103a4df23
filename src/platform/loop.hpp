#pragma once

#include <cstdint>

namespace rt {

class Runtime;
class Clock;

// Paces ticks at the art's frame rate against a clock, and tells a backend how long it may
// sleep: a still screen with no timer due waits for input alone.
class Loop {
 public:
  Loop(Runtime& runtime, const Clock& clock);

  // Runs the ticks whose time has come, at most `maxTicks`; ticks missed while idle or far
  // behind are dropped, not raced through. Returns how many ran.
  int runDue(int maxTicks = 4);
  // Milliseconds until the loop has work: 0 for now, -1 for "only when input comes".
  int64_t msUntilWork() const;
  // Time of the next tick.
  int64_t nextTickAt() const;

 private:
  int64_t tickTime(uint64_t index) const;

  Runtime& runtime_;
  const Clock& clock_;
  int64_t base_;
  uint64_t index_ = 1;
};

}  // namespace rt
