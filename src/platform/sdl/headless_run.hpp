#pragma once

#include "platform/clock.hpp"
#include "platform/log.hpp"
#include "platform/sdl/scheduler.hpp"

namespace ssdl {

// Runs the game with no window: game time on a manual clock that is set ahead to the next
// work after each pass, so a run takes the time its work takes and no more. The pollers get
// their turns but are never waited for, so game time does not depend on the network. Ends
// when the scheduler is done, or when nothing is running, due or waiting to be replayed.
void runHeadless(Scheduler& scheduler, rt::ManualClock& clock, rt::Log& log);

}  // namespace ssdl
