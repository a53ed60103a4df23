#pragma once

#include <cstdint>

#include "platform/draw_list.hpp"
#include "platform/runtime.hpp"
#include "platform/sdl/draw_list_renderer.hpp"
#include "platform/sdl/letterbox.hpp"
#include "platform/sdl/lookahead.hpp"

namespace ssdl {

// What the time before the next tick goes to, when there is some: first making exact what
// the last frame drew from stand-ins, then art coming soon (ComingSoon), made on the pool.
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
  ComingSoon coming_;
  bool aheadUnderWay_ = false;  // the last makeAhead had more to do
};

}  // namespace ssdl
