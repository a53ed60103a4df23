/*
 * This test plays the level on the real art from the title screen to the last stage, then restarts
 * it. The helpers find elements by name on the current stage, pick a point where the element
 * itself is hit, and send presses and moves through the harness, so covered or missing art fails
 * the test. The play runs in stage order for model 1 and then model 2, because each step needs the
 * stage the previous one led to. Holder frames noted on the way in are compared with those shown
 * on stage 21, and the journal is counted at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game_settings.hpp"
#include "makeover/ad_break.hpp"
#include "makeover/stage_table.hpp"
#include "shell/config.hpp"
#include "shell/game_fixture.hpp"
#include "stages/facecare/face_care_stage.hpp"

namespace {

using testing_support::Answer;
using testing_support::When;

// The whole makeover on the shipped art, played as a finger would: every touch lands where
// the element is drawn, so the art and the code are checked together.
class ShippedLevel : public testing_support::GameTest {
 protected:
  // Null when the current screen is not a clip; stage() then answers 0, a number no stage has,
  // since they start at 1.
  rt::Clip* level() { return dynamic_cast<rt::Clip*>(screen()); }
  int stage() { return level() ? level()->currentFrame() : 0; }
  rt::DisplayObject* el(const std::string& name) {
    // A missing name is reported together with the stage. The check is an EXPECT because a fatal
    // assertion may not stand in a function that returns a value.
    rt::DisplayObject* o = level() ? level()->childByName(name) : nullptr;
    EXPECT_NE(o, nullptr) << name << " on stage " << stage();
    return o;
  }
  int frameOf(const std::string& name) {
    auto* c = dynamic_cast<rt::Clip*>(el(name));
    return c ? c->currentFrame() : -1;
  }
  // The pointer reports the innermost target, so the parents are climbed: touching a part inside a
  // button counts as touching the button.
  bool hits(const std::string& name, rt::Point p) {
    rt::DisplayObject* t = h.rt().pointer().targetAt(p);
    while (t && t != el(name)) t = t->parent();
    return t != nullptr;
  }
  // Where a finger would touch the element: the point of its drawn area nearest the centre
  // of its box that nothing covers.
  rt::Point centre(const std::string& name) {
    rt::Rect b = el(name)->stageBounds();
    rt::Point best{b.x + b.w / 2, b.y + b.h / 2};
    double bestD = 1e18;
    // The box is sampled at the middles of a 17 by 17 grid. For i = 8 the factor is 8.5 / 17 =
    // 0.5, so the exact centre is among the samples and wins with distance 0 when it is free. If
    // no sample hits, the centre is returned and expectOnTop reports what covers it.
    for (int i = 0; i <= 16; ++i)
      for (int j = 0; j <= 16; ++j) {
        rt::Point p{b.x + b.w * (i + 0.5) / 17, b.y + b.h * (j + 0.5) / 17};
        double d = std::hypot(p.x - (b.x + b.w / 2), p.y - (b.y + b.h / 2));
        if (d < bestD && hits(name, p)) best = p, bestD = d;
      }
    return best;
  }
  // The element under the finger must be the one meant (or a part of it).
  void expectOnTop(const std::string& name, rt::Point p) {
    rt::DisplayObject* top = h.rt().pointer().targetAt(p);
    // On a miss, the level's children whose boxes hold the point are printed, last child first, to
    // show what is in the way.
    if (!hits(name, p))
      for (size_t i = level()->numChildren(); i-- > 0;) {
        rt::DisplayObject* c = level()->childAt(i);
        if (c->stageBounds().contains(p))
          std::cerr << "  under the finger: " << c->name() << " " << c->className() << " "
                    << c->visible() << " at " << p.x << "," << p.y << "\n";
      }
    EXPECT_TRUE(hits(name, p)) << name << " is covered on stage " << stage() << " by "
                               << (top ? top->name() + " (" + std::string(top->className()) + ")"
                                       : std::string("nothing"));
  }
  // Presses on the element and carries it onto the model the stage is for, as a finger would.
  void dragOntoModel(const std::string& name, int model) {
    rt::Point p = centre(name);
    expectOnTop(name, p);
    // The drop point is the middle of whatever stands on the layer "model 1" or "model 2", so it
    // follows the art if the model is moved there.
    rt::DisplayObject* body = level()->placedOn("model " + std::to_string(model));
    ASSERT_NE(body, nullptr) << "no layer model " << model << " on stage " << stage();
    rt::Rect b = body->stageBounds();
    rt::Point q{b.x + b.w / 2, b.y + b.h / 2};
    h.down(p.x, p.y);
    // The way is covered in fifths, so the pointer sees a slide under way before the release, not
    // one jump.
    for (double t : {0.2, 0.4, 0.6, 0.8, 1.0}) h.move(p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t);
    h.up(q.x, q.y);
    h.rt().pointer().leave();
  }
  void tap(const std::string& name) {
    rt::Point p = centre(name);
    expectOnTop(name, p);
    h.down(p.x, p.y);
    h.up(p.x, p.y);
    h.rt().pointer().leave();
  }
  // Passes over the 13 spots named prefix1 to prefix13 without pressing, with a tick after each
  // move and ten more at the end, before the caller looks at the result.
  void slideOver(const std::string& prefix) {
    for (int i = 1; i <= 13; ++i) {
      rt::Point p = centre(prefix + std::to_string(i));
      h.move(p.x, p.y);
      h.tick();
    }
    h.tick(10);
  }
  void wait(int ticks) { h.tick(ticks); }
  void next() {
    tap("next1");
    h.tick(2);
  }
};

TEST_F(ShippedLevel, PlaysFromTheTitleToTheCrown) {
  startUp();
  // A shown advertisement stays open until ads.flush(), so the play has to flush once in each
  // break or it would not go on.
  ads.answerShowsWith(Answer::ShownThenClosed, When::OnFlush);
  root->loadScreen(shell::Config::LEVEL_1);
  std::map<std::string, int> picked;  // holder -> frame
  for (int model : {1, 2}) {
    ASSERT_EQ(stage(), model == 1 ? 1 : 11);
    tap("crema1_btn");
    EXPECT_EQ(frameOf("hint_mc"), 3);
    slideOver("crema_pct");
    EXPECT_EQ(frameOf("hint_mc"), 4);
    tap("dush_btn");
    EXPECT_EQ(frameOf("hint_mc"), 3);
    slideOver("crema_pct");
    tap("prosop_btn");
    wait(95);
    tap("crema_cearcane");
    wait(115);
    tap("castraveti_btn");
    wait(200);
    tap("crema2_btn");
    slideOver("crema2_pct");
    tap("dush_btn");
    slideOver("crema2_pct");
    tap("prosop_btn");
    wait(95);
    tap("aburi_btn");
    wait(80);
    EXPECT_EQ(frameOf("hint_mc"), 1);
    h.advanceMs(stages::facecare::kEndDelayMs + 20);
    // Only stage 1 ends in a break here; stage 11 leads straight on to stage 12. The clock must
    // pass the cover time before the flush, as the advertisement is asked for only then.
    if (model == 1) {
      h.advanceMs(makeover::AdBreak::kCoverMs + 50);
      ads.flush();
    }
    h.tick(2);
    ASSERT_EQ(stage(), model == 1 ? 2 : 12);
    const char* cosmetics[][3] = {{"fard", "fard_btn", "fard_holder"},
                                  {"machiaj", "machiaj_btn", "machiaj_holder"},
                                  {"ruj", "ruj_btn", "ruj_holder"},
                                  {"par", "", "par_holder"}};
    for (auto& [word, menu, holder] : cosmetics) {
      // Copies, because the second model's names differ: "fard_holder" becomes "fard_holder2",
      // while "par" becomes "pardoi" with "pardoi_holder". The other words stay as they are, so
      // her first pick is "fard4".
      std::string w = word, hold = holder;
      if (model == 2) {
        if (w == "par")
          w = hold = "pardoi", hold += "_holder";
        else
          hold += "2";
      }
      if (*menu) {
        tap(menu);
        wait(22);
      }
      // The models get different picks, so a look that landed on the wrong model's holder would
      // show. Pick k stands on frame k + 1 of its holder: 2 gives frame 3, 4 gives frame 5.
      int k = model == 1 ? 2 : 4;
      // The first model's looks are tapped, the second's carried onto her.
      if (model == 1)
        tap(w + std::to_string(k));
      else
        dragOntoModel(w + std::to_string(k), model);
      EXPECT_EQ(frameOf(hold), k + 1) << hold;
      picked[hold] = k + 1;
      next();
    }
    for (std::string w : {"rochie", "pantofi", "genti", "corsaj", "lanturi"}) {
      if (model == 2) w += "doi";
      int k = model == 1 ? 3 : 7;
      if (model == 1)
        tap(w + std::to_string(k));
      else
        dragOntoModel(w + std::to_string(k), model);
      h.advanceMs(600);
      picked[w + "_holder"] = k + 1;
      next();
    }
    // Next on the fifth of these stages, 10 or 20, starts a break that leads to stage 11 or 21.
    h.advanceMs(makeover::AdBreak::kCoverMs + 50);
    ads.flush();
    h.tick(2);
  }
  ASSERT_EQ(stage(), 21);
  // Nine picks for each model, 18 holders in all, must still show on the last stage what was
  // chosen stages earlier.
  for (const auto& [holder, frame] : picked) EXPECT_EQ(frameOf(holder), frame) << holder;
  int crown = frameOf("coroana_holder");
  EXPECT_TRUE(crown == 1 || crown == 2);
  EXPECT_EQ(h.journal.only("log Level 1 tracing...").size(), 20u);
  EXPECT_EQ(h.journal.only("log Level 7 tracing...").size(), 1u);
  // One for each break on the way: after stages 1, 10 and 20.
  EXPECT_EQ(h.journal.only("ads.showInterstitial").size(), 3u);
  EXPECT_EQ(h.journal.only("fetch " + std::string(settings::finalePromoContentUrl)).size(), 1u);
  EXPECT_EQ(h.journal.only("log art:"), std::vector<std::string>{});
  EXPECT_EQ(h.journal.only("log listener"), std::vector<std::string>{});
  tap("Restart_btn");
  EXPECT_EQ(screenClass(), "SplashScreen");
  EXPECT_EQ(h.journal.only("log restart").size(), 1u);
}

}  // namespace
