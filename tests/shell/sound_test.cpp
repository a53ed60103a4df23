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
  EXPECT_TRUE(h.journal.only("sound.play").empty());
  EXPECT_EQ(toggle->currentFrame(), 2);
}

TEST_F(SoundToggle, MuteHidesToggleAndBannerResumeShowsThemAndReloadsEachTime) {
  root->MuteSound("MuteSound");
  EXPECT_FALSE(toggle->visible());
  root->ResumeSound("ResumeSound");
  root->ResumeSound("ResumeSound");
  EXPECT_TRUE(toggle->visible());
  EXPECT_EQ(h.journal.only("ads."),
            (std::vector<std::string>{"ads.hideBanner", "ads.loadBanner", "ads.displayBanner",
                                      "ads.loadBanner", "ads.displayBanner"}));
  EXPECT_TRUE(h.journal.only("sound.").empty());  // the music is never touched
}

}  // namespace
