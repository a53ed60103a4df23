#include "platform/sdl/window_run.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace ssdl {

namespace {

// Pictures under way off the loop are taken in this soon after they are done.
constexpr int64_t kAheadPollMs = 4;

void holdUntil(uint64_t counter) {
  uint64_t now = SDL_GetPerformanceCounter();
  if (counter <= now) return;
  double ms = static_cast<double>(counter - now) * 1000.0 /
              static_cast<double>(SDL_GetPerformanceFrequency());
  std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms));
}

void waitForWork(Scheduler& scheduler) {
  int64_t wait = scheduler.msUntilWork();
  if (scheduler.useIdleTime(wait)) return;
  if (scheduler.makingAhead()) wait = wait < 0 ? kAheadPollMs : std::min(wait, kAheadPollMs);
  SDL_Event e;
  // Nothing moves and nothing is due: sleep until input comes.
  bool got =
      wait < 0 ? SDL_WaitEvent(&e) == 1
               : SDL_WaitEventTimeout(&e, static_cast<int>(std::min<int64_t>(wait, 1 << 30))) == 1;
  if (got) scheduler.queue(e);
}

}  // namespace

void runWindow(Scheduler& scheduler) {
  while (!scheduler.done()) {
    holdUntil(scheduler.prepare());
    scheduler.present();
    if (scheduler.done()) break;
    waitForWork(scheduler);
  }
}

}  // namespace ssdl
