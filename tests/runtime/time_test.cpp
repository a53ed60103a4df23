#include <gtest/gtest.h>

#include "platform/clip.hpp"
#include "platform/scope.hpp"
#include "runtime/fixture.hpp"
#include "support/harness.hpp"

namespace {

using testing_support::fixtureLibrary;
using testing_support::Harness;

TEST(Timers, FireWhenDueAndNotBefore) {
  Harness h(fixtureLibrary(""));
  bool fired = false;
  h.rt().startUnscopedTimer(500, [&] { fired = true; });
  h.advanceMs(499);
  EXPECT_FALSE(fired);
  h.advanceMs(40);  // the first tick at or after 500 ms
  EXPECT_TRUE(fired);
}

TEST(Timers, EqualDelaysFireInStartOrderAndEarlierDueFirst) {
  Harness h(fixtureLibrary(""));
  std::vector<int> order;
  for (int i = 0; i < 5; ++i) h.rt().startUnscopedTimer(500, [&, i] { order.push_back(i); });
  h.rt().startUnscopedTimer(400, [&] { order.push_back(-1); });
  h.advanceMs(600);
  EXPECT_EQ(order, (std::vector<int>{-1, 0, 1, 2, 3, 4}));
}

TEST(Timers, ATimerStartedWhileTimersFireWaitsForTheNextPass) {
  Harness h(fixtureLibrary(""));
  std::vector<std::string> order;
  h.rt().startUnscopedTimer(100, [&] {
    order.push_back("first");
    h.rt().startUnscopedTimer(0, [&] { order.push_back("started inside"); });
  });
  h.rt().startUnscopedTimer(100, [&] { order.push_back("second"); });
  h.advanceMs(110);
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
  h.tick();
  EXPECT_EQ(order.back(), "started inside");
}

class TweenTest : public testing::Test {
 protected:
  TweenTest() : h(fixtureLibrary("")) { box = h.addToStage("Box"); }
  Harness h;
  rt::DisplayObject* box = nullptr;
};

TEST_F(TweenTest, TowardHiddenStaysVisibleUntilItEnds) {
  h.rt().startTween(*box, 0.5, {.x = 100, .alpha = 0, .visibleAtEnd = false});
  h.advanceMs(400);
  EXPECT_TRUE(box->visible());
  EXPECT_GT(box->x(), 50);
  EXPECT_LT(box->x(), 100);
  h.advanceMs(200);
  EXPECT_FALSE(box->visible());
  EXPECT_EQ(box->x(), 100);
  EXPECT_EQ(box->alpha(), 0);
}

TEST_F(TweenTest, HiddenTowardShownAppearsAtTheEnd) {
  box->setVisible(false);
  h.rt().startTween(*box, 1.0, {.y = 30, .alpha = 1, .visibleAtEnd = true});
  h.advanceMs(900);
  EXPECT_FALSE(box->visible());
  h.advanceMs(200);
  EXPECT_TRUE(box->visible());
  EXPECT_EQ(box->y(), 30);
}

TEST_F(TweenTest, ANewerTweenTakesOver) {
  h.rt().startTween(*box, 1.0, {.x = 500, .visibleAtEnd = false});
  h.advanceMs(300);
  double midway = box->x();
  h.rt().startTween(*box, 0.5, {.x = 0});
  h.advanceMs(1500);
  EXPECT_EQ(box->x(), 0);
  EXPECT_TRUE(box->visible());  // the first tween's end never came
  EXPECT_GT(midway, 0);
  EXPECT_EQ(h.rt().tweens().size(), 0u);
}

TEST_F(TweenTest, ATweenOfADestroyedObjectIsDropped) {
  h.rt().startTween(*box, 1.0, {.x = 500});
  h.rt().stage().removeChildAt(0).reset();
  h.advanceMs(100);
  EXPECT_EQ(h.rt().tweens().size(), 0u);
}

// A screen that owns a scope, like the game's screens do.
class Screen : public rt::Clip {
 public:
  Screen(rt::Runtime& rt, const rt::Symbol& s) : Clip(rt, s), scope(*this) {}
  ~Screen() override { ++destroyed; }
  rt::Scope scope;
  static inline int destroyed = 0;
};

TEST(Lifetime, AHandlerThatRemovesItsOwnScreenCompletesAndItsTimersNeverFire) {
  Harness h(fixtureLibrary(R"(
    "Btn": {"layers": [{"keyframes": [{"frame": 1, "symbol": "Box"}]}]},
    "Screen": {"layers": [{"keyframes": [{"frame": 1, "symbol": "Btn", "name": "restart"}]}]})"));
  h.rt().classes().add<Screen>("Screen");
  Screen::destroyed = 0;
  auto* screen = h.addAs<Screen>("Screen");
  bool timerFired = false, unsubscribed = false;
  screen->scope.after(1000, [&] { timerFired = true; });
  screen->scope.tween(*screen, 2.0, {.x = 300});
  screen->scope.onEnd([&] { unsubscribed = true; });
  auto* button = screen->childByName("restart");
  std::vector<std::string> calls;
  button->on(rt::events::click, "leave", [&](rt::Event&) {
    calls.push_back("leave");
    h.rt().retire(h.rt().stage().removeChildAt(0));
    EXPECT_EQ(Screen::destroyed, 0);  // still alive while its handlers run
  });
  button->on(rt::events::click, "after",
             [&](rt::Event& e) { calls.push_back("after " + e.currentTarget->name()); });
  h.clickOn(*button);
  EXPECT_EQ(calls, (std::vector<std::string>{"leave", "after restart"}));
  EXPECT_EQ(Screen::destroyed, 1);
  EXPECT_TRUE(unsubscribed);
  h.advanceMs(3000);
  EXPECT_FALSE(timerFired);
}

TEST(Lifetime, RetiringEndsScopesAtOnceEvenBeforeDestruction) {
  Harness h(fixtureLibrary(R"("Screen": {})"));
  h.rt().classes().add<Screen>("Screen");
  auto* screen = h.addAs<Screen>("Screen");
  bool fired = false;
  // The same tick: an earlier timer retires the screen, the screen's own timer is due too.
  h.rt().startUnscopedTimer(100, [&] { h.rt().retire(h.rt().stage().removeChildAt(0)); });
  screen->scope.after(100, [&] { fired = true; });
  h.advanceMs(200);
  EXPECT_FALSE(fired);
}

TEST(DrawList, UnchangedTreeNeedsNoRedrawAndAlphaZeroIsNotDrawn) {
  Harness h(fixtureLibrary(""));
  auto* box = h.addToStage("Box");
  EXPECT_TRUE(h.rt().refreshDrawList());
  EXPECT_FALSE(h.rt().refreshDrawList());
  box->setAlpha(0);
  EXPECT_TRUE(h.rt().refreshDrawList());
  EXPECT_TRUE(h.rt().drawList().empty());
}

TEST(Loop, AStillScreenWaitsForInputOrTheNextTimer) {
  Harness h(fixtureLibrary(R"("Anim": {"frames": 4})"));
  rt::Loop loop(h.rt(), h.clock);
  EXPECT_EQ(loop.msUntilWork(), -1);
  h.rt().startUnscopedTimer(1000, [] {});
  EXPECT_GE(loop.msUntilWork(), 999);
  auto* anim = h.addAs<rt::Clip>("Anim");
  anim->play();
  EXPECT_LE(loop.msUntilWork(), 34);
}

// A looping clip keeps the loop awake only while it can be seen to move: hidden (itself or
// under a hidden parent) it is paused, signals and all, and shown again it goes on.
TEST(Loop, AHiddenLoopingClipIsPausedAndLetsAStillScreenSleep) {
  enum class Hide { None, Itself, Parent, AlphaZero };
  struct Case {
    const char* what;
    Hide hide;
  };
  for (const Case& c :
       {Case{"shown", Hide::None}, Case{"hidden itself", Hide::Itself},
        Case{"under a hidden parent", Hide::Parent}, Case{"at alpha 0", Hide::AlphaZero}}) {
    SCOPED_TRACE(c.what);
    Harness h(fixtureLibrary(R"(
      "Frame": {"layers": [{"keyframes": [{"frame": 1, "symbol": "Loop", "name": "loop"}]}]},
      "Loop": {"frames": 4, "actions": {"3": "signal looped"},
               "layers": [{"keyframes": [{"frame": 1, "symbol": "Dot"}]}]})"));
    rt::Loop loop(h.rt(), h.clock);
    auto* frame = h.addAs<rt::Clip>("Frame");
    auto* clip = frame->childAs<rt::Clip>("loop");
    int signals = 0;
    clip->on("looped", "count", [&](rt::Event&) { ++signals; });
    if (c.hide == Hide::Itself) clip->setVisible(false);
    if (c.hide == Hide::Parent) frame->setVisible(false);
    if (c.hide == Hide::AlphaZero) clip->setAlpha(0);
    bool paused = c.hide == Hide::Itself || c.hide == Hide::Parent;

    EXPECT_EQ(h.rt().animating(), !paused);
    EXPECT_EQ(loop.msUntilWork() < 0, paused);
    h.tick(2);
    EXPECT_EQ(clip->currentFrame(), paused ? 1 : 3);
    EXPECT_EQ(signals, paused ? 0 : 1);
    EXPECT_TRUE(clip->isPlaying());  // paused, not stopped

    frame->setVisible(true);
    clip->setVisible(true);
    EXPECT_TRUE(h.rt().animating());
    h.tick(2);
    EXPECT_EQ(clip->currentFrame(), paused ? 3 : 1);  // on from where it was
    EXPECT_EQ(signals, 1);
  }
}

// The game's time is the clock's but for what the loop drops while the game animates: a slow
// machine plays the same animations later, while a still screen's time (slept through, or
// skipped by a headless run) counts in full. It never goes back, read at a pass or between.
TEST(Loop, GameTimeLosesOnlyTheTicksDroppedWhileAnimating) {
  enum class Then { Nothing, Play, Stop };
  struct Pass {
    int64_t after;              // ms on the clock since the last pass
    Then then = Then::Nothing;  // done after the pass's ticks, as input is
  };
  struct Case {
    const char* what;
    std::vector<Pass> passes;
    int64_t lostMs;
  };
  auto repeat = [](std::vector<Pass> passes, int times, Pass pass) {
    passes.insert(passes.end(), static_cast<size_t>(times), pass);
    return passes;
  };
  const std::vector<Pass> started{{0, Then::Play}};
  // Each pass 130 ms apart runs one tick (33 ms) and drops the rest; the first late pass after
  // the start is not counted (the loop had not yet seen the game animate).
  const std::vector<Pass> loaded = repeat(started, 10, {130});
  const int64_t loadedLoss = 9 * (130 - 33);
  for (const Case& c : {
           Case{"on time while animating", repeat(started, 30, {33}), 0},
           Case{"a little late: the ticks are caught up", repeat(started, 20, {60}), 0},
           Case{"a still screen asleep", {{5000}, {12000}}, 0},
           Case{"an animation begun after a still stretch", repeat({{5000, Then::Play}}, 10, {33}),
                0},
           Case{"behind while animating", loaded, loadedLoss},
           Case{"behind, then stopped by input and still for long",
                repeat(repeat(loaded, 1, {0, Then::Stop}), 2, {5000}), loadedLoss},
           Case{"behind, still for long, then played and behind again",
                repeat(repeat(repeat(loaded, 1, {0, Then::Stop}), 1, {5000, Then::Play}), 9, {130}),
                loadedLoss + 8 * (130 - 33)},
       }) {
    SCOPED_TRACE(c.what);
    Harness h(fixtureLibrary(R"("Anim": {"frames": 4})"));
    auto* anim = h.addAs<rt::Clip>("Anim");
    anim->stop();
    rt::Loop loop(h.rt(), h.clock);
    int64_t game = loop.gameMs();
    for (const Pass& p : c.passes) {
      // Read between passes as well (the page reads it at any time): no further than the next
      // pass will have it.
      for (int64_t step : {p.after / 2, p.after - p.after / 2}) {
        h.clock.advance(step);
        EXPECT_GE(loop.gameMs(), game);
        game = loop.gameMs();
      }
      loop.runDue();
      if (p.then == Then::Play) anim->play();
      if (p.then == Then::Stop) anim->stop();
      EXPECT_GE(loop.gameMs(), game);
      game = loop.gameMs();
    }
    EXPECT_EQ(h.clock.nowMs() - loop.gameMs(), c.lostMs);
  }
}

}  // namespace
