#pragma once

#include <SDL.h>

#include <optional>

#include "platform/event.hpp"

namespace ssdl {

// The device keys the game reacts to. Phones have back, menu and search keys; a desktop
// stands in with Escape and Backspace (back), F1 (menu) and F3 (search). Nullopt for any
// other key.
std::optional<rt::Key> mapKey(SDL_Keycode key, SDL_Scancode scancode);

}  // namespace ssdl
