/*
 * Turns the game's system requests into SDL calls and a quit event.
 */
#include "platform/sdl/sdl_system.hpp"

#include <SDL.h>

namespace ssdl {

void SdlSystem::setKeepAwake(bool keepAwake) {
  if (keepAwake)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
}

void SdlSystem::exit() {
  exitRequested_ = true;
  // Without the event queue, only the flag is set.
  if (SDL_WasInit(SDL_INIT_EVENTS)) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  }
}

}  // namespace ssdl
