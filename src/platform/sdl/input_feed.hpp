#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/input.hpp"
#include "platform/input_script.hpp"

namespace ssdl {

// Record and replay: the input the host takes besides live events (a replayed script, or
// an input source such as the autoplayer) and, with a recording, every event delivered.
class InputFeed {
 public:
  // `recordPath` empty: nothing is recorded. Throws StartupError when it cannot be written.
  InputFeed(std::vector<rt::InputEvent> script, const std::string& recordPath);

  // Input made as the game runs; it must outlive the feed's use.
  void setSource(rt::InputSource* source) { source_ = source; }
  bool sourcePlays() const { return source_ != nullptr; }
  // Set once the source is done: the run ends with this status.
  std::optional<int> sourceExit() const { return source_ ? source_->exitStatus() : std::nullopt; }

  // The events due at game time `nowMs`: the script's first, then the source's.
  std::vector<rt::InputEvent> due(int64_t nowMs);
  // Game time of the next event the feed will give, or -1 for none known.
  int64_t nextAt(int64_t nowMs) const;
  // Writes a delivered event to the recording, if there is one.
  void record(const rt::InputEvent& e);

 private:
  std::vector<rt::InputEvent> script_;
  size_t next_ = 0;
  rt::InputSource* source_ = nullptr;
  std::optional<rt::InputRecorder> recorder_;
};

}  // namespace ssdl
