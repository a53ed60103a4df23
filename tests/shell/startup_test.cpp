/*
 * These tests follow start-up tick by tick, from the intro to the title screen, and check what the
 * journal records at each stage. Tests of the intro itself advance the clock by counts relative to
 * kTicksToTitle instead of calling startUp(), because they must stop before the title appears.
 */
#include "game_settings.hpp"
#include "shell/game_fixture.hpp"

namespace {

using testing_support::GameTest;

TEST_F(GameTest, ArtLoadsWithoutFaults) {
  // ADD_FAILURE doesn't end the test, so one run reports every load error.
  for (const auto& e : h.loadErrors()) ADD_FAILURE() << e;
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(shell::Main::getInstance(), root);
}

TEST_F(GameTest, NothingOfTheGameRunsBeforeTheIntroEnds) {
  h.tick(kTicksToTitle - 3);
  EXPECT_EQ(root->currentFrame(), 1);
  EXPECT_EQ(screen(), nullptr);
  EXPECT_EQ(root->exitDialog(), nullptr);
  EXPECT_TRUE(h.journal.only("sound.").empty());
  EXPECT_TRUE(h.journal.only("ads.").empty());
  EXPECT_FALSE(h.key(rt::Key::Back));  // the platform's default applies: back quits
  EXPECT_TRUE(h.journal.only("log Back").empty());
}

TEST_F(GameTest, StartUpRunsInOrderAndOnce) {
  h.tick(kTicksToTitle - 1);  // the intro reached its frame 301; the root is on frame 2
  EXPECT_EQ(root->currentFrame(), 2);
  EXPECT_EQ(screen(), nullptr);
  EXPECT_EQ(h.journal.only("ads."),
            (std::vector<std::string>{"ads.initialise " + std::string(settings::adAppKey),
                                      "ads.loadBanner", "ads.displayBanner"}));
  // Clearing here separates the banner's calls on frame 2 from those of frame 3, which are
  // compared as a complete list.
  h.journal.clear();
  h.tick();  // frame 3: the banner was asked for one frame before the title screen
  EXPECT_EQ(screenClass(), "SplashScreen");
  EXPECT_EQ(h.journal.entries,
            (std::vector<std::string>{"log f2", "sound.play BgMusic 0 9999 #1",
                                      "fetch " + std::string(settings::exitPromoContentUrl)}));
  ASSERT_NE(root->exitDialog(), nullptr);
  EXPECT_FALSE(root->exitDialog()->visible());
  EXPECT_EQ(root->childAt(root->numChildren() - 1), root->exitDialog());  // topmost
  h.journal.clear();
  // Staying on frame 3 with an empty journal shows that the start-up steps don't repeat.
  h.tick(600);
  EXPECT_EQ(root->currentFrame(), 3);
  EXPECT_TRUE(h.journal.entries.empty()) << h.journal.entries.front();
}

TEST_F(GameTest, ActivationSetsVolumeAndIdleModeWhateverTheScreen) {
  ASSERT_NO_FATAL_FAILURE(startUp());
  h.journal.clear();
  h.rt().deactivate();
  h.rt().activate();
  // Comparing the whole journal fixes the order and also excludes music and banner calls.
  EXPECT_EQ(h.journal.entries, (std::vector<std::string>{"system.normalIdle", "sound.volume 0 0",
                                                         "sound.volume 1 0", "system.keepAwake"}));
}

}  // namespace
