#include "platform/sdl/idle_work.hpp"

#include <SDL.h>

#include "platform/sdl/lookahead.hpp"

namespace ssdl {

IdleWork::Result IdleWork::use(int64_t waitMs, uint64_t framesDrawn, const Letterbox& box) {
  constexpr int64_t kMarginMs = 6;  // a picture begun is finished: leave it room
  constexpr int kLookaheadFrames = 45;
  Result result;
  if (waitMs >= 0 && waitMs <= kMarginMs) return result;
  uint64_t until =
      waitMs < 0 ? UINT64_MAX : SDL_GetTicks64() + static_cast<uint64_t>(waitMs - kMarginMs);
  if (drawer_.wantsPreparation()) {
    int made = drawer_.prepare(until);
    if (made > 0 && !runtime_.animating()) result.redraw = true;
    // Made here or taken in: draw again, or look for more, before sleeping.
    if (made > 0) {
      result.again = true;
      return result;
    }
  }
  // Art coming soon is made on a thread of its own, so looking for it costs the loop little:
  // first the large pictures the timelines will place within the next 45 frames (once their
  // scale held over two frames drawn), then what the game said it will show soon (the next screen,
  // a holder's frames). Looked over whenever that changes, after every frame drawn (drawing may
  // have pushed some of it out) and while pictures are under way, also on a still screen.
  bool drawn = aheadPassAt_ != framesDrawn;
  if (!drawn && !aheadUnderWay_ && runtime_.anticipationSerial() == anticipatedSerial_ &&
      box.scale == anticipatedScale_)
    return result;
  if (drawn)
    timelineArt_ = drawer_.steadyUpcoming(
        upcomingArt(runtime_.stage(), runtime_.library(), kLookaheadFrames), box);
  anticipatedSerial_ = runtime_.anticipationSerial();
  anticipatedScale_ = box.scale;
  aheadPassAt_ = framesDrawn;
  rt::DrawList art = timelineArt_;
  rt::DrawList named = anticipatedArt(runtime_);
  art.insert(art.end(), named.begin(), named.end());
  aheadUnderWay_ = drawer_.makeAhead(art, box) > 0;
  // A text was made here: look for work again before sleeping. Pictures on the worker are
  // looked for after a short sleep.
  result.again = aheadUnderWay_ && !drawer_.makingAhead();
  return result;
}

}  // namespace ssdl
