#include "game_settings.hpp"
#include "shell/game_fixture.hpp"

namespace {

using testing_support::GameTest;

TEST_F(GameTest, EverySequenceOfScreenChangesLeavesExactlyOneScreen) {
  ASSERT_NO_FATAL_FAILURE(startUp());
  rt::DisplayObject* holder = root->childByName("container");
  ASSERT_NE(holder, nullptr);
  struct Step {
    const char* control;
    const char* then;
  };
  const Step steps[] = {{"playBtn", "Level_1"},          {"Restart_btn", "SplashScreen"},
                        {"Level_btn", "LevelSelection"}, {"back_btn", "SplashScreen"},
                        {"Level_btn", "LevelSelection"}, {"level1_btn", "Level_1"},
                        {"Restart_btn", "SplashScreen"}, {"playBtn", "Level_1"}};
  for (const Step& s : steps) {
    rt::DisplayObject* before = screen();
    h.clickOn(onScreen(s.control));
    h.tick();
    EXPECT_EQ(screenClass(), s.then) << "after " << s.control;
    EXPECT_EQ(holder->numChildren(), 1u);
    EXPECT_NE(screen(), before);  // a fresh instance every time
  }
}

// Each front screen names the screens it leads to, so that their art can be made while it
// waits; what a screen named goes with it.
TEST_F(GameTest, FrontScreensNameTheScreensTheyLeadTo) {
  ASSERT_NO_FATAL_FAILURE(startUp());
  auto named = [&] {
    std::vector<std::string> out;
    for (const auto& a : h.rt().anticipated()) out.push_back(a.symbol->className);
    return out;
  };
  // The exit dialog may open at any moment: it stays named on every screen, the oldest.
  EXPECT_EQ(named(), (std::vector<std::string>{"Exit_page", "LevelSelection", "Level_1"}))
      << "on the title; Play's screen the newest, the most wanted";
  h.clickOn(onScreen("Level_btn"));
  h.tick();
  EXPECT_EQ(named(), (std::vector<std::string>{"Exit_page", "Level_1"}))
      << "on the level selection";
}

TEST_F(GameTest, TitleControlsOpenTheirPagesAndLeaveTheScreenAsItIs) {
  ASSERT_NO_FATAL_FAILURE(startUp());
  struct Case {
    const char* control;
    std::string_view url;
  };
  const Case cases[] = {{"Morebtn", settings::publisherPageUrl},
                        {"yourLogoSmll", settings::publisherPageUrl},
                        {"privacy_policy", settings::privacyPolicyUrl}};
  rt::DisplayObject* title = screen();
  for (const Case& c : cases) {
    h.journal.clear();
    h.clickOn(onScreen(c.control));
    EXPECT_EQ(h.journal.only("link "), std::vector<std::string>{"link " + std::string(c.url)})
        << c.control;
    EXPECT_EQ(screen(), title);
  }
}

TEST_F(GameTest, LevelSelectionChangesNeitherMusicNorBanner) {
  ASSERT_NO_FATAL_FAILURE(startUp());
  h.journal.clear();
  h.clickOn(onScreen("Level_btn"));
  EXPECT_EQ(screenClass(), "LevelSelection");
  EXPECT_TRUE(testing_support::musicCalls(h.journal).empty());
  EXPECT_TRUE(h.journal.only("ads.").empty());
  h.clickOn(onScreen("Morebtn"));
  h.clickOn(onScreen("yourLogoSmll"));
  EXPECT_EQ(h.journal.only("link ").size(), 2u);
}

TEST_F(GameTest, HoverFramesFollowThePointerOnlyWhereTheTitleHasThem) {
  ASSERT_NO_FATAL_FAILURE(startUp());
  struct Case {
    const char* control;
    bool hovers;
  };
  for (const Case& c : {Case{"playBtn", true}, Case{"Morebtn", true}, Case{"yourLogoSmll", true},
                        Case{"Level_btn", false}, Case{"privacy_policy", false}}) {
    auto* clip = dynamic_cast<rt::Clip*>(&onScreen(c.control));
    ASSERT_NE(clip, nullptr) << c.control;
    h.moveOnto(*clip);
    h.tick(3);  // the art keeps it where the code puts it
    EXPECT_EQ(clip->currentFrame(), c.hovers ? 2 : 1) << c.control;
    EXPECT_EQ(h.rt().pointer().handCursor(), c.hovers) << c.control;
    h.move(2, 2);
    EXPECT_EQ(clip->currentFrame(), 1) << c.control;
    EXPECT_FALSE(clip->buttonMode()) << c.control;
  }
}

TEST_F(GameTest, AControlLeftHighlightedIsNormalOnTheNextVisit) {
  ASSERT_NO_FATAL_FAILURE(startUp());
  h.moveOnto(onScreen("playBtn"));
  h.clickOn(onScreen("playBtn"));
  h.clickOn(onScreen("Restart_btn"));
  auto* play = dynamic_cast<rt::Clip*>(&onScreen("playBtn"));
  EXPECT_EQ(play->currentFrame(), 1);
}

// Many plays through every screen, the dialog and the toggle: nothing piles up.
TEST_F(GameTest, ManyRoundsLeaveNothingBehind) {
  ASSERT_NO_FATAL_FAILURE(startUp());
  auto round = [&] {
    for (const char* control : {"playBtn", "Restart_btn", "Level_btn", "level1_btn", "Restart_btn",
                                "Level_btn", "back_btn"}) {
      h.clickOn(onScreen(control));
      h.tick(2);
    }
    h.key(rt::Key::Back);
    h.clickOn(inDialog("No_btn"));
    h.clickOn(*root->soundToggle());
    h.clickOn(*root->soundToggle());
    h.advanceMs(1000);
  };
  round();
  const size_t objects = h.rt().liveObjects(), timers = h.rt().timers().size(),
               playing = h.rt().playingClips();
  for (int i = 0; i < 50; ++i) round();
  EXPECT_EQ(h.rt().liveObjects(), objects);
  EXPECT_EQ(h.rt().timers().size(), timers);
  EXPECT_LE(h.rt().playingClips(), playing);
  EXPECT_EQ(h.rt().tweens().size(), 0u);
  EXPECT_EQ(ads.subscriberCount(services::AdEvent::InterstitialClosed), 0u);
  EXPECT_EQ(screenClass(), "SplashScreen");
}

// Every control answers a press visibly: it dims while held, and comes back when the press
// ends, on it or after the pointer has slid off it.
TEST_F(GameTest, EveryControlAnswersAPressAndComesBackAfter) {
  ASSERT_NO_FATAL_FAILURE(startUp());
  struct Case {
    const char* screen;
    const char* control;
  };
  const Case cases[] = {{"SplashScreen", "Level_btn"},     {"SplashScreen", "privacy_policy"},
                        {"SplashScreen", "playBtn"},       {"SplashScreen", "songs_btn"},
                        {"LevelSelection", "locked1"},     {"LevelSelection", "locked2"},
                        {"LevelSelection", "level1_btn"},  {"LevelSelection", "back_btn"},
                        {"LevelSelection", "yourLogoSmll"}};
  for (const Case& c : cases) {
    if (screenClass() != c.screen) h.clickOn(onScreen("Level_btn"));
    ASSERT_EQ(screenClass(), c.screen);
    bool onRoot = std::string_view(c.control) == "songs_btn";
    rt::DisplayObject& control = onRoot ? *root->soundToggle() : onScreen(c.control);
    rt::Rect b = control.stageBounds();
    h.move(b.x + b.w / 2, b.y + b.h / 2);
    h.down(b.x + b.w / 2, b.y + b.h / 2);
    EXPECT_NEAR(control.alpha(), shell::kPressedAlpha, 1e-9) << c.control << " held";
    h.move(799, 300);  // nothing of these screens is there
    h.up(799, 300);
    EXPECT_EQ(control.alpha(), 1) << c.control << " slid off";
  }
  h.clickOn(onScreen("back_btn"));
  rt::DisplayObject& privacy = onScreen("privacy_policy");
  h.journal.clear();
  h.clickOn(privacy);
  EXPECT_EQ(privacy.alpha(), 1) << "released on it";
  EXPECT_EQ(h.journal.only("link ").size(), 1u);
}

// The second tap of a double tap on the level selection's back arrow does not reach the
// privacy link that the title screen has at the same place.
TEST_F(GameTest, ANewScreenDoesNotTakeTheSecondTapOfADoubleTap) {
  ASSERT_NO_FATAL_FAILURE(startUp());
  h.clickOn(onScreen("Level_btn"));
  onScreen("back_btn");         // settled
  const double x = 48, y = 26;  // on the back arrow; on the title, on the privacy link
  h.journal.clear();
  h.click(x, y);
  ASSERT_EQ(screenClass(), "SplashScreen");
  h.advanceMs(150);
  h.click(x, y);
  EXPECT_TRUE(h.journal.only("link ").empty());
  h.advanceMs(shell::kSettleMs);
  h.click(x, y);
  EXPECT_EQ(h.journal.only("link "),
            std::vector<std::string>{"link " + std::string(settings::privacyPolicyUrl)})
      << "a tap once the screen has settled counts";
}

}  // namespace
