#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "makeover/ad_break.hpp"
#include "makeover/level_fixture.hpp"
#include "stages/facecare/face_care_stage.hpp"

namespace {

class FaceCare : public testing_support::LevelTest {
 protected:
  // Notes every new hint frame and every sparkle, as the player would see them.
  void watch() {
    int f = frameOf("hint_mc");
    if (hints.empty() || hints.back() != f) hints.push_back(f);
  }
  void countSparkles() {
    if (rt::Clip* s = clip("stea_fata")) s->addFrameScript(2, [this] { ++sparkles; });
  }
  void act(const std::function<void()>& fn, int ticks = 12) {
    fn();
    watch();
    for (int i = 0; i < ticks; ++i) {
      h.tick();
      watch();
    }
  }
  void pass(const std::string& button, const std::string& spots) {
    act([&] { tap(button); });
    act([&] {
      for (int i = 1; i <= 13; ++i) moveTo(spots + std::to_string(i));
    });
  }
  void prop(const std::string& button, int frames) {
    act([&] { tap(button); }, frames + 5);
  }
  // The nine steps, in order, as a player does them with a mouse.
  void playAllSteps() {
    pass("crema1_btn", "crema_pct");
    pass("dush_btn", "crema_pct");
    prop("prosop_btn", 92);
    prop("crema_cearcane", 110);
    prop("castraveti_btn", 195);
    pass("crema2_btn", "crema2_pct");
    pass("dush_btn", "crema2_pct");
    prop("prosop_btn", 92);
    act([&] { tap("aburi_btn"); }, 77);  // the steam signals on its last tick
  }
  // From stage 1 to stage 11 through both breaks' failing advertisements.
  void toStage11() {
    ads.answerShowsWith(testing_support::Answer::ShowFailed, testing_support::When::InsideTheCall);
    level()->gotoAndStop(10);
    level()->gotoAndStop(11);
  }
  std::vector<int> hints;
  int sparkles = 0;
};

class EachFaceCareStage : public FaceCare, public testing::WithParamInterface<int> {};

TEST_P(EachFaceCareStage, NineStepsInOrderThenTheStageEnds) {
  int n = GetParam();
  enterLevel();
  if (n == 11) toStage11();
  ASSERT_EQ(stage(), n);
  countSparkles();
  watch();
  playAllSteps();
  EXPECT_EQ(hints, (std::vector<int>{2, 3, 4, 3, 5, 1, 7, 1, 8, 1, 12, 3, 4, 3, 5, 1, 10, 1}));
  EXPECT_EQ(sparkles, 9);
  // After the steam: 1500 ms uncovered, then the stage ends.
  h.advanceMs(stages::facecare::kEndDelayMs - 100);
  EXPECT_EQ(stage(), n);
  EXPECT_FALSE(el("ecran_negru")->visible());
  h.advanceMs(200);
  h.tick();
  if (n == 1) {
    EXPECT_TRUE(el("ecran_negru")->visible());  // the break toward stage 2 has begun
  } else {
    EXPECT_EQ(stage(), 12);
    return;
  }
  // What the stage left: as the steps left it.
  EXPECT_FALSE(el("crema1_btn")->visible());
  EXPECT_FALSE(el("crema2_btn")->visible());
  EXPECT_FALSE(el("castraveti_btn")->visible());
  EXPECT_TRUE(el("dush_btn")->visible());
  EXPECT_EQ(frameOf("prosop_btn"), 92);
  EXPECT_FALSE(el("crema_cearcane")->visible());
  EXPECT_EQ(frameOf("castraveti_anim"), 195);
  EXPECT_EQ(frameOf("aburi_btn"), 77);
  EXPECT_FALSE(el("cursor_pensula")->visible());
  EXPECT_FALSE(el("cursor_dush")->visible());
  for (int i = 1; i <= 13; ++i) {
    EXPECT_EQ(el("crema_pct" + std::to_string(i))->alpha(), 0);
    EXPECT_EQ(el("crema2_pct" + std::to_string(i))->alpha(), 0);
  }
  // Clicking the shower again does nothing now.
  tap("dush_btn");
  EXPECT_FALSE(el("cursor_dush")->visible());
}

INSTANTIATE_TEST_SUITE_P(Stages, EachFaceCareStage, testing::Values(1, 11),
                         [](const auto& info) { return "Stage" + std::to_string(info.param); });

TEST_F(FaceCare, SpotsInAnyOrderCompleteThePassOnceOnTheThirteenth) {
  enterLevel();
  tap("crema1_btn");
  std::vector<int> order(13);
  for (int i = 0; i < 13; ++i) order[static_cast<size_t>(i)] = i + 1;
  std::shuffle(order.begin(), order.end(), std::mt19937(7));
  for (size_t k = 0; k < order.size(); ++k) {
    std::string spot = "crema_pct" + std::to_string(order[k]);
    moveTo(spot);
    EXPECT_EQ(el(spot)->alpha(), 1);
    if (k + 1 < order.size()) {
      EXPECT_EQ(frameOf("hint_mc"), 3);
      // Passing a treated spot again counts nothing.
      moveTo("crema_pct" + std::to_string(order[0]));
    }
  }
  EXPECT_EQ(frameOf("hint_mc"), 4);
  EXPECT_FALSE(el("cursor_pensula")->visible());
  EXPECT_TRUE(el("dush_btn")->hasListener(rt::events::click, "dush_btn_fun1"));
  EXPECT_FALSE(h.rt().pointer().cursorHidden());
}

TEST_F(FaceCare, ASpotCountsOnlyWhileTheTipLiesOverIt) {
  enterLevel();
  tap("crema1_btn");
  rt::DisplayObject* tip = el("cursor_pensula")->childByName("vopsea_pensula");
  tip->setPosition(300, 300);  // the tip far from where the pointer is
  moveTo("crema_pct1");
  EXPECT_EQ(el("crema_pct1")->alpha(), 0);
  tip->setPosition(-5, -5);
  moveTo("crema_pct2");
  moveTo("crema_pct1");  // entering again, with the tip over it
  EXPECT_EQ(el("crema_pct1")->alpha(), 1);
}

TEST_F(FaceCare, AFingerSlidingOverTheSpotsTreatsThem) {
  enterLevel();
  tap("crema1_btn");  // arrive, press, lift, leave
  EXPECT_TRUE(h.rt().pointer().cursorHidden());
  rt::Point first = art.centre("crema_pct1", 1);
  h.down(first.x, first.y);
  for (int i = 2; i <= 13; ++i) moveTo("crema_pct" + std::to_string(i));
  rt::Point last = art.centre("crema_pct13", 1);
  h.up(last.x, last.y);
  h.rt().pointer().leave();
  EXPECT_EQ(frameOf("hint_mc"), 4);
}

TEST_F(FaceCare, HiddenSpotsAndUnarmedControlsDoNothing) {
  enterLevel();
  tap("crema1_btn");
  for (int i = 1; i <= 13; ++i) moveTo("crema2_pct" + std::to_string(i));  // hidden set
  EXPECT_EQ(frameOf("hint_mc"), 3);
  tap("prosop_btn");  // the towel before its turn
  tap("crema2_btn");
  tap("aburi_btn");
  h.tick(100);
  EXPECT_EQ(frameOf("prosop_btn"), 1);
  EXPECT_EQ(frameOf("aburi_btn"), 1);
  EXPECT_TRUE(el("crema2_btn")->visible());
}

TEST_F(FaceCare, PropsActOnceAndTheirSignalsInTheirOwnTime) {
  enterLevel();
  pass("crema1_btn", "crema_pct");
  pass("dush_btn", "crema_pct");
  tap("prosop_btn");
  h.tick(5);
  tap("prosop_btn");  // a second click while it plays
  h.tick(100);
  watch();
  EXPECT_EQ(frameOf("prosop_btn"), 92);
  EXPECT_TRUE(el("crema_cearcane")->hasListener(rt::events::click, "crema_cearcane_fun"));
  prop("crema_cearcane", 110);
  // The cucumbers: the eye cream vanishes at their frame 30, not at their end.
  tap("castraveti_btn");
  EXPECT_FALSE(el("castraveti_btn")->visible());  // stage 1: the separate clip plays
  h.tick(28);
  EXPECT_TRUE(el("crema_cearcane")->visible());
  h.tick();
  EXPECT_EQ(frameOf("castraveti_anim"), 30);
  EXPECT_FALSE(el("crema_cearcane")->visible());
  EXPECT_TRUE(clip("castraveti_anim")->isPlaying());
  tap("crema2_btn");  // not armed while the cucumbers play
  EXPECT_TRUE(el("crema2_btn")->visible());
  h.tick(170);
  EXPECT_EQ(frameOf("hint_mc"), 12);
  pass("crema2_btn", "crema2_pct");
  EXPECT_EQ(clip("vopsea_pensula")
                ? 0
                : dynamic_cast<rt::Clip*>(el("cursor_pensula")->childByName("vopsea_pensula"))
                      ->currentFrame(),
            2);
  pass("dush_btn", "crema2_pct");
  // The second towel runs its whole animation again, from frame 2.
  tap("prosop_btn");
  EXPECT_EQ(frameOf("prosop_btn"), 2);
  h.tick(89);
  EXPECT_NE(frameOf("hint_mc"), 10);
  h.tick(2);
  EXPECT_EQ(frameOf("prosop_btn"), 92);
  EXPECT_EQ(frameOf("hint_mc"), 10);
}

TEST_F(FaceCare, StageElevenStartsBareWhateverStageOneDid) {
  enterLevel();
  playAllSteps();
  std::weak_ptr<void> stageOneSpot = el("crema_pct1")->lifeToken();
  toStage11();
  ASSERT_EQ(stage(), 11);
  EXPECT_TRUE(stageOneSpot.expired());  // a fresh set for the second model
  for (int i = 1; i <= 13; ++i) {
    EXPECT_EQ(el("crema_pct" + std::to_string(i))->alpha(), 0);
    EXPECT_TRUE(el("crema_pct" + std::to_string(i))->visible());
    EXPECT_FALSE(el("crema2_pct" + std::to_string(i))->visible());
  }
  for (const char* b : {"crema1_btn", "crema2_btn", "castraveti_btn"})
    EXPECT_TRUE(el(b)->visible());
  EXPECT_EQ(frameOf("hint_mc"), 2);
  // In stage 11 the cucumber button is the clip, and it stays in view.
  playAllSteps();
  EXPECT_TRUE(el("castraveti_btn")->visible());
  EXPECT_EQ(frameOf("castraveti_btn"), 195);
  EXPECT_TRUE(logLines("listener").empty());  // no element kept another visit's handler
}

TEST_F(FaceCare, TheCursorComesBackOverTheExitDialog) {
  enterLevel();
  tap("crema1_btn");
  moveTo("crema_pct3");
  ASSERT_TRUE(h.rt().pointer().cursorHidden());
  h.key(rt::Key::Back);
  ASSERT_TRUE(root->exitDialog()->visible());
  h.move(400, 300);
  EXPECT_FALSE(h.rt().pointer().cursorHidden());
  h.clickOn(*root->exitDialog()->childByName("No_btn"));
  moveTo("crema_pct4");
  EXPECT_TRUE(h.rt().pointer().cursorHidden());
  EXPECT_EQ(el("crema_pct4")->alpha(), 1);  // the pass goes on
}

TEST_F(FaceCare, RestartDuringAPassLeavesNoToolAndTheCursorShown) {
  enterLevel();
  tap("crema1_btn");
  moveTo("crema_pct3");
  ASSERT_TRUE(h.rt().pointer().cursorHidden());
  tap("Restart_btn");
  h.tick();
  EXPECT_FALSE(h.rt().pointer().cursorHidden());
  h.move(100, 100);
  h.move(300, 200);
}

TEST_F(FaceCare, RestartWithTheEndStepPendingEndsNothing) {
  enterLevel();
  playAllSteps();
  tap("Restart_btn");
  h.journal.clear();
  h.advanceMs(stages::facecare::kEndDelayMs + makeover::AdBreak::kCoverMs + 1000);
  EXPECT_TRUE(h.journal.only("ads.").empty());
}

// The sound effects played since the journal was cleared, a run of the same one counted once.
std::vector<std::string> effectsHeard(const testing_support::Journal& journal) {
  std::vector<std::string> out;
  for (const std::string& e : journal.only("sound.play ")) {
    std::string name = e.substr(11, e.find(' ', 11) - 11);
    if (name != "BgMusic" && (out.empty() || out.back() != name)) out.push_back(name);
  }
  return out;
}

TEST_F(FaceCare, EveryStepIsHeardAndTheEffectsFollowTheMusic) {
  enterLevel();
  h.journal.clear();
  playAllSteps();
  EXPECT_EQ(
      effectsHeard(h.journal),
      (std::vector<std::string>{"squish", "brush", "chime",     "water", "chime",  "towel", "chime",
                                "squish", "chime", "cucumbers", "chime", "squish", "brush", "chime",
                                "water",  "chime", "towel",     "chime", "steam",  "chime"}));
  // With the music off the stage is silent, and goes on as before.
  ASSERT_NO_FATAL_FAILURE(toStage11());
  h.clickOn(*root->soundToggle());
  h.journal.clear();
  pass("crema1_btn", "crema_pct");
  EXPECT_EQ(frameOf("hint_mc"), 4);
  EXPECT_TRUE(effectsHeard(h.journal).empty());
}

TEST_F(FaceCare, ASweepOverManySpotsAtOnceIsOneSoundNotAHeap) {
  enterLevel();
  tap("crema1_btn");
  h.journal.clear();
  for (int i = 1; i <= 6; ++i) moveTo("crema_pct" + std::to_string(i));
  EXPECT_EQ(h.journal.only("sound.play brush").size(), 1u);
  h.advanceMs(200);
  for (int i = 7; i <= 8; ++i) moveTo("crema_pct" + std::to_string(i));
  EXPECT_EQ(h.journal.only("sound.play brush").size(), 2u);
}

// Pressing on a tool's button and sliding picks the tool up at once; lifting keeps it in hand.
class ToolSlide : public FaceCare, public testing::WithParamInterface<bool> {};

TEST_P(ToolSlide, PicksTheToolUpAtOnceAndLiftingKeepsItInHand) {
  bool finger = GetParam();
  enterLevel();
  rt::Point b = art.centre("crema1_btn", 1);
  if (!finger) h.move(b.x, b.y);
  h.down(b.x, b.y);
  h.move(b.x + 30, b.y + 20);
  EXPECT_FALSE(el("crema1_btn")->visible());
  EXPECT_EQ(frameOf("hint_mc"), 3);
  EXPECT_EQ(h.rt().pointer().dragged(), el("cursor_pensula"));
  EXPECT_EQ(el("cursor_pensula")->x(), b.x + 30);  // under the finger
  h.up(b.x + 30, b.y + 20);
  if (finger) h.rt().pointer().leave();
  EXPECT_EQ(h.rt().pointer().dragged(), el("cursor_pensula"));
  // The spots count as they do after a tap: a finger rubs, a mouse just moves.
  rt::Point first = art.centre("crema_pct1", 1);
  if (finger) h.down(first.x, first.y);
  for (int i = 1; i <= 13; ++i) moveTo("crema_pct" + std::to_string(i));
  if (finger) h.up(first.x, first.y);
  EXPECT_EQ(frameOf("hint_mc"), 4);
  EXPECT_FALSE(el("cursor_pensula")->visible());
  EXPECT_TRUE(el("dush_btn")->hasListener(rt::events::click, "dush_btn_fun1"));
}

INSTANTIATE_TEST_SUITE_P(FingerAndMouse, ToolSlide, testing::Bool(),
                         [](const auto& info) { return info.param ? "Finger" : "Mouse"; });

TEST_F(FaceCare, ATouchThatDoesNothingYetIsAnsweredAndChangesNoStep) {
  enterLevel();
  rt::DisplayObject* hint = el("hint_mc");
  rt::DisplayObject* cream = el("crema1_btn");
  double restAlpha = hint->alpha(), homeX = cream->x();
  // The towel is not armed yet: the hint pulses, the cream's button (armed) wiggles.
  tap("prosop_btn");
  h.advanceMs(60);
  EXPECT_LT(hint->alpha(), restAlpha);
  EXPECT_NE(cream->x(), homeX);
  h.advanceMs(1000);
  EXPECT_EQ(hint->alpha(), restAlpha);
  EXPECT_EQ(cream->x(), homeX);
  EXPECT_EQ(frameOf("prosop_btn"), 1);
  EXPECT_EQ(frameOf("hint_mc"), 2);
  // The steps go on as before; a touch on the towel while it plays pulses the hint only.
  pass("crema1_btn", "crema_pct");
  pass("dush_btn", "crema_pct");
  tap("prosop_btn");
  h.tick(5);
  rt::DisplayObject* eyeCream = el("crema_cearcane");
  double eyeX = eyeCream->x();
  tap("prosop_btn");
  h.advanceMs(60);
  EXPECT_LT(hint->alpha(), restAlpha);
  EXPECT_EQ(eyeCream->x(), eyeX);  // nothing is armed while the towel plays
  h.tick(100);
  EXPECT_EQ(frameOf("prosop_btn"), 92);
  EXPECT_TRUE(eyeCream->hasListener(rt::events::click, "crema_cearcane_fun"));
}

}  // namespace
