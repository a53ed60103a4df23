#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

namespace rt {

using TimerId = uint64_t;

// One-shot timers in milliseconds. Those due at the same time fire in the order they were
// started; a timer started while timers fire waits for the next pass.
class Timers {
 public:
  TimerId start(int64_t nowMs, int64_t delayMs, std::function<void()> fn);
  void cancel(TimerId id);
  // Fires every timer due at `nowMs` that was started before this call.
  void fireDue(int64_t nowMs);
  bool pending(TimerId id) const;
  size_t size() const { return byKey_.size(); }
  // Due time of the earliest timer, or -1 when there is none.
  int64_t nextDue() const;

 private:
  using Key = std::pair<int64_t, TimerId>;  // due time, start order
  std::map<Key, std::function<void()>> byKey_;
  std::map<TimerId, int64_t> dueOf_;
  TimerId next_ = 1;
};

}  // namespace rt
