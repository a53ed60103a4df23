#pragma once

#include <cstdint>
#include <optional>

#include "platform/log.hpp"
#include "platform/sdl/draw_list_renderer.hpp"

namespace ssdl {

// Where the time of one frame went.
struct FrameWork {
  double ms = 0;  // the whole pass, not counting a hold before presenting
  int64_t gameMs = 0;
  int ticks = 0;
  double tickMs = 0, inputMs = 0, drawMs = 0, presentMs = 0;
  DrawListRenderer::Stats draw;
};

// Logs frames whose work passed a tick's time (`frame: ...`), for finding what to make
// ahead. A slow machine would write this for many frames: only the first kLogged of a run.
// With `everyNewPicture` (SS_LOG_PICTURES in the environment), also every frame that made
// pictures itself, late or not (`pictures: ...`). With `overMs` (SS_LOG_FRAMES_OVER_MS),
// the frames whose work passed that many milliseconds instead of a tick's time.
class LateFrameLog {
 public:
  static constexpr uint64_t kLogged = 40;
  explicit LateFrameLog(rt::Log& log, bool everyNewPicture = false,
                        std::optional<double> overMs = std::nullopt)
      : log_(log), everyNewPicture_(everyNewPicture), overMs_(overMs) {}
  void frame(const FrameWork& work, double budgetMs);

 private:
  rt::Log& log_;
  bool everyNewPicture_;
  std::optional<double> overMs_;
  uint64_t late_ = 0;
};

}  // namespace ssdl
