#include "platform/sdl/sdl_session.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdlib>
#include <cstring>

namespace ssdl {

SdlSession::SdlSession(bool headless) {
  if (headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  // Android sends its back key only when asked to.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
  // The game takes touch events itself; the mouse must not pose as a finger.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Without this the software renderer pushes every frame through OpenGL (llvmpipe on a
  // desktop without a GPU): several times the CPU for nothing.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // The game takes no typed text, only keys, so X11's input method (opened by SDL_Init) needs
  // no compose table: the locale's is parsed into 0.5 MB of the heap. Unless the user names
  // one, and only while SDL starts, so that programs the game starts (a browser) keep theirs.
  bool noCompose = !std::getenv("XCOMPOSEFILE") && setenv("XCOMPOSEFILE", "/dev/null", 0) == 0;
  int started = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  if (noCompose) unsetenv("XCOMPOSEFILE");
  if (started != 0)
    throw StartupError(std::string("cannot start SDL video: ") + SDL_GetError());
  // Without a display SDL falls back to drivers that show nothing: a window there would run
  // unseen for ever. A driver named in SDL_VIDEODRIVER is what the user asked for.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (!headless && driver && (!asked || !*asked) &&
      (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    SDL_Quit();
    throw StartupError(
        "no display found (DISPLAY and WAYLAND_DISPLAY lead nowhere); "
        "--headless runs without one");
  }
  // Both loaders start here, on the loop: pictures are decoded on a thread of their own, which
  // must not be the one to start a loader.
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  if (TTF_Init() != 0) {
    std::string why = TTF_GetError();
    IMG_Quit();
    SDL_Quit();
    throw StartupError("cannot start SDL_ttf: " + why);
  }
}

SdlSession::~SdlSession() {
  TTF_Quit();
  IMG_Quit();
  SDL_Quit();
}

}  // namespace ssdl
