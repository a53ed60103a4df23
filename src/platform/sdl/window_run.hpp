#pragma once

#include "platform/sdl/scheduler.hpp"

namespace ssdl {

// Runs the game in a window on real time: after each pass the time before the next work goes
// to idle work, then the loop sleeps in SDL_WaitEventTimeout until the next tick, timer,
// poll, input or event; an animation's frame is held until its steady time before it is
// shown. The one run mode that sleeps.
void runWindow(Scheduler& scheduler);

}  // namespace ssdl
