#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

namespace rt {
class Runtime;
}

namespace shell {

// The game's sound effects, one for each kind of action. Their files are made by
// tools/sfx/generate.py under these names (assets/sfx/NAME.ogg).
enum class Effect {
  Tap,        // a control answers a touch
  Squish,     // cream from its tube (a cream pass begins, the eye cream)
  Brush,      // the brush puts cream on a spot
  Water,      // the shower: picked up, and on each spot it washes
  Towel,      // the towel's pat
  Cucumbers,  // the slices laid on
  Steam,      // the steam rising
  Chime,      // a finished step, with its sparkle
  Whoosh,     // an item flying to the model
  Land,       // the item settling on her
  Pop,        // a cosmetic picked
  Lid,        // a menu's case opening
  Fanfare,    // the crown
};
inline constexpr size_t kEffectCount = static_cast<size_t>(Effect::Fanfare) + 1;

// The library's name of the effect's sound.
std::string_view effectName(Effect effect);

// Plays effects through the runtime's sound, over the music, and only while the music is on
// (the sound toggle): with the music off the game is silent. The app's volume governs them as
// it does the music. The same effect started again within its gap is not started twice, so a
// sweep over many spots in a few frames makes one sound, not a heap of them.
class Effects {
 public:
  Effects(rt::Runtime& runtime, std::function<bool()> musicOn)
      : runtime_(runtime), musicOn_(std::move(musicOn)) {}
  void play(Effect effect);

 private:
  rt::Runtime& runtime_;
  std::function<bool()> musicOn_;
  std::array<int64_t, kEffectCount> lastStart_{};
  std::array<bool, kEffectCount> started_{};
};

// The root's effects (nothing without a root).
void playEffect(Effect effect);

}  // namespace shell
