#include "platform/web/browser_run.hpp"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace ssweb {

namespace {

// Of each animation frame (16.7 ms at 60 Hz), idle work may take what the pass left of this
// much, so the browser keeps time for its own work and the frame is still shown on time.
constexpr double kFrameWorkMs = 12;
// The music comes in a package of its own after the start; sound waits for it this long at
// most (then it starts without it, and a log line tells of the missing music).
constexpr double kMusicWaitMs = 30'000;

ssdl::Host* running = nullptr;
double startedAt = 0;
bool soundOpened = false;

extern "C" void ss_web_sdl_audio_needs();  // sdl_audio.js

// clang-format off
// Asks for the music's package (its loader puts the files under /assets/music when they come),
// in place of the empty files that stood for them (music_placeholders.js).
EM_JS(void, ss_web_load_music, (), {
  if (typeof document === "undefined") return;
  (Module.ssMusicFiles || []).forEach(function(path) {
    try { FS.unlink(path); } catch (e) {}
  });
  var script = document.createElement("script");
  var name = "starlight-salon-music.js";
  script.src = Module.locateFile ? Module.locateFile(name, "") : name;
  script.onerror = function() { err("sound: the music's package did not load"); };
  document.body.appendChild(script);
});

EM_JS(void, ss_web_leave, (int status), {
  if (typeof Module.ssLeave === "function") Module.ssLeave(status);
});
// clang-format on

void end(ssdl::Host& host) {
  emscripten_cancel_main_loop();
  int status = host.finish();
  running = nullptr;
  ss_web_leave(status);
  emscripten_force_exit(status);
}

// Every music file of the sound table is there.
bool musicArrived(const rt::Library& library) {
  std::error_code ec;
  for (const auto& [name, path] : library.sounds())
    if (ssdl::MixerSound::isMusicFile(path.string()) && !std::filesystem::exists(path, ec))
      return false;
  return true;
}

// After the first frame, the audio device opens once the music is there (or waited for long
// enough): the music asked for meanwhile then starts.
void openSoundWhenReady(ssdl::Host& host) {
  if (soundOpened || host.scheduler().framesDrawn() == 0) return;
  if (!musicArrived(host.library()) && emscripten_get_now() - startedAt < kMusicWaitMs) return;
  soundOpened = true;
  host.sound().openDevice();
}

void frame() {
  ssdl::Host& host = *running;
  ssdl::Scheduler& scheduler = host.scheduler();
  double start = emscripten_get_now();
  if (!scheduler.done()) scheduler.step();
  if (scheduler.done()) return end(host);
  openSoundWhenReady(host);
  double left = kFrameWorkMs - (emscripten_get_now() - start);
  int64_t wait = scheduler.msUntilWork();
  int64_t budget = static_cast<int64_t>(left);
  if (budget > 0) scheduler.useIdleTime(wait < 0 ? budget : std::min(wait, budget));
}

}  // namespace

void runInBrowser(ssdl::Host& host) {
  ss_web_sdl_audio_needs();
  running = &host;
  startedAt = emscripten_get_now();
  ss_web_load_music();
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

// The game's own time for the page and its tests (Loop::gameMs): the clock less the ticks
// the loop dropped while the game animated. Under load the browser gives fewer frames and the
// game's animations fall behind the wall clock, and so does this; a still screen's time counts
// in full. -1 before the run starts and after it ends.
extern "C" EMSCRIPTEN_KEEPALIVE double ss_game_ms() {
  if (!ssweb::running) return -1;
  return static_cast<double>(ssweb::running->gameMs());
}
