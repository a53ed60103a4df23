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
  // The game's own time: the clock less the time the loop dropped while the game was
  // animating (ticks a slow or loaded machine could not run). A still screen's time counts in
  // full, so a run that skips still stretches keeps the clock's time; input timed by this
  // meets the game's animations where it would on a fast machine, only later. Read at any
  // time, it never goes back.
  int64_t gameMs() const;

 private:
  int64_t tickTime(uint64_t index) const;

  Runtime& runtime_;
  const Clock& clock_;
  int64_t base_;
  uint64_t index_ = 1;
  int64_t lastRunAt_;
  bool animated_ = false;  // the game was animating after the last ticks ran
  int64_t lostMs_ = 0;
};

}  // namespace rt
