#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>

namespace rt {
class Runtime;
}

namespace shell {

// The game's sound effects, played through the runtime's sound over the music, and only
// while the music is on (the sound toggle): with the music off the game is silent. The app's
// volume governs them as it does the music. Each is named as in the library's effects table
// (tools/sfx/generate.py makes assets/sfx/NAME.ogg); a name it does not know is logged once.
// The same effect started again within its gap is not started twice, so a sweep over many
// spots in a few frames makes one sound, not a heap of them.
class Effects {
 public:
  Effects(rt::Runtime& runtime, std::function<bool()> musicOn)
      : runtime_(runtime), musicOn_(std::move(musicOn)) {}
  void play(std::string_view name);

  static constexpr size_t kCount = 13;
  struct Row {
    std::string_view name;
    int64_t gapMs;  // the shortest time between two starts of it
  };
  // Every effect of the game.
  static const std::array<Row, kCount>& table();

 private:
  rt::Runtime& runtime_;
  std::function<bool()> musicOn_;
  std::array<int64_t, kCount> lastStart_{};
  std::array<bool, kCount> started_{};
  std::set<std::string, std::less<>> unknown_;
};

// The root's effects (nothing without a root).
void playEffect(std::string_view name);

}  // namespace shell
