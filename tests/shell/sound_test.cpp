/*
 * These tests drive the sound toggle through simulated input and compare the calls recorded in the
 * journal with the expected ones. The SoundToggle fixture brings the game to its title screen,
 * keeps the toggle, and empties the journal so that start-up's entries don't count. Channel
 * numbers run on from start-up, where the music took #1. The last test needs no running game: it
 * compares the effects folder with the effects table.
 */
#include "shell/game_fixture.hpp"

namespace {

using testing_support::GameTest;

class SoundToggle : public GameTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(startUp());
    toggle = root->soundToggle();
    ASSERT_NE(toggle, nullptr);
    h.journal.clear();
  }
  void clickToggle() { h.clickOn(*toggle); }
  rt::Clip* toggle = nullptr;
};

TEST_F(SoundToggle, OffStopsTheChannelAndOnRestartsFromTheBeginning) {
  EXPECT_EQ(toggle->currentFrame(), 1);
  EXPECT_TRUE(toggle->buttonMode());
  // Each time the music comes back on, the toggle's tap follows it on a channel of its own.
  const std::pair<int, const char*> expected[] = {{2, "sound.stop #1"},
                                                  {1, "sound.play BgMusic 0 9999 #2"},
                                                  {2, "sound.stop #2"},
                                                  {1, "sound.play BgMusic 0 9999 #4"}};
  // Numbers go to effects too: the music restarts on #2, the toggle's tap takes #3, so the next
  // restart is on #4.
  for (const auto& [frame, call] : expected) {
    h.journal.clear();
    clickToggle();
    h.tick(2);
    EXPECT_EQ(toggle->currentFrame(), frame);
    EXPECT_EQ(testing_support::musicCalls(h.journal), std::vector<std::string>{call});
  }
}

TEST_F(SoundToggle, MusicSwitchedOffStaysOffThroughEverythingElse) {
  clickToggle();
  h.journal.clear();
  h.rt().deactivate();
  h.rt().activate();
  h.key(rt::Key::Back);
  h.clickOn(inDialog("No_btn"));
  root->MuteSound("MuteSound");
  root->ResumeSound("ResumeSound");
  // The journal was cleared after the switch-off, so this also rules out a tap for the dialog's
  // button.
  EXPECT_TRUE(h.journal.only("sound.play").empty());
  EXPECT_EQ(toggle->currentFrame(), 2);
}

TEST_F(SoundToggle, MuteHidesToggleAndBannerResumeShowsThemAndReloadsEachTime) {
  root->MuteSound("MuteSound");
  EXPECT_FALSE(toggle->visible());
  root->ResumeSound("ResumeSound");
  // A second resume without a mute between them must load and display the banner again, hence two
  // pairs after one hide.
  root->ResumeSound("ResumeSound");
  EXPECT_TRUE(toggle->visible());
  EXPECT_EQ(h.journal.only("ads."),
            (std::vector<std::string>{"ads.hideBanner", "ads.loadBanner", "ads.displayBanner",
                                      "ads.loadBanner", "ads.displayBanner"}));
  EXPECT_TRUE(h.journal.only("sound.").empty());  // the music is never touched
}

TEST_F(SoundToggle, ControlsTapOnlyWhileTheMusicIsOnAndTheVolumeGovernsThem) {
  h.clickOn(onScreen("yourLogoSmll"));
  EXPECT_EQ(h.journal.only("sound.play tap"), std::vector<std::string>{"sound.play tap 0 1 #2"});
  clickToggle();  // off: no tap for it either
  h.advanceMs(100);
  h.journal.clear();
  h.clickOn(onScreen("yourLogoSmll"));
  h.clickOn(onScreen("Morebtn"));
  EXPECT_TRUE(h.journal.only("sound.play").empty());
  clickToggle();  // on again: the music, then its tap
  // rfind from position 0 gives 0 only when the entry starts with this text; back() makes it the
  // latest play.
  EXPECT_EQ(h.journal.only("sound.play").back().rfind("sound.play tap", 0), 0u);
  h.rt().deactivate();  // in the background: the app's volume, effects included, is 0
  EXPECT_EQ(h.sound.volume(), 0);
}

TEST(SoundEffects, EveryEffectTheGamePlaysIsInTheEffectsTable) {
  auto loaded = rt::Library::loadFolder(testing_support::Harness::assetDir() / "sfx");
  EXPECT_TRUE(loaded.errors.empty()) << loaded.errors.front();
  for (const auto& row : shell::Effects::table())
    EXPECT_EQ(loaded.library.effects().count(row.name), 1u) << row.name;
  // With each table name found above, equal sizes also rule out a loaded effect that the table
  // lacks, provided the table repeats no name.
  EXPECT_EQ(loaded.library.effects().size(), shell::Effects::table().size());
}

}  // namespace
