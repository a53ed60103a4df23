/*
 * Alternates one scheduler pass with a jump of the manual clock to the next game work.
 */
#include "platform/sdl/headless_run.hpp"

namespace ssdl {

void runHeadless(Scheduler& scheduler, rt::ManualClock& clock, rt::Log& log) {
  while (!scheduler.done()) {
    scheduler.step();
    // The pass itself may have ended the run; the clock then stays where it is.
    if (scheduler.done()) break;
    int64_t at = scheduler.nextGameWorkAt();
    if (at < 0) {
      log.line("headless: nothing is running, due or waiting to be replayed; ending the run");
      scheduler.quit();
      break;
    }
    clock.set(at);
  }
}

}  // namespace ssdl
