/*
 * Turns one frame's measurements into up to two independent log lines, an uncapped one about
 * pictures and a capped one about lateness.
 */
#include "platform/sdl/late_frames.hpp"

#include <cstdio>
#include <string_view>

namespace ssdl {

LateFrameLog::Pictures LateFrameLog::picturesFrom(const char* environment) {
  if (!environment) return Pictures::Off;
  // Any set value other than exactly "every" selects New, even an empty one.
  return std::string_view(environment) == "every" ? Pictures::EveryFrame : Pictures::New;
}

void LateFrameLog::frame(const FrameWork& w, double budgetMs) {
  if (pictures_ == Pictures::EveryFrame ||
      (pictures_ == Pictures::New && w.draw.rasterised > 0)) {
    char text[256];
    std::snprintf(text, sizeof text,
                  "pictures: %d made in the frame at game time %lld ms (%.1f ms of work%s%s)",
                  w.draw.rasterised, static_cast<long long>(w.gameMs), w.ms,
                  w.draw.largest ? ", the largest " : "",
                  w.draw.largest ? w.draw.largest->className.c_str() : "");
    log_.line(text);
  }
  // The short-circuit makes late_ count only late frames, and work exactly equal to the limit is
  // not late. The 40th late frame is logged with the closing notice; the 41st raises late_ to 41
  // and returns.
  if (w.ms <= overMs_.value_or(budgetMs) || ++late_ > kLogged) return;
  // Stays empty for a frame that was not composited, so its %s adds nothing.
  char share[48] = "";
  if (w.draw.composited)
    std::snprintf(share, sizeof share, ", %.0f %% of the output composited",
                  w.draw.changedShare * 100);
  char text[384];
  std::snprintf(text, sizeof text,
                "frame: %.1f ms of work at game time %lld ms: %d tick(s) %.1f ms, input %.1f ms, "
                "drawing %.1f ms (%d new pictures%s%s%s), presenting %.1f ms%s",
                w.ms, static_cast<long long>(w.gameMs), w.ticks, w.tickMs, w.inputMs, w.drawMs,
                w.draw.rasterised, w.draw.largest ? ", the largest " : "",
                w.draw.largest ? w.draw.largest->className.c_str() : "", share, w.presentMs,
                late_ == kLogged ? "; later late frames are not logged" : "");
  log_.line(text);
}

}  // namespace ssdl
