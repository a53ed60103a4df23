#include "platform/web/browser_run.hpp"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cstdlib>

namespace ssweb {

namespace {

// Of each animation frame (16.7 ms at 60 Hz), idle work may take what the pass left of this
// much, so the browser keeps time for its own work and the frame is still shown on time.
constexpr double kFrameWorkMs = 12;

ssdl::Host* running = nullptr;

extern "C" void ss_web_sdl_audio_needs();  // sdl_audio.js

EM_JS(void, ss_web_leave, (int status), {
  if (typeof Module.ssLeave === "function") Module.ssLeave(status);
});

void end(ssdl::Host& host) {
  emscripten_cancel_main_loop();
  int status = host.finish();
  running = nullptr;
  ss_web_leave(status);
  emscripten_force_exit(status);
}

void frame() {
  ssdl::Host& host = *running;
  ssdl::Scheduler& scheduler = host.scheduler();
  double start = emscripten_get_now();
  if (!scheduler.done()) scheduler.step();
  if (scheduler.done()) return end(host);
  double left = kFrameWorkMs - (emscripten_get_now() - start);
  int64_t wait = scheduler.msUntilWork();
  int64_t budget = static_cast<int64_t>(left);
  if (budget > 0) scheduler.useIdleTime(wait < 0 ? budget : std::min(wait, budget));
}

}  // namespace

void runInBrowser(ssdl::Host& host) {
  ss_web_sdl_audio_needs();
  running = &host;
  // 0 frames a second: the browser's own animation frames. Does not return.
  emscripten_set_main_loop(frame, 0, 1);
  std::abort();
}

}  // namespace ssweb

// The page's back (a phone's back gesture or button): the back key, as Escape is on a desktop.
extern "C" EMSCRIPTEN_KEEPALIVE void ss_back_key() {
  for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    e.key.keysym.sym = SDLK_AC_BACK;
    if (SDL_Window* window = SDL_GetKeyboardFocus()) e.key.windowID = SDL_GetWindowID(window);
    SDL_PushEvent(&e);
  }
}
