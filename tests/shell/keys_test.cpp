/*
 * Plays the whole game headlessly up to its title screen, then presses hardware keys and clicks
 * the exit dialog's buttons. What the game does is read from two sides: the state of the dialog,
 * the sound toggle and the current screen, and the journal in which the doubles record calls in
 * order. A table covers single key presses, and the tests after it follow longer sequences through
 * the dialog. The journal is cleared just before the step under test wherever its entries are
 * compared, since start-up and opening the dialog leave entries of their own.
 */
#include "game_settings.hpp"
#include "shell/game_fixture.hpp"

namespace {

using testing_support::GameTest;

struct KeyCase {
  const char* name;
  rt::Key key;
  bool dialogShownBefore;
  bool prevented;
  bool dialogShownAfter;
  std::vector<std::string> calls;  // sound, system, ads and log entries, in order
  // GoogleTest finds this by argument-dependent lookup and prints the case's name when a row
  // fails.
  friend void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }
};

// GameTest already derives from testing::Test, so only the parameter interface is added;
// testing::TestWithParam would bring in a second Test base.
class Keys : public GameTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(Keys, DoWhatTheTableSays) {
  const KeyCase& c = GetParam();
  // An ASSERT inside startUp only leaves startUp, so the wrapper is what ends the test when the
  // title screen never comes.
  ASSERT_NO_FATAL_FAILURE(startUp());
  if (c.dialogShownBefore) h.key(rt::Key::Back);
  h.journal.clear();
  EXPECT_EQ(h.key(c.key), c.prevented);
  EXPECT_EQ(root->exitDialog()->visible(), c.dialogShownAfter);
  std::vector<std::string> calls;
  // Keeps the entries that start with one of four prefixes, in their order; others, such as "fetch
  // " or "link ", do not count here.
  for (const auto& e : h.journal.entries)
    if (e.rfind("ads.", 0) == 0 || e.rfind("sound.", 0) == 0 || e.rfind("system.", 0) == 0 ||
        e.rfind("log ", 0) == 0)
      calls.push_back(e);
  // Whole lists are compared, so an extra, missing or reordered call fails, and an empty list
  // demands that the key causes none of these calls.
  EXPECT_EQ(calls, c.calls);
}

