#include "platform/sdl/idle_work.hpp"

#include <SDL.h>

namespace ssdl {

IdleWork::Result IdleWork::use(int64_t waitMs, uint64_t framesDrawn, const Letterbox& box) {
  constexpr int64_t kMarginMs = 6;  // a picture begun is finished: leave it room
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
  // Art coming soon is made on the pool, so looking for it costs the loop little. Looked
  // over whenever the list may have changed, after every frame drawn (drawing may have pushed
  // some of it out) and while pictures are under way, also on a still screen.
  if (!coming_.refresh(runtime_, box, framesDrawn) && !aheadUnderWay_) return result;
  aheadUnderWay_ = drawer_.makeAhead(coming_.list(), box, coming_.naming()) > 0;
  // A text was made here: look for work again before sleeping. Pictures on the worker are
  // looked for after a short sleep.
  result.again = aheadUnderWay_ && !drawer_.makingAhead();
  return result;
}

}  // namespace ssdl
