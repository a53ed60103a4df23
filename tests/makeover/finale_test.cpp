/*
 * Tests the finale, frame 21 of the level, by tapping its controls and answering its photo
 * requests by hand, then reading sounds, camera calls and log lines back from the harness journal.
 */
#include <gtest/gtest.h>

#include "makeover/level_fixture.hpp"

namespace {

class Finale : public testing_support::LevelTest {
 protected:
  void enterFinale() {
    enterLevel();
    // Cleared after start-up but before the jump, so the journal keeps what entering the finale
    // itself causes, such as the fanfare.
    h.journal.clear();
    level()->gotoAndStop(21);
  }
};

TEST_F(Finale, TheCrownComesToAFanfareOnce) {
  enterFinale();
  EXPECT_EQ(h.journal.only("sound.play fanfare").size(), 1u);
  tap("Next_btn");  // still no action: the finale's Next
  EXPECT_EQ(stage(), 21);
  EXPECT_EQ(h.journal.only("sound.play fanfare").size(), 1u);
}

TEST_F(Finale, ThePhotoLeavesOutTheControlsAndSaysWhereItWent) {
  enterFinale();
  tap("foto_btn");
  EXPECT_EQ(h.journal.only("camera."),
            std::vector<std::string>{"camera.photo Level_1 without Morebtn Next_btn Restart_btn "
                                     "foto_btn rate_us_btn yourLogoSmll"});
  EXPECT_EQ(stage(), 21);
  ASSERT_TRUE(h.camera.answer({true, "/home/p/Pictures/starlight-salon-1.png", ""}));
  EXPECT_EQ(logLines("photo: "),
            std::vector<std::string>{"log photo: saved /home/p/Pictures/starlight-salon-1.png"});
  rt::DisplayObject* note = el("photo_note");
  ASSERT_NE(note, nullptr);
  // The note is fully opaque by 400 ms and hidden by 5400.
  h.advanceMs(400);
  EXPECT_EQ(note->alpha(), 1);
  h.advanceMs(5000);
  EXPECT_FALSE(note->visible());
  // A second photo, which fails: one note, saying so; the first note is gone.
  tap("foto_btn");
  ASSERT_TRUE(h.camera.answer({false, "", "disc full"}));
  EXPECT_EQ(logLines("photo: not saved: disc full").size(), 1u);
  // Counted child by child, because a lookup by name could not tell one note from two.
  size_t notes = 0;
  for (size_t i = 0; i < level()->numChildren(); ++i)
    if (level()->childAt(i)->name() == "photo_note") ++notes;
  EXPECT_EQ(notes, 1u);
}

TEST_F(Finale, APhotoThatArrivesAfterRestartTouchesNothing) {
  enterFinale();
  tap("foto_btn");
  tap("Restart_btn");
  h.tick();
  // The answer comes a tick after the restart, when the level that asked for the photo has given
  // way to the splash screen.
  ASSERT_TRUE(h.camera.answer({true, "/tmp/late.png", ""}));
  EXPECT_TRUE(logLines("photo: ").empty());
  EXPECT_EQ(std::string(root->screen()->className()), "SplashScreen");
}

}  // namespace
