#include <gtest/gtest.h>

#include "platform/clip.hpp"
#include "platform/scope.hpp"
#include "runtime/fixture.hpp"
#include "support/harness.hpp"

namespace {

using testing_support::fixtureLibrary;
using testing_support::Harness;

// A holder of two frames: "spot" is placed on frame 1 only, so going to frame 2 removes it.
const char* kHolder = R"(
  "Spot": {"layers": [{"keyframes": [{"frame": 1, "symbol": "Box"}]}]},
  "Holder": {"frames": 2, "actions": {"all": "stop"}, "layers": [
    {"keyframes": [{"frame": 1, "symbol": "Spot", "name": "spot"}, {"frame": 2}]},
    {"keyframes": [{"frame": 1, "symbol": "Spot", "name": "kept", "x": 200}]}]})";

class Ownership : public testing::Test {
 protected:
  Ownership() : h(fixtureLibrary(kHolder)) {
    holder = h.addAs<rt::Clip>("Holder");
    spot = holder->childByName("spot");
    kept = holder->childByName("kept");
  }
  size_t takenLines() const {
    size_t n = 0;
    for (const auto& e : h.journal.only("log listener"))
      if (e.find("already taken") != std::string::npos) ++n;
    return n;
  }
  Harness h;
  rt::Clip* holder = nullptr;
  rt::DisplayObject* spot = nullptr;
  rt::DisplayObject* kept = nullptr;
};

TEST_F(Ownership, AddingAKeySaysWhatItDidAndATakenKeyIsLogged) {
  rt::Scope visit(h.rt()), later(h.rt());
  int first = 0, second = 0;
  EXPECT_TRUE(visit.listen(*kept, rt::events::click, "pick", [&](rt::Event&) { ++first; }));
  // The same owner hooking its key again is the intended no-op: nothing is logged.
  EXPECT_FALSE(visit.listen(*kept, rt::events::click, "pick", [&](rt::Event&) { ++second; }));
  EXPECT_EQ(takenLines(), 0u);
  // Another owner, or none, finding the key taken is a fault that must show.
  EXPECT_FALSE(later.listen(*kept, rt::events::click, "pick", [&](rt::Event&) { ++second; }));
  EXPECT_FALSE(kept->on(rt::events::click, "pick", [&](rt::Event&) { ++second; }));
  EXPECT_EQ(takenLines(), 2u);
  h.click(250, 25);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
}

TEST_F(Ownership, AScopesListenersEndWithItAndOnlyThose) {
  int calls = 0;
  {
    rt::Scope visit(h.rt());
    visit.listen(*kept, rt::events::click, "pick", [&](rt::Event&) { ++calls; });
    visit.unlisten(*kept, rt::events::click, "pick");  // the handler detaching itself
    kept->on(rt::events::click, "pick", [&](rt::Event&) { calls += 10; });  // someone else's
  }
  h.click(250, 25);
  EXPECT_EQ(calls, 10);  // the scope's end left the other owner's listener alone
  {
    rt::Scope visit(h.rt());
    visit.listen(*kept, rt::events::pointerOver, "hover", [&](rt::Event&) { ++calls; });
  }
  EXPECT_EQ(kept->listenerCount(rt::events::pointerOver), 0u);
}

TEST_F(Ownership, AScopeOutlivingAnElementTheTimelineRemovedEndsSafely) {
  rt::Scope visit(h.rt());
  visit.listen(*spot, rt::events::click, "pick", [](rt::Event&) {});
  visit.tween(*spot, 1.0, {.x = 50});
  holder->gotoAndStop(2);  // "spot" is removed and destroyed
  EXPECT_EQ(holder->childByName("spot"), nullptr);
  visit.end();  // must not touch the destroyed element (the sanitizer build checks)
  h.advanceMs(2000);
}

TEST_F(Ownership, TweensOfOneObjectCanBeStopped) {
  rt::Scope visit(h.rt());
  visit.tween(*kept, 1.0, {.x = 400, .visibleAtEnd = false});
  visit.tween(*spot, 1.0, {.x = 100});
  h.advanceMs(500);
  double halfway = kept->x();
  visit.stopTweensOf(*kept);
  h.advanceMs(1000);
  EXPECT_EQ(kept->x(), halfway);
  EXPECT_TRUE(kept->visible());  // a stopped tween applies no end visibility
  EXPECT_EQ(spot->x(), 100);
}

}  // namespace
