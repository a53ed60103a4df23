#pragma once

#include <cstdint>

#include "platform/draw_list.hpp"
#include "platform/runtime.hpp"
#include "platform/sdl/draw_list_renderer.hpp"
#include "platform/sdl/letterbox.hpp"

namespace ssdl {

// What the time before the next tick goes to, when there is some: first making exact what
// the last frame drew from stand-ins, then art coming soon (what the timelines will place,
// what the game named through Runtime::anticipate), made on a thread of its own.
class IdleWork {
 public:
  IdleWork(rt::Runtime& runtime, DrawListRenderer& drawer) : runtime_(runtime), drawer_(drawer) {}

  struct Result {
    bool again = false;   // work was done: look for more (or draw) before sleeping
    bool redraw = false;  // pictures a still screen shows were made exact: draw it again
  };
  // `waitMs`: the time until the next work (-1: none due); `framesDrawn`: frames drawn so
  // far; `box`: where the stage is drawn now. Returns before the time is up.
  Result use(int64_t waitMs, uint64_t framesDrawn, const Letterbox& box);

 private:
  rt::Runtime& runtime_;
  DrawListRenderer& drawer_;
  bool aheadUnderWay_ = false;      // the last makeAhead had more to do
  rt::DrawList timelineArt_;        // what the timelines place soon, as of the last frame drawn
  uint64_t anticipatedSerial_ = 0;  // Runtime::anticipationSerial() when last looked at
  double anticipatedScale_ = 0;
  uint64_t aheadPassAt_ = UINT64_MAX;  // frames drawn when the anticipated art was looked over
};

}  // namespace ssdl
