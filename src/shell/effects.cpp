#include "shell/effects.hpp"

#include "platform/runtime.hpp"
#include "shell/main.hpp"

namespace shell {

namespace {

struct EffectRow {
  std::string_view name;
  int64_t gapMs;  // the shortest time between two starts of it
};

constexpr std::array<EffectRow, kEffectCount> kEffects{{
    {"tap", 40},
    {"squish", 80},
    {"brush", 90},
    {"water", 140},
    {"towel", 80},
    {"cucumbers", 80},
    {"steam", 80},
    {"chime", 80},
    {"whoosh", 60},
    {"land", 60},
    {"pop", 50},
    {"lid", 80},
    {"fanfare", 80},
}};

const EffectRow& row(Effect effect) {
  return kEffects[static_cast<size_t>(effect)];
}

}  // namespace

std::string_view effectName(Effect effect) {
  return row(effect).name;
}

void Effects::play(Effect effect) {
  if (musicOn_ && !musicOn_()) return;
  auto i = static_cast<size_t>(effect);
  int64_t now = runtime_.now();
  if (started_[i] && now - lastStart_[i] < row(effect).gapMs) return;
  started_[i] = true;
  lastStart_[i] = now;
  // Dropping the channel does not stop the sound: an effect plays to its end.
  runtime_.sound().play(row(effect).name, 0, 1);
}

void playEffect(Effect effect) {
  if (Main* root = Main::getInstance()) root->effects().play(effect);
}

}  // namespace shell
