#include <gtest/gtest.h>

#include "makeover/level_fixture.hpp"

namespace {

// Each cosmetic stage: its item word, how many choices, its holder, its menu button and the
// hint frame at entry (0: none, the hint is left alone).
struct Row {
  int stage;
  std::string word;
  int choices;
  std::string holder;
  std::string menu;  // "" for the hairstyles
  int menuFrames;    // frames the menu takes to open
  int entryHint;
};

const std::vector<Row> kRows = {
    {.stage = 2,
     .word = "fard",
     .choices = 6,
     .holder = "fard_holder",
     .menu = "fard_btn",
     .menuFrames = 19,
     .entryHint = 13},
    {.stage = 3,
     .word = "machiaj",
     .choices = 10,
     .holder = "machiaj_holder",
     .menu = "machiaj_btn",
     .menuFrames = 11,
     .entryHint = 14},
    {.stage = 4,
     .word = "ruj",
     .choices = 15,
     .holder = "ruj_holder",
     .menu = "ruj_btn",
     .menuFrames = 19,
     .entryHint = 16},
    {.stage = 5,
     .word = "par",
     .choices = 15,
     .holder = "par_holder",
     .menu = "",
     .menuFrames = 0,
     .entryHint = 0},
    {.stage = 12,
     .word = "fard",
     .choices = 6,
     .holder = "fard_holder2",
     .menu = "fard_btn",
     .menuFrames = 19,
     .entryHint = 13},
    {.stage = 13,
     .word = "machiaj",
     .choices = 10,
     .holder = "machiaj_holder2",
     .menu = "machiaj_btn",
     .menuFrames = 11,
     .entryHint = 14},
    {.stage = 14,
     .word = "ruj",
     .choices = 15,
     .holder = "ruj_holder2",
     .menu = "ruj_btn",
     .menuFrames = 19,
     .entryHint = 16},
    {.stage = 15,
     .word = "pardoi",
     .choices = 15,
     .holder = "pardoi_holder",
     .menu = "",
     .menuFrames = 0,
     .entryHint = 0},
};

void PrintTo(const Row& r, std::ostream* os) {
  *os << "stage " << r.stage;
}

class Cosmetics : public testing_support::LevelTest {
 protected:
  void open(const Row& r) {
    if (r.menu.empty()) return;
    tap(r.menu);
    h.tick(r.menuFrames + 1);
  }
  std::string choice(const Row& r, int k) { return r.word + std::to_string(k); }
  int starPlays() {
    int n = 0;
    for (int i = 1; i <= 4; ++i)
      if (clip("stea" + std::to_string(i))->isPlaying()) ++n;
    return n;
  }
};

class EachCosmeticStage : public Cosmetics, public testing::WithParamInterface<Row> {};

TEST_P(EachCosmeticStage, OpensOnceShowsItsChoicesAndKeepsTheLatestPick) {
  const Row& r = GetParam();
  enterLevel();
  level()->gotoAndStop(r.stage);
  int hintAtEntry = frameOf("hint_mc");
  if (r.entryHint) {
    EXPECT_EQ(frameOf("hint_mc"), r.entryHint);
  }
  EXPECT_FALSE(el("next1")->visible());
  if (!r.menu.empty()) {
    // Hidden until the menu is open: a tap where a choice stands does nothing.
    EXPECT_FALSE(el(choice(r, 1))->visible());
    tap(choice(r, 1));
    EXPECT_EQ(frameOf(r.holder), 1);
    tap(r.menu);
    EXPECT_EQ(frameOf("hint_mc"), 1);
    tap(r.menu);  // a second click while it opens
    h.tick(r.menuFrames - 2);
    EXPECT_FALSE(el(choice(r, 1))->visible());
    h.tick(3);
  }
  for (int k = 1; k <= r.choices; ++k) EXPECT_TRUE(el(choice(r, k))->visible()) << k;
  // Each choice shows on its own holder frame, the latest staying.
  for (int k = 1; k <= r.choices; ++k) {
    tap(choice(r, k));
    EXPECT_EQ(frameOf(r.holder), k + 1);
    EXPECT_EQ(starPlays(), 4);
  }
  tap(choice(r, 3));
  EXPECT_EQ(frameOf(r.holder), 4);
  EXPECT_TRUE(el("next1")->visible());
  EXPECT_EQ(el("next1")->listenerCount(rt::events::click), 1u);
  if (r.entryHint == 0) {
    EXPECT_EQ(frameOf("hint_mc"), hintAtEntry);  // the hairstyles leave the hint alone
  }
  // Two quick taps on Next advance one stage.
  tap("next1");
  tap("next1");
  EXPECT_FALSE(el("next1")->visible());
  bool rewinds = r.word == "ruj";
  for (int k = 1; k <= r.choices; ++k) {
    EXPECT_EQ(el(choice(r, k))->visible(), rewinds) << k;
    if (rewinds) {
      EXPECT_EQ(frameOf(choice(r, k)), 1);
    }
  }
  if (rewinds) {
    tap(choice(r, 5));  // its picks have ended
    EXPECT_EQ(frameOf(r.holder), 4);
  }
  h.tick(5);
  EXPECT_EQ(stage(), r.stage + 1);
  EXPECT_TRUE(logLines("listener").empty());
}

INSTANTIATE_TEST_SUITE_P(Stages, EachCosmeticStage, testing::ValuesIn(kRows), [](const auto& info) {
  return "Stage" + std::to_string(info.param.stage);
});

TEST_F(Cosmetics, TheSecondModelsPicksMoveOnlyHerHolders) {
  enterLevel();
  for (int base : {2, 12}) {
    for (int i = 0; i < 4; ++i) {
      const Row& r = kRows[static_cast<size_t>(base == 2 ? i : i + 4)];
      if (stage() != r.stage) level()->gotoAndStop(r.stage);
      if (base == 12 && !r.menu.empty()) {
        // Its own menu button and menu, as placed: not the first model's, left open.
        EXPECT_TRUE(el(r.menu)->visible()) << r.menu;
        EXPECT_EQ(frameOf(r.menu), 1) << r.menu;
      }
      open(r);
      tap(choice(r, base == 2 ? 2 : 5));
      tap("next1");
      h.tick(2);
    }
  }
  for (const char* h1 : {"fard_holder", "machiaj_holder", "ruj_holder", "par_holder"})
    EXPECT_EQ(frameOf(h1), 3) << h1;
  for (const char* h2 : {"fard_holder2", "machiaj_holder2", "ruj_holder2", "pardoi_holder"})
    EXPECT_EQ(frameOf(h2), 6) << h2;
  EXPECT_EQ(logLines("listener"), std::vector<std::string>{});
}

TEST_F(Cosmetics, EveryEyeshadowPickRestartsTheBrush) {
  enterLevel();
  level()->gotoAndStop(2);
  open(kRows[0]);
  tap("fard1");
  h.tick();
  EXPECT_EQ(frameOf("brush_anim"), 2);  // the frame gone to is the frame drawn
  h.tick(3);
  EXPECT_EQ(frameOf("brush_anim"), 5);
  tap("fard2");  // while it still plays
  h.tick();
  EXPECT_EQ(frameOf("brush_anim"), 2);
  tap("fard3");
  EXPECT_EQ(frameOf("fard_holder"), 4);
}

TEST_F(Cosmetics, AMenusOwnSwatchesNeverCountAsPicks) {
  enterLevel();
  level()->gotoAndStop(3);
  open(kRows[1]);
  rt::DisplayObject* swatch = el("machiaj_menu")->childByName("machiaj4");
  ASSERT_NE(swatch, nullptr);
  EXPECT_EQ(swatch->listenerCount(rt::events::click), 0u);
  EXPECT_EQ(el("machiaj4")->listenerCount(rt::events::click), 1u);
}

TEST_F(Cosmetics, AChoiceCarriedOntoTheModelIsPickedAndGoesBackToItsPlace) {
  enterLevel();
  ads.answerShowsWith(testing_support::Answer::ShowFailed, testing_support::When::InsideTheCall);
  level()->gotoAndStop(2);
  h.journal.clear();
  open(kRows[0]);
  EXPECT_EQ(h.journal.only("sound.play lid").size(), 1u);
  for (bool finger : {true, false}) {
    rt::DisplayObject* c = el("fard4");
    rt::Point home{c->x(), c->y()};
    slide("fard4", {780, 470}, finger);  // not over her: nothing is picked
    h.advanceMs(400);
    EXPECT_EQ(frameOf("fard_holder"), 1);
    EXPECT_EQ(c->x(), home.x);
    slide("fard4", art.centre("model 1", 2), finger);
    EXPECT_EQ(frameOf("fard_holder"), 5);
    EXPECT_TRUE(el("next1")->visible());
    h.advanceMs(400);
    EXPECT_EQ(c->x(), home.x);
    EXPECT_EQ(c->y(), home.y);
    clip("fard_holder")->gotoAndStop(1);  // bare again for the mouse's turn
  }
  EXPECT_EQ(h.journal.only("sound.play pop").size(), 2u);
}

}  // namespace
