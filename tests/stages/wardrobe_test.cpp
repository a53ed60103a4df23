#include <gtest/gtest.h>

#include "makeover/ad_break.hpp"
#include "makeover/level_fixture.hpp"
#include "makeover/stage_table.hpp"
#include "stages/wardrobe/wardrobe_stage.hpp"

namespace {

using stages::wardrobe::kHolderDelayMs;

struct Member {
  int stage;
  std::string word;
  bool endsInBreak;
};

// The wardrobe's stages, as the level's stage table has them.
std::vector<Member> wardrobeStages() {
  std::vector<Member> out;
  for (const makeover::StageRow& row : makeover::stageTable())
    if (makeover::familyOf(row) == makeover::Family::Wardrobe)
      out.push_back({.stage = row.stage,
                     .word = std::string(makeover::wordOf(row)),
                     .endsInBreak = row.breakTarget != 0});
  return out;
}

const std::vector<Member> kMembers = wardrobeStages();

void PrintTo(const Member& m, std::ostream* os) {
  *os << m.word;
}

class Wardrobe : public testing_support::LevelTest {
 protected:
  void enter(int n) {
    enterLevel();
    ads.answerShowsWith(testing_support::Answer::ShowFailed, testing_support::When::InsideTheCall);
    level()->gotoAndStop(n);
    word = stages(n);
  }
  static std::string stages(int n) {
    for (const Member& m : kMembers)
      if (m.stage == n) return m.word;
    return "";
  }
  std::string item(int k) { return word + std::to_string(k); }
  int holder() { return frameOf(word + "_holder"); }
  // Whether item k stands at its place as the art put it: shown, opaque.
  bool home(int k) {
    rt::DisplayObject* o = el(item(k));
    rt::Point c = art.centre(item(k), stage());
    return o->visible() && o->alpha() == 1 && o->x() == c.x - 20 && o->y() == c.y - 12;
  }
  bool atHolder(int k) {
    rt::DisplayObject* o = el(item(k));
    rt::DisplayObject* hold = el(word + "_holder");
    return !o->visible() && o->alpha() == 0 && o->x() == hold->x() && o->y() == hold->y();
  }
  std::string word;
};

class EachMember : public Wardrobe, public testing::WithParamInterface<Member> {};

TEST_P(EachMember, EveryItemFliesToItsHolderFrameAndNextHandsOn) {
  const Member& m = GetParam();
  enter(m.stage);
  EXPECT_FALSE(el("next1")->visible());
  for (int k = 1; k <= 11; ++k) {
    tap(item(k));
    h.advanceMs(1100);
    EXPECT_EQ(holder(), k + 1) << item(k);
  }
  EXPECT_TRUE(el("next1")->visible());
  EXPECT_EQ(el("next1")->listenerCount(rt::events::click), 1u);
  tap("next1");
  tap("next1");
  h.tick(3);
  if (!m.endsInBreak) {
    EXPECT_EQ(stage(), m.stage + 1);
    return;
  }
  // The break covers the stage; its items are neither hidden nor unhooked.
  EXPECT_EQ(stage(), m.stage);
  EXPECT_TRUE(el("ecran_negru")->visible());
  EXPECT_TRUE(el(item(11))->visible());
  EXPECT_EQ(el(item(3))->listenerCount(rt::events::click), 1u);
  h.advanceMs(makeover::AdBreak::kCoverMs + 100);
  EXPECT_EQ(h.journal.only("ads.showInterstitial").size(), 1u);  // one break only
  EXPECT_EQ(stage(), m.stage + 1);
}

INSTANTIATE_TEST_SUITE_P(Members, EachMember, testing::ValuesIn(kMembers),
                         [](const auto& info) { return info.param.word; });

TEST_F(Wardrobe, TwoQuickPicksBothLandInOrder) {
  enter(6);
  tap(item(2));
  h.advanceMs(200);
  tap(item(5));
  h.advanceMs(kHolderDelayMs - 200 + 20);
  EXPECT_EQ(holder(), 3);  // the first pick's timer
  h.advanceMs(200);
  EXPECT_EQ(holder(), 6);
  h.advanceMs(1200);
  EXPECT_TRUE(home(2));
  EXPECT_TRUE(atHolder(5));
}

TEST_F(Wardrobe, TheEleventhGoesOnAtOnceAndAnEarlierFlightStillLands) {
  enter(7);
  tap(item(4));
  h.advanceMs(100);
  tap(item(11));
  EXPECT_EQ(holder(), 12);
  h.advanceMs(kHolderDelayMs);
  EXPECT_EQ(holder(), 5);  // and stays
  h.advanceMs(2000);
  EXPECT_EQ(holder(), 5);
  // Item 4 stays hidden at the holder until another of the first ten is picked.
  tap(item(11));
  EXPECT_TRUE(atHolder(4));
  tap(item(1));
  h.advanceMs(1100);
  EXPECT_TRUE(home(4));
}

TEST_F(Wardrobe, AnItemPickedAgainMidFlightLandsTheSame) {
  enter(8);
  tap(item(3));
  h.advanceMs(150);
  tap(item(3));  // still flying, so still there to be tapped
  h.advanceMs(kHolderDelayMs + 50);
  EXPECT_EQ(holder(), 4);
  EXPECT_TRUE(atHolder(3));
  tap(item(3));  // landed and hidden: nothing to tap
  EXPECT_EQ(h.rt().timers().size(), 0u);
}

TEST_F(Wardrobe, ThePicksLatestTweensWin) {
  enter(9);
  tap(item(1));
  h.advanceMs(200);
  tap(item(2));  // item 1 turns for home mid-flight while item 2 flies in
  h.advanceMs(300);
  ASSERT_TRUE(el(item(1))->visible());
  tap(item(1));  // and item 1 turns back before it is home
  h.advanceMs(1500);
  EXPECT_TRUE(atHolder(1));
  EXPECT_TRUE(home(2));
  EXPECT_EQ(holder(), 2);
}

TEST_F(Wardrobe, NextRightAfterAPickEndsTheStageAndTheHolderStillChanges) {
  enter(16);
  for (int k : {1, 2, 3, 6, 6, 9}) tap(item(k));
  h.advanceMs(100);
  std::weak_ptr<void> flying = el(item(1))->lifeToken();
  tap("next1");
  h.tick();
  EXPECT_EQ(stage(), 17);
  EXPECT_TRUE(flying.expired());  // the stage's items are gone with its frame
  EXPECT_EQ(frameOf("rochiedoi_holder"), 1);
  h.advanceMs(kHolderDelayMs);
  EXPECT_EQ(frameOf("rochiedoi_holder"), 10);            // the last pick's timer fired last
  EXPECT_EQ(logLines("Level 1 tracing...").size(), 3u);  // stages 1, 16 and 17, once each
}

TEST_F(Wardrobe, RestartWithAPickPendingChangesNothingLater) {
  enter(6);
  tap(item(7));
  tap("Restart_btn");
  h.advanceMs(kHolderDelayMs * 4);
  EXPECT_EQ(h.rt().timers().size(), 0u);
  EXPECT_EQ(h.rt().tweens().size(), 0u);
}

// An item or the holder gone from the level while the stage is on (art that lacks it on a
// later frame, a level torn down piece by piece): the picks and Next that follow act on what
// is still there and on nothing that is gone.
TEST_F(Wardrobe, PicksAndNextPassOverAnItemOrTheHolderThatIsGone) {
  enter(6);
  tap(item(2));
  for (int gone : {5, 11}) level()->removeChild(*el(item(gone))).reset();
  tap(item(3));  // sends the others home, the one gone among them
  h.advanceMs(kHolderDelayMs + 20);
  EXPECT_EQ(holder(), 4);
  level()->removeChild(*el(word + "_holder")).reset();
  tap(item(4));  // nowhere to fly to: it stays
  h.advanceMs(kHolderDelayMs + 20);
  EXPECT_TRUE(home(4));
  tap("next1");
  h.tick(3);
  EXPECT_EQ(stage(), 7);
}

// Drag and drop beside the tap, with a finger and with a mouse.
class Carry : public Wardrobe, public testing::WithParamInterface<bool> {};

TEST_P(Carry, AnItemLetGoOverTheModelIsPickedAndFliesFromThere) {
  enter(6);
  h.journal.clear();
  rt::Point model = art.centre("model 1", 6);
  slide(item(3), model, GetParam());
  // Its flight starts where it was let go (it was held by its centre).
  EXPECT_EQ(el(item(3))->x(), model.x - 20);
  EXPECT_EQ(el(item(3))->y(), model.y - 12);
  EXPECT_TRUE(el("next1")->visible());
  h.advanceMs(kHolderDelayMs + 20);
  EXPECT_EQ(holder(), 4);
  EXPECT_TRUE(atHolder(3));
  EXPECT_EQ(h.journal.only("sound.play whoosh").size(), 1u);
  EXPECT_EQ(h.journal.only("sound.play land").size(), 1u);
}

TEST_P(Carry, LetGoElsewhereAnItemGlidesHomeAndNothingIsPicked) {
  enter(16);
  slide(item(5), {780, 470}, GetParam());
  EXPECT_FALSE(el("next1")->visible());
  h.advanceMs(600);
  EXPECT_TRUE(home(5));
  EXPECT_EQ(holder(), 1);
  EXPECT_EQ(h.rt().timers().size(), 0u);
}

TEST_P(Carry, TheEleventhCarriedOntoTheModelGoesOnAtOnceAndBackToItsPlace) {
  enter(7);
  slide(item(11), art.centre("model 1", 7), GetParam());
  EXPECT_EQ(holder(), 12);
  h.advanceMs(600);
  EXPECT_TRUE(home(11));
}

TEST_P(Carry, ASlideBackToWhereItBeganIsATap) {
  enter(8);
  rt::Point start = art.centre(item(2), 8);
  rt::Point away{start.x + 200, start.y + 100};
  bool finger = GetParam();
  if (!finger) h.move(start.x, start.y);
  h.down(start.x, start.y);
  h.move(away.x, away.y);
  h.move(start.x + 3, start.y);
  h.up(start.x + 3, start.y);
  if (finger) h.rt().pointer().leave();
  EXPECT_TRUE(el("next1")->visible());
  h.advanceMs(kHolderDelayMs + 20);
  EXPECT_EQ(holder(), 3);
}

INSTANTIATE_TEST_SUITE_P(FingerAndMouse, Carry, testing::Bool(),
                         [](const auto& info) { return info.param ? "Finger" : "Mouse"; });

// What takes the slide away from the player mid-slide: the exit dialog opening over
// everything, or the app sent to the background (a phone's call, another window taking the
// focus). The item in the hand goes home, is not drawn above the rest, and the rest of the
// slide neither moves nor picks it.
enum class Interruption { ExitDialog, Deactivation };

class CarryInterrupted : public Wardrobe,
                         public testing::WithParamInterface<std::tuple<Interruption, bool>> {};

TEST_P(CarryInterrupted, SendsTheItemHome) {
  auto [interruption, finger] = GetParam();
  enter(6);
  rt::Rect b = el(item(4))->stageBounds();
  rt::Point from{b.x + b.w / 2, b.y + b.h / 2};
  rt::Point model = art.centre("model 1", 6);
  if (!finger) h.move(from.x, from.y);
  h.down(from.x, from.y);
  h.move((from.x + model.x) / 2, (from.y + model.y) / 2);
  ASSERT_TRUE(h.rt().pointer().carrying());
  if (interruption == Interruption::ExitDialog) {
    h.key(rt::Key::Back);
    ASSERT_TRUE(root->exitDialog()->isOpen());
  } else {
    h.rt().deactivate();
  }
  EXPECT_FALSE(h.rt().pointer().carrying());
  EXPECT_FALSE(el(item(4))->raised());
  h.move(model.x, model.y);
  h.up(model.x, model.y);
  if (finger) h.rt().pointer().leave();
  if (interruption == Interruption::Deactivation) h.rt().activate();
  h.advanceMs(kHolderDelayMs + 100);
  EXPECT_TRUE(home(4));
  EXPECT_EQ(holder(), 1);
  EXPECT_FALSE(el("next1")->visible());
}

INSTANTIATE_TEST_SUITE_P(Each, CarryInterrupted,
                         testing::Combine(testing::Values(Interruption::ExitDialog,
                                                          Interruption::Deactivation),
                                          testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param) == Interruption::ExitDialog
                                                  ? "ExitDialog"
                                                  : "Deactivation") +
                                  (std::get<1>(info.param) ? "_Finger" : "_Mouse");
                         });

}  // namespace
