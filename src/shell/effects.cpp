#include "shell/effects.hpp"

#include "platform/runtime.hpp"
#include "shell/main.hpp"

namespace shell {

const std::array<Effects::Row, 13>& Effects::table() {
  static constexpr std::array<Row, kCount> kEffects{{
      {"tap", 40},        // a control answers a touch
      {"squish", 80},     // cream from its tube (a cream pass begins, the eye cream)
      {"brush", 90},      // the brush puts cream on a spot
      {"water", 140},     // the shower: picked up, and on each spot it washes
      {"towel", 80},      // the towel's pat
      {"cucumbers", 80},  // the slices laid on
      {"steam", 80},      // the steam rising
      {"chime", 80},      // a finished step, with its sparkle
      {"whoosh", 60},     // an item flying to the model
      {"land", 60},       // the item settling on her
      {"pop", 50},        // a cosmetic picked
      {"lid", 80},        // a menu's case opening
      {"fanfare", 80},    // the crown
  }};
  return kEffects;
}

void Effects::play(std::string_view name) {
  const auto& rows = table();
  size_t i = 0;
  while (i < rows.size() && rows[i].name != name) ++i;
  if (i == rows.size()) {
    if (unknown_.insert(std::string(name)).second)
      runtime_.log().line("effects: no effect named " + std::string(name));
    return;
  }
  if (musicOn_ && !musicOn_()) return;
  int64_t now = runtime_.now();
  if (started_[i] && now - lastStart_[i] < rows[i].gapMs) return;
  started_[i] = true;
  lastStart_[i] = now;
  // Dropping the channel does not stop the sound: an effect plays to its end.
  runtime_.sound().play(name, 0, 1);
}

void playEffect(std::string_view name) {
  if (Main* root = Main::getInstance()) root->effects().play(name);
}

}  // namespace shell