// The last argument turns each row's name into part of the test's name, so names must be unique
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, Keys,
    testing::Values(KeyCase{.name = "back_opens_the_dialog",
                            .key = rt::Key::Back,
                            .dialogShownBefore = false,
                            .prevented = true,
                            .dialogShownAfter = true,
                            .calls = {"ads.hideBanner", "system.normalIdle", "sound.volume 0 0",
                                      "log Back key is pressed."}},
                    KeyCase{.name = "back_while_shown_is_only_consumed",
                            .key = rt::Key::Back,
                            .dialogShownBefore = true,
                            .prevented = true,
                            .dialogShownAfter = true,
                            .calls = {"log Back key is pressed."}},
                    KeyCase{.name = "menu",
                            .key = rt::Key::Menu,
                            .dialogShownBefore = false,
                            .prevented = true,
                            .dialogShownAfter = false,
                            .calls = {"log Menu key is pressed."}},
                    KeyCase{.name = "menu_while_shown",
                            .key = rt::Key::Menu,
                            .dialogShownBefore = true,
                            .prevented = true,
                            .dialogShownAfter = true,
                            .calls = {"log Menu key is pressed."}},
                    KeyCase{.name = "search",
                            .key = rt::Key::Search,
                            .dialogShownBefore = false,
                            .prevented = false,
                            .dialogShownAfter = false,
                            .calls = {"log Search key is pressed."}},
                    KeyCase{.name = "search_hides_the_dialog_and_restores_nothing",
                            .key = rt::Key::Search,
                            .dialogShownBefore = true,
                            .prevented = false,
                            .dialogShownAfter = false,
                            .calls = {"log Search key is pressed."}},
                    KeyCase{.name = "other_keys",
                            .key = rt::Key::Other,
                            .dialogShownBefore = false,
                            .prevented = false,
                            .dialogShownAfter = false,
                            .calls = {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameTest, NoReturnsToTheSameScreenWithSoundAndBannerBack) {
  ASSERT_NO_FATAL_FAILURE(startUp());
  h.clickOn(onScreen("Level_btn"));
  // Kept to show that No uncovers the very same screen object instead of building a new one.
  rt::DisplayObject* page = screen();
  h.key(rt::Key::Back);
  EXPECT_FALSE(root->soundToggle()->visible());
  h.journal.clear();
  h.clickOn(inDialog("No_btn"));
  EXPECT_FALSE(root->exitDialog()->visible());
  EXPECT_TRUE(root->soundToggle()->visible());
  EXPECT_EQ(screen(), page);
  // The journal is compared unfiltered, so No may cause nothing beyond these four calls, in this
  // order.
  EXPECT_EQ(h.journal.entries, (std::vector<std::string>{"sound.volume 1 0", "system.keepAwake",
                                                         "ads.loadBanner", "ads.displayBanner"}));
}

// Search closes the dialog and restores nothing; the next opening's No still gives back what
// the dialog put away.
TEST_F(GameTest, AfterSearchClosedTheDialogTheNextNoGivesSoundAndBannerBack) {
  ASSERT_NO_FATAL_FAILURE(startUp());
  h.key(rt::Key::Back);
  h.key(rt::Key::Search);
  EXPECT_FALSE(root->soundToggle()->visible());
  h.key(rt::Key::Back);
  h.journal.clear();
  h.clickOn(inDialog("No_btn"));
  EXPECT_TRUE(root->soundToggle()->visible());
  EXPECT_EQ(h.journal.only("ads.displayBanner").size(), 1u);
}

TEST_F(GameTest, YesExitsTheApp) {
  ASSERT_NO_FATAL_FAILURE(startUp());
  h.key(rt::Key::Back);
  h.clickOn(inDialog("Yes_btn"));
  // The exit is only a flag on the harness's system double, so the test runs on and can read it.
  EXPECT_TRUE(h.system.exited);
}

TEST_F(GameTest, PromotionSlotsOpenTheirPagesAndTheDialogStays) {
  ASSERT_NO_FATAL_FAILURE(startUp());
  h.key(rt::Key::Back);
  const std::pair<const char*, std::string_view> slots[] = {
      {"moreGame1", settings::exitPromoGameUrl1},
      {"moreGame2", settings::exitPromoGameUrl2},
      {"moreGame3", settings::exitPromoGameUrl3},
      {"moreGame4", settings::exitPromoGameUrl4}};
  for (const auto& [slot, url] : slots) {
    h.journal.clear();
    h.clickOn(inDialog(slot));
    EXPECT_EQ(h.journal.only("link "), std::vector<std::string>{"link " + std::string(url)});
    // The dialog has to stay open for the loop as well: the next slot is clicked without pressing
    // Back again.
    EXPECT_TRUE(root->exitDialog()->visible());
  }
}

TEST_F(GameTest, ButtonsRunOnceAfterManyOpeningsAndThePromoIsFetchedOnce) {
  ASSERT_NO_FATAL_FAILURE(startUp());
  h.journal.clear();
  for (int i = 0; i < 3; ++i) {
    h.key(rt::Key::Back);
    h.clickOn(inDialog("No_btn"));
  }
  // This fourth opening stays open for the click below. Were a handler added at each opening, that
  // one click would open four links instead of one.
  h.key(rt::Key::Back);
  // The buttons are hooked once: no opening finds its handlers taken (that line is kept for
  // handlers left over by mistake).
  EXPECT_EQ(h.journal.only("log listener"), std::vector<std::string>{});
  h.journal.clear();
  h.clickOn(inDialog("moreGame2"));
  EXPECT_EQ(h.journal.only("link ").size(), 1u);
  EXPECT_EQ(h.journal.only("fetch ").size(), 0u);
  ASSERT_NE(root->exitDialog()->childByName("myLoader"), nullptr);
}

TEST_F(GameTest, ActivationWhileTheDialogIsShownRestoresVolumeButKeepsTheDialog) {
  ASSERT_NO_FATAL_FAILURE(startUp());
  h.key(rt::Key::Back);
  h.journal.clear();
  h.rt().activate();
  // These are the first two calls that No makes; the two banner calls are absent, so the banner
  // stays away while the dialog is up.
  EXPECT_EQ(h.journal.entries, (std::vector<std::string>{"sound.volume 1 0", "system.keepAwake"}));
  EXPECT_TRUE(root->exitDialog()->visible());
}

}  // namespace
