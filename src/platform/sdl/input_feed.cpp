/*
 * Hands out scripted events through a cursor that only moves forward, so due() consumes what
 * nextAt() merely peeks at, and adds the events of an optional source.
 */
#include "platform/sdl/input_feed.hpp"

#include <algorithm>

#include "platform/sdl/sdl_session.hpp"

namespace ssdl {

InputFeed::InputFeed(std::vector<rt::InputEvent> script, const std::string& recordPath)
    : script_(std::move(script)) {
  if (recordPath.empty()) return;
  recorder_.emplace(recordPath);
  if (!recorder_->ok()) throw StartupError(recordPath + ": cannot write the file", 2);
}

std::vector<rt::InputEvent> InputFeed::due(int64_t nowMs) {
  std::vector<rt::InputEvent> out;
  while (next_ < script_.size() && script_[next_].ms <= nowMs) out.push_back(script_[next_++]);
  if (source_)
    for (rt::InputEvent& e : source_->due(nowMs)) out.push_back(e);
  return out;
}

int64_t InputFeed::nextAt(int64_t nowMs) const {
  int64_t at = next_ < script_.size() ? script_[next_].ms : -1;
  if (int64_t turn = source_ ? source_->nextTurnMs() : -1; turn >= 0) {
    // A turn already past counts as now: with a script event at 500, a turn at 300 and nowMs 400,
    // the result is 400.
    turn = std::max(turn, nowMs);
    at = at < 0 ? turn : std::min(at, turn);
  }
  return at;
}

void InputFeed::record(const rt::InputEvent& e) {
  if (recorder_) recorder_->write(e);
}

}  // namespace ssdl
