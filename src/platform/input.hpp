#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/event.hpp"
#include "platform/geometry.hpp"

namespace rt {

// Timed input as the runtime receives it, for replaying a play exactly. One event a line:
//   <ms> down|move|up <x> <y>    pointer, in stage units
//   <ms> leave                   the pointer left the stage
//   <ms> key back|menu|search
//   <ms> deactivate | <ms> activate
//   <ms> resize <width> <height>  the window's new size, in pixels
// ms is game time since the start and never decreases; '#' starts a comment.
struct InputEvent {
  enum class Kind { Down, Move, Up, Leave, Key, Deactivate, Activate, Resize };
  int64_t ms = 0;
  Kind kind = Kind::Move;
  rt::Point point;  // for Resize, the width and height
  rt::Key key = rt::Key::Other;
  friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

// Game time on the command line and in input files stays below this (about 31 years), far
// from where milliseconds in 64 bits overflow when the loop adds to them.
constexpr int64_t kMaxGameTimeMs = 1'000'000'000'000;

// Input made while the game runs rather than read from a file (the autoplayer). The host asks
// it on every pass for the events due by then and delivers them as it delivers live input.
class InputSource {
 public:
  virtual ~InputSource() = default;
  // The events due at game time `nowMs`, in order.
  virtual std::vector<InputEvent> due(int64_t nowMs) = 0;
  // Game time at which the source next wants a turn, or -1 when it wants none.
  virtual int64_t nextTurnMs() const = 0;
  // Set once the source is done: the run ends with this exit status.
  virtual std::optional<int> exitStatus() const = 0;
};

}  // namespace rt
