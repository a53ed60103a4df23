/*
 * Keeps each waiting timer in two maps that must change together: one ordered by due time and then
 * id, which gives the firing order, and one from id to due time, from which cancel rebuilds the
 * key.
 */
#include "platform/timers.hpp"

#include <vector>

namespace rt {

TimerId Timers::start(int64_t nowMs, int64_t delayMs, std::function<void()> fn) {
  TimerId id = next_++;
  int64_t due = nowMs + (delayMs > 0 ? delayMs : 0);
  byKey_.emplace(Key{due, id}, std::move(fn));
  dueOf_.emplace(id, due);
  return id;
}

void Timers::cancel(TimerId id) {
  auto it = dueOf_.find(id);
  if (it == dueOf_.end()) return;
  byKey_.erase(Key{it->second, id});
  dueOf_.erase(it);
}

bool Timers::pending(TimerId id) const {
  return dueOf_.count(id) != 0;
}

int64_t Timers::nextDue() const {
  return byKey_.empty() ? -1 : byKey_.begin()->first.first;
}

void Timers::fireDue(int64_t nowMs) {
  TimerId limit = next_;  // timers started from now on wait for the next pass
  std::vector<Key> due;
  for (const auto& [key, fn] : byKey_) {
    if (key.first > nowMs) break;
    if (key.second < limit) due.push_back(key);
  }
  for (const Key& key : due) {
    auto it = byKey_.find(key);
    if (it == byKey_.end()) continue;  // cancelled by an earlier timer of this pass
    // Moved out and erased from both maps before the call, so the callback may start or cancel
    // timers freely and its own id is no longer pending.
    std::function<void()> fn = std::move(it->second);
    byKey_.erase(it);
    dueOf_.erase(key.second);
    fn();
  }
}

}  // namespace rt
