#include "platform/loop.hpp"

#include <algorithm>

#include "platform/clock.hpp"
#include "platform/runtime.hpp"

namespace rt {

Loop::Loop(Runtime& runtime, const Clock& clock)
    : runtime_(runtime), clock_(clock), base_(clock.nowMs()), lastRunAt_(base_) {}

int64_t Loop::tickTime(uint64_t index) const {
  return base_ + static_cast<int64_t>(index * 1000 / static_cast<uint64_t>(runtime_.frameRate()));
}

int64_t Loop::nextTickAt() const {
  return tickTime(index_);
}

int64_t Loop::gameMs() const {
  int64_t now = clock_.nowMs();
  // Between passes, an animating game's time goes no further than its next tick (or the last
  // pass, if that was later): should that tick come late, the wait is time lost (runDue counts
  // it), and a reading taken meanwhile would be more than the next pass gives.
  if (animated_ && runtime_.animating())
    now = std::min(now, std::max(tickTime(index_), lastRunAt_));
  return now - lostMs_;
}

int Loop::runDue(int maxTicks) {
  int64_t now = clock_.nowMs();
  int64_t interval = 1000 / runtime_.frameRate();
  if (now - tickTime(index_) > 2 * interval) {
    // Idle or far behind: drop the missed ticks instead of racing through them. Those missed
    // while the game was animating (after the last ticks and still now: input between may
    // have begun or ended the animation) are time it lost, from the next tick due or the last
    // run if that is later: the game's time never goes back.
    if (animated_ && runtime_.animating()) lostMs_ += now - std::max(tickTime(index_), lastRunAt_);
    base_ = now - interval;
    index_ = 1;
  }
  int ran = 0;
  while (ran < maxTicks && tickTime(index_) <= now) {
    runtime_.tick();
    ++index_;
    ++ran;
  }
  animated_ = runtime_.animating();
  lastRunAt_ = now;
  return ran;
}

int64_t Loop::msUntilWork() const {
  int64_t now = clock_.nowMs();
  int64_t next = nextTickAt();
  if (runtime_.animating()) return std::max<int64_t>(0, next - now);
  int64_t due = runtime_.nextTimerDue();
  if (due < 0) return -1;
  // Timers fire on ticks: wake for the first tick at or after the due time.
  int64_t wake = std::max(due, next);
  return std::max<int64_t>(0, wake - now);
}

}  // namespace rt
