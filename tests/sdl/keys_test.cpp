/*
 * Checks how SDL keys become the game's back, menu and search keys. Each row hands a key code and
 * a scancode to mapKey and compares the optional result, which holds phone keys and their desktop
 * equivalents to the same answer.
 */
#include "platform/sdl/keys.hpp"

#include <gtest/gtest.h>

namespace {

struct KeyCase {
  const char* name;
  SDL_Keycode key;
  SDL_Scancode scancode;
  // Empty means the key is not mapped: F2 must give nullopt although F1 and F3 on either side give
  // keys.
  std::optional<rt::Key> expected;
};

TEST(Keys, MapsDeviceAndDesktopKeys) {
  const KeyCase cases[] = {
      {"Android back", SDLK_AC_BACK, SDL_SCANCODE_AC_BACK, rt::Key::Back},
      {"back by key code only", SDLK_AC_BACK, SDL_SCANCODE_UNKNOWN, rt::Key::Back},
      {"Escape", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, rt::Key::Back},
      {"Backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, rt::Key::Back},
      {"menu key", SDLK_MENU, SDL_SCANCODE_MENU, rt::Key::Menu},
      {"application key", SDLK_APPLICATION, SDL_SCANCODE_APPLICATION, rt::Key::Menu},
      {"F1", SDLK_F1, SDL_SCANCODE_F1, rt::Key::Menu},
      {"search key", SDLK_AC_SEARCH, SDL_SCANCODE_AC_SEARCH, rt::Key::Search},
      {"F3", SDLK_F3, SDL_SCANCODE_F3, rt::Key::Search},
      {"F2 is nothing", SDLK_F2, SDL_SCANCODE_F2, std::nullopt},
      {"a letter is nothing", SDLK_a, SDL_SCANCODE_A, std::nullopt},
      {"Return is nothing", SDLK_RETURN, SDL_SCANCODE_RETURN, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ssdl::mapKey(c.key, c.scancode), c.expected) << c.name;
}

}  // namespace
