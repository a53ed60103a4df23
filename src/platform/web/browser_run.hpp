#pragma once

#include "platform/sdl/host.hpp"

namespace ssweb {

// Runs the game in the browser: one pass of the scheduler per animation frame the browser
// gives (emscripten_set_main_loop), then idle work for what is left of the frame; the main
// thread never sleeps or waits. main() does not return: its objects live on while the
// browser calls back. When the run ends (the game exits, back goes unhandled, --quit-after's
// time, the autoplayer's rounds) the host sums it up, the page hears of it through
// Module.ssLeave(status) if it defined that, and the program exits with the status.
[[noreturn]] void runInBrowser(ssdl::Host& host);

}  // namespace ssweb
