/*
 * Translates an SDL key to a game key by trying the physical scancode first and the
 * layout-dependent key code only when that matches nothing.
 */
#include "platform/sdl/keys.hpp"

namespace ssdl {

std::optional<rt::Key> mapKey(SDL_Keycode key, SDL_Scancode scancode) {
  switch (scancode) {
    case SDL_SCANCODE_AC_BACK:
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_BACKSPACE:
      return rt::Key::Back;
    case SDL_SCANCODE_MENU:
    case SDL_SCANCODE_APPLICATION:
    case SDL_SCANCODE_F1:
      return rt::Key::Menu;
    case SDL_SCANCODE_AC_SEARCH:
    case SDL_SCANCODE_F3:
      return rt::Key::Search;
    // Not a refusal yet: an unlisted scancode, such as SDL_SCANCODE_UNKNOWN, still gets its chance
    // through the key code below.
    default:
      break;
  }
  // Some devices send only the key code (Android's back arrives as SDLK_AC_BACK).
  switch (key) {
    case SDLK_AC_BACK:
    case SDLK_ESCAPE:
    case SDLK_BACKSPACE:
      return rt::Key::Back;
    case SDLK_MENU:
    case SDLK_APPLICATION:
    case SDLK_F1:
      return rt::Key::Menu;
    case SDLK_AC_SEARCH:
    case SDLK_F3:
      return rt::Key::Search;
    default:
      return std::nullopt;
  }
}

}  // namespace ssdl
