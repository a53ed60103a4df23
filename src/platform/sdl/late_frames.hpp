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
// With SS_LOG_PICTURES in the environment, also every frame that made pictures itself, late
// or not (`pictures: ...`); with SS_LOG_PICTURES=every, every frame drawn, so that a
// benchmark finds the work of a frame that made none. With `overMs` (SS_LOG_FRAMES_OVER_MS),
// the frames whose work passed that many milliseconds instead of a tick's time.
class LateFrameLog {
 public:
  static constexpr uint64_t kLogged = 40;
  enum class Pictures { Off, New, EveryFrame };
  static Pictures picturesFrom(const char* environment);
  explicit LateFrameLog(rt::Log& log, Pictures pictures = Pictures::Off,
                        std::optional<double> overMs = std::nullopt)
      : log_(log), pictures_(pictures), overMs_(overMs) {}
  void frame(const FrameWork& work, double budgetMs);

 private:
  rt::Log& log_;
  Pictures pictures_;
  std::optional<double> overMs_;
  uint64_t late_ = 0;
};

}  // namespace ssdl
