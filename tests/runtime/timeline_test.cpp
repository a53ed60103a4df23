/*
 * Plays small timelines described as text through a harness and checks when frames change, when
 * scripts run and which child objects survive a change of frame. The shared fixture builds one
 * five-frame clip whose class records each script it runs, and a test then moves it with ticks or
 * direct jumps and reads back the record, the children and their positions. Ticks advance clips
 * that are playing, while a jump takes effect within the call.
 */
#include <gtest/gtest.h>

#include "platform/clip.hpp"
#include "runtime/fixture.hpp"
#include "support/harness.hpp"

namespace {

using testing_support::fixtureLibrary;
using testing_support::Harness;

// A game class that notes every script it runs, and what it saw while running it.
class Noting : public rt::Clip {
 public:
  Noting(rt::Runtime& rt, const rt::Symbol& s) : Clip(rt, s) {
    // Registering from the constructor body means these scripts exist only after the base class is
    // built, so frame 1 is recorded only if its script waits for that.
    for (int f = 1; f <= totalFrames(); ++f)
      addFrameScript(f, [this, f] {
        seen.push_back(f);
        // Counted while the script runs, so a child placed after the script would be missing from
        // the number.
        childrenAtScript = numChildren();
      });
  }
  std::vector<int> seen;
  size_t childrenAtScript = 0;
};

// A run of members without outer braces. The layers cover distinct cases: the same symbol and name
// in successive keyframes, an empty keyframe between two, a child that first appears on frame 4,
// and a tween.
const char* kTimeline = R"(
  "Strip": {"frames": 5, "layers": [
    {"name": "kept", "keyframes": [
       {"frame": 1, "symbol": "Inner", "name": "kept"},
       {"frame": 3, "symbol": "Inner", "name": "kept", "x": 40}]},
    {"name": "gap", "keyframes": [
       {"frame": 1, "symbol": "Inner", "name": "gapped"},
       {"frame": 2},
       {"frame": 3, "symbol": "Inner", "name": "gapped"}]},
    {"name": "late", "keyframes": [{"frame": 1}, {"frame": 4, "symbol": "Box", "name": "late"}]},
    {"name": "slide", "keyframes": [
       {"frame": 1, "symbol": "Dot", "name": "slider", "x": 0, "tween": "linear"},
       {"frame": 5, "symbol": "Dot", "name": "slider", "x": 100}]}
  ]},
  "Inner": {"frames": 3, "actions": {"1": "stop"}, "layers": [{"keyframes": [{"frame": 1, "symbol": "Dot"}]}]})";

class Timeline : public testing::Test {
 protected:
  Timeline() : h(fixtureLibrary(kTimeline)) {
    // Must come before the clip is added, so that "Strip" is built as a Noting.
    h.rt().classes().add<Noting>("Strip");
    strip = h.addAs<Noting>("Strip");
  }
  Harness h;
  Noting* strip = nullptr;
};

TEST_F(Timeline, AClipPlaysFromItsBuildUnlessItsArtStopsIt) {
  auto* inner = strip->childAs<rt::Clip>("kept");
  EXPECT_TRUE(strip->isPlaying());
  EXPECT_FALSE(inner->isPlaying());  // its art stops it on frame 1
  h.tick();
  EXPECT_EQ(strip->currentFrame(), 2);
  EXPECT_EQ(inner->currentFrame(), 1);
}

