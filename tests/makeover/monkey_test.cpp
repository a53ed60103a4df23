// A monkey in the level: random touches (most of them on what the level shows), drags, keys,
// the app sent away and back, the level sent to any stage, time passing, the advertising layer
// answering or not, Restart and Play again. Whatever it does, nothing may crash or trip the
// sanitizers, and once it is back at the title nothing of the level is left acting.
//
// Cheap by default (a few seeds, thousands of events); tools/soak/soak.sh runs it long through
// SS_MONKEY_EVENTS (events per seed), SS_MONKEY_SEEDS (how many) and SS_MONKEY_FIRST_SEED.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "makeover/ad_break.hpp"
#include "shell/config.hpp"
#include "shell/game_fixture.hpp"

namespace {

using testing_support::Answer;
using testing_support::When;

uint64_t fromEnv(const char* name, uint64_t fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::strtoull(v, nullptr, 10) : fallback;
}

struct Leftovers {
  size_t objects, timers, tweens, subscriptions;
  bool operator==(const Leftovers&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Leftovers& l) {
  return os << l.objects << " objects, " << l.timers << " timers, " << l.tweens << " tweens, "
            << l.subscriptions << " ad subscriptions";
}

class Monkey : public testing_support::GameTest {
 protected:
  explicit Monkey(uint64_t seed) : rng_(seed) { h.random = rt::SeededRandom(seed); }

  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  bool chance(int percent) { return pick(0, 99) < percent; }

  Leftovers now() {
    return {h.rt().liveObjects(), h.rt().timers().size(), h.rt().tweens().size(),
            ads.subscriptions()};
  }

  // A point on a control (of the dialog when it is open; Restart only now and then), on
  // anything the screen shows, or anywhere (a little past the stage too).
  rt::Point somewhere() {
    rt::DisplayObject* s = root->exitDialog()->isOpen() ? root->exitDialog() : screen();
    std::vector<rt::DisplayObject*> shown, controls;
    for (size_t i = 0; s && i < s->numChildren(); ++i) {
      rt::DisplayObject* c = s->childAt(i);
      if (!c->visible() || c->stageBounds().empty()) continue;
      shown.push_back(c);
      if (c->listenerCount(rt::events::click) > 0 && (c->name() != "Restart_btn" || chance(3)))
        controls.push_back(c);
    }
    int roll = pick(0, 99);
    const auto& from = roll < 50 ? controls : shown;
    if (roll < 80 && !from.empty()) {
      rt::Rect b = from[static_cast<size_t>(pick(0, int(from.size()) - 1))]->stageBounds();
      return {b.x + b.w * pick(0, 100) / 100.0, b.y + b.h * pick(0, 100) / 100.0};
    }
    return {pick(-20, 820) * 1.0, pick(-20, 500) * 1.0};
  }

  // A pressed finger sliding over the face's spots shown now, as a player rubs a cream in.
  void rub() {
    rt::DisplayObject* s = screen();
    if (!s) return;
    h.down(finger_.x, finger_.y);
    for (size_t i = 0; i < s->numChildren(); ++i) {
      rt::DisplayObject* c = s->childAt(i);
      rt::Rect b = c->stageBounds();
      if (c->name().find("_pct") == std::string::npos || !c->visible() || b.empty()) continue;
      finger_ = {b.x + b.w / 2, b.y + b.h / 2};
      h.move(finger_.x, finger_.y);
      h.tick();
    }
    h.up(finger_.x, finger_.y);
  }

  void step() {
    int roll = pick(0, 999);
    if (roll < 300) {
      finger_ = chance(20) ? somewhere()
                           : rt::Point{finger_.x + pick(-30, 30), finger_.y + pick(-30, 30)};
      h.move(finger_.x, finger_.y);
    } else if (roll < 420) {
      finger_ = somewhere();
      h.down(finger_.x, finger_.y);
    } else if (roll < 540) {
      h.up(finger_.x, finger_.y);
    } else if (roll < 570) {
      h.rt().pointer().leave();
    } else if (roll < 580) {
      const rt::Key keys[] = {rt::Key::Back, rt::Key::Menu, rt::Key::Search, rt::Key::Other};
      h.key(keys[pick(0, 3)]);
    } else if (roll < 585) {
      if (chance(50))
        h.rt().deactivate();
      else
        h.rt().activate();
    } else if (roll < 600) {
      const Answer answers[] = {Answer::ShownThenClosed, Answer::ShowFailed, Answer::Nothing};
      ads.answerShowsWith(answers[pick(0, 2)], chance(20) ? When::InsideTheCall : When::OnFlush);
    } else if (roll < 640) {
      ads.flush();
    } else if (roll < 670) {
      // A tap on something shown: the Next button, a choice, a tool, Restart.
      rt::Point p = somewhere();
      h.down(p.x, p.y);
      h.up(p.x, p.y);
    } else if (roll < 674) {
      rub();
    } else if (roll < 678) {
      h.advanceMs(pick(100, int(makeover::AdBreak::kSilenceMs)));
    } else if (roll < 680 || screenClass() != shell::Config::LEVEL_1) {
      // Back into the level, as Play does (the monkey's taps may have left it).
      if (chance(5) || screenClass() != shell::Config::LEVEL_1)
        root->loadScreen(shell::Config::LEVEL_1);
    } else if (roll < 684) {
      // The level sent to any stage from outside, between events, whatever it was doing.
      if (auto* level = dynamic_cast<rt::Clip*>(screen()))
        level->gotoAndStop(pick(1, level->totalFrames()));
    } else {
      h.tick(pick(1, 4));
    }
  }

  void run(uint64_t events) {
    ASSERT_NO_FATAL_FAILURE(startUp());
    h.advanceMs(shell::kSettleMs + 50);
    Leftovers title = now();
    root->loadScreen(shell::Config::LEVEL_1);
    for (uint64_t i = 0; i < events; ++i) step();
    // Back to the title, as a player would come: the dialog closed, the finger up, the
    // advertisement answered, Restart's screen.
    h.up(finger_.x, finger_.y);
    h.rt().pointer().leave();
    if (root->exitDialog()->isOpen()) h.clickOn(*root->exitDialog()->childByName("No_btn"));
    ads.answerShowsWith(Answer::ShownThenClosed, When::OnFlush);
    ads.send(services::AdEvent::InterstitialClosed);
    root->loadScreen(shell::Config::SPLASH_SCREEN);
    h.advanceMs(20000);
    ads.flush();
    h.advanceMs(shell::kSettleMs + 50);
    EXPECT_EQ(now(), title) << "the level left something acting";
  }

 private:
  std::mt19937_64 rng_;
  rt::Point finger_{400, 240};
};

class LevelMonkey : public Monkey {
 public:
  explicit LevelMonkey(uint64_t seed) : Monkey(seed) {}
  void TestBody() override {}
  using Monkey::run;
};

TEST(LevelMonkey, LeavesNothingActingWhateverItDoes) {
  uint64_t events = fromEnv("SS_MONKEY_EVENTS", 20000);
  uint64_t seeds = fromEnv("SS_MONKEY_SEEDS", 3);
  uint64_t first = fromEnv("SS_MONKEY_FIRST_SEED", 1);
  for (uint64_t seed = first; seed < first + seeds; ++seed) {
    SCOPED_TRACE("monkey seed " + std::to_string(seed));
    LevelMonkey monkey(seed);
    monkey.run(events);
    if (HasFailure()) break;
  }
}

}  // namespace