TEST(ArtActions, StopAndSignalRunBeforeTheGamesScript) {
  Harness h(fixtureLibrary(R"(
    "Prop": {"frames": 4, "actions": {"1": "stop", "3": ["stop", "signal done"]}})"));
  auto* prop = h.addAs<rt::Clip>("Prop");
  std::vector<std::string> order;
  prop->addFrameScript(3, [&] { order.push_back("script"); });
  prop->on("done", "listener", [&](rt::Event&) { order.push_back("signal"); });
  h.tick(2);
  EXPECT_EQ(prop->currentFrame(), 1);
  prop->play();
  // Two of the five ticks reach frame 3; the stop there leaves the other three without effect.
  h.tick(5);
  EXPECT_EQ(prop->currentFrame(), 3);
  EXPECT_FALSE(prop->isPlaying());
  EXPECT_EQ(order, (std::vector<std::string>{"signal", "script"}));
}

TEST_F(Timeline, FirstFrameScriptRunsOnceConstructionIsComplete) {
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(strip->seen, std::vector<int>{1});  // registered in the subclass, still ran
  EXPECT_EQ(strip->currentFrame(), 1);
}

TEST_F(Timeline, GoingToAFrameEntersItBeforeTheCallReturns) {
  strip->gotoAndStop(4);
  // Frames 2 and 3 are jumped over, so their scripts do not run.
  EXPECT_EQ(strip->seen, (std::vector<int>{1, 4}));
  EXPECT_EQ(strip->childrenAtScript, 4u);  // "late" was placed before the script ran
  EXPECT_NE(strip->childByName("late"), nullptr);
}

TEST_F(Timeline, GoingToTheCurrentFrameChangesNothing) {
  strip->gotoAndStop(2);
  strip->gotoAndStop(2);
  strip->gotoAndPlay(2);
  // Three calls, one entry for 2: a script runs on entering a frame, not on being sent to the one
  // already shown.
  EXPECT_EQ(strip->seen, (std::vector<int>{1, 2}));
}

TEST_F(Timeline, PlayingMovesExactlyOneFramePerTickFromTheNextTick) {
  strip->stop();
  h.tick();
  strip->play();
  EXPECT_EQ(strip->currentFrame(), 1);
  // After the last frame, 5, play wraps to 1 and carries on.
  for (int expected : {2, 3, 4, 5, 1, 2}) {
    h.tick();
    EXPECT_EQ(strip->currentFrame(), expected);
  }
  strip->stop();
  h.tick(3);
  EXPECT_EQ(strip->currentFrame(), 2);
}

TEST_F(Timeline, AClipStartedDuringATickWaitsForTheNextOne) {
  auto* kept = strip->childAs<rt::Clip>("kept");
  strip->addFrameScript(2, [kept] { kept->play(); });
  h.tick();  // strip enters 2 and starts kept
  EXPECT_EQ(kept->currentFrame(), 1);
  h.tick();
  EXPECT_EQ(kept->currentFrame(), 2);
}

TEST_F(Timeline, ConsecutiveKeyframesOfOneSymbolAndNameKeepTheObject) {
  auto* kept = strip->childAs<rt::Clip>("kept");
  kept->gotoAndStop(3);
  kept->setVisible(false);
  kept->on("click", "mine", [](rt::Event&) {});
  strip->gotoAndStop(3);
  ASSERT_EQ(strip->childByName("kept"), kept);
  // Frame, visibility and listener were set by code and outlive the keyframe; only what the
  // keyframe places, here x, is updated.
  EXPECT_EQ(kept->currentFrame(), 3);
  EXPECT_FALSE(kept->visible());
  EXPECT_TRUE(kept->hasListener("click", "mine"));
  EXPECT_EQ(kept->x(), 40);  // the new keyframe moved it
}

TEST_F(Timeline, AKeyframeAfterAGapBuildsAFreshObject) {
  auto* first = strip->childAs<rt::Clip>("gapped");
  first->gotoAndStop(2);
  strip->gotoAndStop(2);
  EXPECT_EQ(strip->childByName("gapped"), nullptr);
  strip->gotoAndStop(3);
  auto* fresh = strip->childAs<rt::Clip>("gapped");
  ASSERT_NE(fresh, nullptr);
  // Told apart by its frame, 1 where the old object stood on 2; comparing addresses would prove
  // little, as memory can be reused.
  EXPECT_EQ(fresh->currentFrame(), 1);
}

TEST_F(Timeline, ChildrenKeepLayerOrderAndCodeChildrenStayOnTop) {
  auto& mine = strip->addChild(h.rt().build("Box"));
  strip->gotoAndStop(4);
  ASSERT_EQ(strip->numChildren(), 5u);
  // Frame 4 holds kept, gapped, late and slider at 0 to 3. The added box stood at 3 until "late"
  // went in below it and pushed it to 4.
  EXPECT_EQ(strip->childAt(2)->name(), "late");  // below the slide layer, above the others
  EXPECT_EQ(strip->childAt(4), &mine);
}

TEST_F(Timeline, TweenedKeyframesInterpolate) {
  auto* slider = strip->childByName("slider");
  strip->gotoAndStop(3);
  // Frame 3 is halfway from 1 to 5: 0 + 100 * 2 / 4 = 50. The pointer taken on frame 1 stays good
  // because the tween moves one object.
  EXPECT_DOUBLE_EQ(slider->x(), 50);
  strip->gotoAndStop(5);
  EXPECT_DOUBLE_EQ(slider->x(), 100);
}

TEST_F(Timeline, UnknownClassIsLoggedNotBuilt) {
  EXPECT_EQ(h.rt().build("Missing"), nullptr);
  EXPECT_EQ(h.journal.entries.back(), "log art: no symbol of class Missing");
}

}  // namespace
