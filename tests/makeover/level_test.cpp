#include "makeover/level.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "game_settings.hpp"
#include "makeover/ad_break.hpp"
#include "makeover/level_fixture.hpp"
#include "shell/controls.hpp"

namespace {

using services::AdEvent;
using testing_support::Answer;
using testing_support::When;

class Level : public testing_support::LevelTest {
 protected:
  makeover::Level_1* lvl() { return dynamic_cast<makeover::Level_1*>(level()); }
  // Ends the current stage as its own code would at its last step.
  void finishStage() { lvl()->visit(stage())->finish(); }
  // Sets up stage N directly, as the level's timeline does.
  void jumpTo(int n) { level()->gotoAndStop(n); }
  size_t count(const std::string& entry) const {
    return static_cast<size_t>(
        std::count(h.journal.entries.begin(), h.journal.entries.end(), entry));
  }
  bool shown(const std::string& name) { return el(name) && el(name)->visible(); }
  // The exit dialog's No (with Back) or the search key.
  void closeDialog(rt::Key with) {
    if (with == rt::Key::Search)
      h.key(rt::Key::Search);
    else
      h.clickOn(*root->exitDialog()->childByName("No_btn"));
  }
  // Through the first break (its advertisement failing), as every play passes it.
  void pastFirstBreak() {
    ads.answerShowsWith(Answer::ShowFailed, When::InsideTheCall);
    finishStage();
    h.advanceMs(makeover::AdBreak::kCoverMs + 50);
    ads.answerShowsWith(Answer::Nothing, When::OnFlush);
    ASSERT_EQ(stage(), 2);
  }
};

TEST_F(Level, EnteringAsksForAnInterstitialThenSetsUpStageOne) {
  enterLevel();
  const auto& e = h.journal.entries;
  auto load = std::find(e.begin(), e.end(), "ads.loadInterstitial");
  auto traced = std::find(e.begin(), e.end(), "log Level 1 tracing...");
  ASSERT_NE(load, e.end());
  EXPECT_LT(load, traced);
  EXPECT_EQ(stage(), 1);
  EXPECT_EQ(frameOf("hint_mc"), 2);
  EXPECT_FALSE(level()->isPlaying());
}

TEST_F(Level, EveryStageLogsItsTraceLineOnce) {
  enterLevel();
  for (int n = 2; n <= 21; ++n) jumpTo(n);
  EXPECT_EQ(logLines("Level 1 tracing...").size(), 20u);
  EXPECT_EQ(logLines("Level 7 tracing...").size(), 1u);
}

TEST_F(Level, PlayingOnAdvancesExactlyOneStage) {
  enterLevel();
  for (int n : {2, 5, 9, 11, 15, 19}) {
    jumpTo(n);
    finishStage();
    finishStage();  // a second call is ignored
    h.tick(6);
    EXPECT_EQ(stage(), n + 1);
  }
}

// A level sent from one wardrobe stage to another from outside ends the stage it was on: the
// Next it had shown does not carry that stage's end (which would act on the items the timeline
// has removed) into the stage it was sent to, whose own Next ends it; nor can a stage left
// play the level on any more.
TEST_F(Level, AStageLeftByAJumpLeavesNoHandlerBehind) {
  enterLevel();
  for (auto [left, to] : {std::pair{6, 8}, std::pair{9, 7}}) {
    SCOPED_TRACE("from stage " + std::to_string(left) + " to " + std::to_string(to));
    auto item = [&](int n) { return std::string(makeover::wordOf(lvl()->visit(n)->row())) + "1"; };
    jumpTo(left);
    tap(item(left));
    ASSERT_TRUE(shown("next1"));
    jumpTo(to);
    tap(item(to));
    tap("next1");
    EXPECT_TRUE(lvl()->visit(to)->finished());
    EXPECT_FALSE(shown(item(to)));
    h.tick(6);
    EXPECT_EQ(stage(), to + 1);
  }
  EXPECT_TRUE(logLines("listener").empty());
  jumpTo(12);
  jumpTo(14);
  lvl()->visit(12)->finish();
  h.tick(6);
  EXPECT_EQ(stage(), 14) << "the stage left still played the level on";
}

// A level sent on from outside while its break covers the stage: the break cut short takes
// its cover away and gives back the toggle and the banner it took, and the advertisement is
// never asked for; a stage with a break of its own arms that one afresh.
TEST_F(Level, ABreakCutShortByAJumpGivesBackWhatItTook) {
  for (int to : {3, 10}) {
    SCOPED_TRACE("to stage " + std::to_string(to));
    enterLevel();
    ads.answerShowsWith(Answer::Nothing, When::OnFlush);
    finishStage();
    ASSERT_TRUE(shown("ecran_negru"));
    ASSERT_FALSE(root->soundToggle()->visible());
    h.journal.clear();
    jumpTo(to);
    EXPECT_FALSE(shown("ecran_negru"));
    EXPECT_FALSE(shown("level_complete_mc"));
    EXPECT_TRUE(root->soundToggle()->visible());
    EXPECT_EQ(count("ads.displayBanner"), 1u);
    bool ownBreak = to == 10;
    EXPECT_EQ(lvl()->adBreak() ? lvl()->adBreak()->target() : 0, ownBreak ? 11 : 0);
    EXPECT_EQ(ads.subscriptions(), ownBreak ? 4u : 0u);
    h.advanceMs(makeover::AdBreak::kCoverMs + makeover::AdBreak::kSilenceMs);
    EXPECT_EQ(count("ads.showInterstitial"), 0u);
    EXPECT_EQ(stage(), to);
  }
}

// The three breaks, each ended each way, with the service answering inside the call (as no
// real one does) or later (as the house ads and real services do).
struct BreakCase {
  int from, target;
  Answer answer;  // Answer::Nothing: a service that never answers
  When when;
};

void PrintTo(const BreakCase& c, std::ostream* os) {
  *os << "break toward " << c.target;
}

class Breaks : public Level, public testing::WithParamInterface<BreakCase> {};

TEST_P(Breaks, EachEndsAtItsOwnTarget) {
  const BreakCase& c = GetParam();
  enterLevel();
  if (c.from != 1) {
    pastFirstBreak();
    jumpTo(c.from);
  }
  ads.answerShowsWith(c.answer, c.when);
  h.journal.clear();
  finishStage();
  EXPECT_TRUE(shown("ecran_negru"));
  EXPECT_TRUE(shown("level_complete_mc"));
  EXPECT_EQ(count("ads.hideBanner"), 1u);  // MuteSound
  h.advanceMs(makeover::AdBreak::kCoverMs - 100);
  EXPECT_EQ(count("ads.showInterstitial"), 0u);
  h.advanceMs(200);
  ASSERT_EQ(count("ads.showInterstitial"), 1u);
  ads.flush();
  if (c.answer == Answer::Nothing) h.advanceMs(makeover::AdBreak::kSilenceMs);
  h.tick();
  EXPECT_EQ(stage(), c.target);
  EXPECT_FALSE(shown("ecran_negru"));
  EXPECT_FALSE(shown("level_complete_mc"));
  EXPECT_EQ(count("ads.displayBanner"), 1u);  // ResumeSound, once
  bool closed = c.answer == Answer::ShownThenClosed;
  EXPECT_EQ(count("ads.loadInterstitial"), closed ? 1u : 0u);
  bool promo = closed && c.target == 21;
  EXPECT_EQ(h.journal.only("fetch").size(), promo ? 1u : 0u);
  EXPECT_EQ(ads.subscriptions(), 0u);
  // The break ended is let go of: the level holds no break, and none of its timers is left.
  EXPECT_EQ(lvl()->adBreak(), nullptr);
  EXPECT_EQ(h.rt().timers().size(), 0u);
  // Late and duplicate answers change nothing.
  ads.send(AdEvent::InterstitialClosed);
  ads.send(AdEvent::InterstitialShowFailed);
  h.tick(3);
  EXPECT_EQ(stage(), c.target);
  EXPECT_EQ(count("ads.displayBanner"), 1u);
}

std::vector<BreakCase> breakCases() {
  std::vector<BreakCase> out;
  for (auto [from, target] : {std::pair{1, 2}, {10, 11}, {20, 21}})
    for (Answer a : {Answer::ShownThenClosed, Answer::ShowFailed, Answer::Nothing})
      for (When w : {When::InsideTheCall, When::OnFlush}) out.push_back({from, target, a, w});
  return out;
}

INSTANTIATE_TEST_SUITE_P(All, Breaks, testing::ValuesIn(breakCases()), [](const auto& info) {
  const BreakCase& c = info.param;
  const char* a = c.answer == Answer::ShownThenClosed ? "Closed"
                  : c.answer == Answer::ShowFailed    ? "Failed"
                                                      : "Silent";
  return "To" + std::to_string(c.target) + a +
         (c.when == When::InsideTheCall ? "InsideTheCall" : "Later");
});

TEST_F(Level, ShownHidesOnlyTheBannerAndClickedChangesNothing) {
  enterLevel();
  finishStage();
  h.advanceMs(makeover::AdBreak::kCoverMs + 50);
  ads.send(AdEvent::InterstitialShown);
  EXPECT_TRUE(shown("ecran_negru"));
  EXPECT_FALSE(shown("level_complete_mc"));
  ads.send(AdEvent::InterstitialClicked);
  EXPECT_EQ(logLines("interstitialClicked").size(), 1u);
  // Once shown, the break waits for closed however long the advertisement stays up.
  h.advanceMs(makeover::AdBreak::kSilenceMs * 3);
  EXPECT_EQ(stage(), 1);
  EXPECT_TRUE(shown("ecran_negru"));
  ads.send(AdEvent::InterstitialClosed);
  EXPECT_EQ(stage(), 2);
}

TEST_F(Level, AnswersBeforeTheShowRequestChangeNothing) {
  enterLevel();
  finishStage();
  ads.send(AdEvent::InterstitialClosed);
  ads.send(AdEvent::InterstitialShowFailed);
  EXPECT_EQ(stage(), 1);
  EXPECT_TRUE(shown("ecran_negru"));
}

TEST_F(Level, AFailedFirstBreakStillAsksToShowAtTheNext) {
  enterLevel();
  pastFirstBreak();
  h.journal.clear();
  jumpTo(10);
  finishStage();
  h.advanceMs(makeover::AdBreak::kCoverMs + 50);
  EXPECT_EQ(count("ads.showInterstitial"), 1u);
  EXPECT_EQ(count("ads.loadInterstitial"), 0u);
}

// The exit dialog lies over everything: a break never asks for its advertisement while the
// dialog is open (the advertisement would come over it and take a tap meant for No as a
// click). The cover's count stands still and goes on when the dialog closes; the banner is
// put away under it meanwhile.
struct DialogOverCover {
  const char* name;
  int64_t openedAtMs;  // into the cover; -1: before the break starts
  rt::Key closedWith;  // Back: its No button
};

void PrintTo(const DialogOverCover& c, std::ostream* os) {
  *os << c.name;
}

class DialogOverACover : public Level, public testing::WithParamInterface<DialogOverCover> {};

TEST_P(DialogOverACover, HoldsTheCountUntilItCloses) {
  const DialogOverCover& c = GetParam();
  enterLevel();
  ads.answerShowsWith(Answer::ShownThenClosed, When::OnFlush);
  if (c.openedAtMs < 0) h.key(rt::Key::Back);
  finishStage();
  EXPECT_TRUE(shown("ecran_negru"));
  if (c.openedAtMs >= 0) {
    h.advanceMs(c.openedAtMs);
    h.key(rt::Key::Back);
  }
  ASSERT_TRUE(root->exitDialog()->isOpen());
  h.advanceMs(10 * makeover::AdBreak::kCoverMs);
  EXPECT_EQ(count("ads.showInterstitial"), 0u) << "never while the dialog is open";
  EXPECT_TRUE(shown("ecran_negru"));
  EXPECT_FALSE(shown("level_complete_mc")) << "its moving would keep the screen busy";
  h.journal.clear();
  closeDialog(c.closedWith);
  EXPECT_TRUE(shown("level_complete_mc"));
  // What the break put away stays away until the break ends.
  EXPECT_FALSE(root->soundToggle()->visible());
  EXPECT_EQ(count("ads.displayBanner"), 0u);
  int64_t left = makeover::AdBreak::kCoverMs - std::max<int64_t>(c.openedAtMs, 0);
  h.advanceMs(left - 30);
  EXPECT_EQ(count("ads.showInterstitial"), 0u) << "the count goes on where it stood";
  h.advanceMs(60);
  EXPECT_EQ(count("ads.showInterstitial"), 1u);
  ads.flush();
  h.tick();
  EXPECT_EQ(stage(), 2);
  EXPECT_TRUE(root->soundToggle()->visible());
  EXPECT_EQ(count("ads.displayBanner"), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, DialogOverACover,
    testing::Values(DialogOverCover{"BeforeTheCover", -1, rt::Key::Back},
                    DialogOverCover{"UnderTheCoverClosedByNo", 1000, rt::Key::Back},
                    DialogOverCover{"UnderTheCoverClosedBySearch", 1000, rt::Key::Search},
                    DialogOverCover{"AtTheCoversLastMoment", makeover::AdBreak::kCoverMs - 40,
                                    rt::Key::Back}),
    [](const auto& info) { return std::string(info.param.name); });

// Asked for before the dialog opened, the advertisement may still end the break beneath it
// (closed, failed, or the service silent): the sound toggle and the banner stay under the
// dialog and come back, once, when it closes, whichever way it closes.
struct EndUnderDialog {
  Answer answer;
  rt::Key closedWith;
};

std::string nameOf(const EndUnderDialog& c) {
  std::string a = c.answer == Answer::ShownThenClosed ? "Closed"
                  : c.answer == Answer::ShowFailed    ? "Failed"
                                                      : "Silent";
  return a + (c.closedWith == rt::Key::Search ? "ThenSearch" : "ThenNo");
}

void PrintTo(const EndUnderDialog& c, std::ostream* os) {
  *os << nameOf(c);
}

class BreakEndingUnderTheDialog : public Level,
                                  public testing::WithParamInterface<EndUnderDialog> {};

TEST_P(BreakEndingUnderTheDialog, GivesBackToggleAndBannerWhenItCloses) {
  const EndUnderDialog& c = GetParam();
  enterLevel();
  finishStage();
  h.advanceMs(makeover::AdBreak::kCoverMs + 50);
  ASSERT_EQ(count("ads.showInterstitial"), 1u);
  h.key(rt::Key::Back);
  h.journal.clear();
  if (c.answer == Answer::ShownThenClosed) ads.send(AdEvent::InterstitialShown);
  if (c.answer == Answer::Nothing) h.advanceMs(makeover::AdBreak::kSilenceMs);
  if (c.answer == Answer::ShownThenClosed) ads.send(AdEvent::InterstitialClosed);
  if (c.answer == Answer::ShowFailed) ads.send(AdEvent::InterstitialShowFailed);
  h.tick();
  EXPECT_EQ(stage(), 2) << "the level goes on beneath the dialog";
  EXPECT_FALSE(root->soundToggle()->visible());
  EXPECT_EQ(count("ads.displayBanner"), 0u) << "nothing of the break over the dialog";
  closeDialog(c.closedWith);
  EXPECT_TRUE(root->soundToggle()->visible());
  EXPECT_EQ(count("ads.loadBanner"), 1u);
  EXPECT_EQ(count("ads.displayBanner"), 1u);
}

std::vector<EndUnderDialog> endsUnderTheDialog() {
  std::vector<EndUnderDialog> out;
  for (Answer a : {Answer::ShownThenClosed, Answer::ShowFailed, Answer::Nothing})
    for (rt::Key k : {rt::Key::Back, rt::Key::Search}) out.push_back({a, k});
  return out;
}

INSTANTIATE_TEST_SUITE_P(Answers, BreakEndingUnderTheDialog,
                         testing::ValuesIn(endsUnderTheDialog()),
                         [](const auto& info) { return nameOf(info.param); });

// What a level leaves acting after Restart, whenever it comes. A break under way has hidden
// the sound toggle and the banner: the title gets them back, as the break's end would give
// them.
struct Leftovers {
  size_t objects, timers, tweens, subscriptions;
  bool operator==(const Leftovers&) const = default;
};

class Restart : public Level, public testing::WithParamInterface<std::string> {
 protected:
  Leftovers now() {
    return {h.rt().liveObjects(), h.rt().timers().size(), h.rt().tweens().size(),
            ads.subscriptions()};
  }
};

TEST_P(Restart, LeavesNothingOfTheLevelActing) {
  const std::string moment = GetParam();
  h.tick(302);
  h.tick(3);
  h.advanceMs(shell::kSettleMs + 50);  // the title has settled: its settling timer is done
  Leftovers title = now();
  enterLevel();
  if (moment.rfind("stage", 0) == 0) {
    jumpTo(std::stoi(moment.substr(5)));
  } else {
    if (moment.rfind("break2", 0) == 0) {
      pastFirstBreak();
      jumpTo(20);
    }
    finishStage();
    if (moment.find("Requested") != std::string::npos ||
        moment.find("Shown") != std::string::npos || moment.find("Closed") != std::string::npos)
      h.advanceMs(makeover::AdBreak::kCoverMs + 50);
    if (moment.find("Shown") != std::string::npos) ads.send(AdEvent::InterstitialShown);
    if (moment.find("Closed") != std::string::npos) ads.send(AdEvent::InterstitialClosed);
  }
  h.journal.clear();
  tap("Restart_btn");
  h.tick();
  EXPECT_EQ(std::string(root->screen()->className()), "SplashScreen");
  // Whatever was pending: answers, timers, clicks.
  ads.send(AdEvent::InterstitialClosed);
  ads.send(AdEvent::InterstitialShowFailed);
  h.advanceMs(20000);
  for (const auto& e : h.journal.entries) {
    EXPECT_EQ(e.find("Level"), std::string::npos) << e;
    EXPECT_NE(e, "ads.showInterstitial");
    EXPECT_NE(e, "ads.loadInterstitial");
    EXPECT_EQ(e.rfind("fetch", 0), std::string::npos) << e;
  }
  EXPECT_EQ(now(), title);
  bool breakUnderWay = moment.rfind("break", 0) == 0 && moment.find("Closed") == std::string::npos;
  EXPECT_TRUE(root->soundToggle()->visible());
  EXPECT_EQ(count("ads.loadBanner"), breakUnderWay ? 1u : 0u);
  EXPECT_EQ(count("ads.displayBanner"), breakUnderWay ? 1u : 0u);
}

std::vector<std::string> restartMoments() {
  std::vector<std::string> out;
  for (int n = 1; n <= 21; ++n) out.push_back("stage" + std::to_string(n));
  for (const char* m : {"break1Covered", "break1Requested", "break1Shown", "break1JustClosed",
                        "break2Covered", "break2Requested", "break2JustClosed"})
    out.push_back(m);
  return out;
}

INSTANTIATE_TEST_SUITE_P(AnyMoment, Restart, testing::ValuesIn(restartMoments()),
                         [](const auto& info) { return info.param; });

TEST_F(Level, SharedControlsWorkOnEveryStage) {
  enterLevel();
  for (int n = 1; n <= 21; ++n) {
    if (n > 1) jumpTo(n);
    h.journal.clear();
    for (const char* control : {"Morebtn", "yourLogoSmll"}) {
      moveTo(control);
      EXPECT_EQ(frameOf(control), 2) << control << " on stage " << n;
      EXPECT_TRUE(h.rt().pointer().handCursor());
      tap(control);
      EXPECT_EQ(frameOf(control), 1) << control << " on stage " << n;
    }
    tap("rate_us_btn");
    std::string publisher(settings::publisherPageUrl), store(settings::appStorePageUrl);
    EXPECT_EQ(h.journal.only("link"),
              (std::vector<std::string>{"link " + publisher, "link " + publisher, "link " + store}))
        << "stage " << n;
    EXPECT_EQ(stage(), n);
  }
}

TEST_F(Level, RestartOnTheFinaleRunsBothHandlersOnce) {
  enterLevel();
  jumpTo(21);
  tap("Next_btn");
  tap("Next_btn");
  EXPECT_EQ(stage(), 21);
  EXPECT_TRUE(logLines("restart").empty());
  tap("Restart_btn");
  EXPECT_EQ(std::string(root->screen()->className()), "SplashScreen");
  EXPECT_EQ(logLines("restart").size(), 1u);
}

// Each stage names its own looks and what may come after it (the newest, so the most
// wanted); what it named goes when the next stage or its break begins.
TEST_F(Level, ItNamesWhatItWillShowSoonSoThatItCanBeMadeAhead) {
  enterLevel();
  auto frames = [&](const std::string& cls) {
    std::vector<int> out;
    for (const auto& a : h.rt().anticipated())
      if (a.symbol->className == cls) out.push_back(a.frame);
    return out;
  };
  // Of one clip there (the fixture's covers and Next share their art).
  auto framesOf = [&](const rt::Clip* c) {
    std::vector<int> out;
    for (const auto& a : h.rt().anticipated())
      if (a.clip.get() == c) out.push_back(a.frame);
    return out;
  };
  std::string level(this->level()->className());
  const rt::Clip* cover = clip("ecran_negru");
  EXPECT_FALSE(framesOf(cover).empty()) << "stage 1 ends in a break: its cover";
  EXPECT_EQ(count("ads.interstitialComingSoon"), 1u) << "and the advertisement";
  EXPECT_TRUE(frames(level).empty());
  EXPECT_EQ(frames("SplashScreen"), std::vector<int>{1}) << "Restart's screen, on every stage";
  EXPECT_NE(h.rt().anticipated().back().symbol->className, "SplashScreen") << "wanted least";
  ads.answerShowsWith(Answer::Nothing, When::OnFlush);
  finishStage();
  EXPECT_TRUE(framesOf(cover).empty()) << "the break begun, what the stage named is done with";
  h.advanceMs(makeover::AdBreak::kCoverMs + 50);
  ads.send(services::AdEvent::InterstitialShown);
  h.tick();
  EXPECT_EQ(frames(level), std::vector<int>{2}) << "the stage after the break, once it is up";
  ads.send(services::AdEvent::InterstitialClosed);
  h.tick();
  ASSERT_EQ(stage(), 2);
  std::string holder(clip("fard_holder")->className());
  EXPECT_EQ(frames(holder), (std::vector<int>{2, 3, 4, 5, 6, 7}));  // every eyeshadow look
  const rt::Clip* next = clip("next1");
  EXPECT_EQ(framesOf(next), std::vector<int>{1}) << "Next, shown when the stage is done";
  EXPECT_EQ(frames(level), std::vector<int>{3}) << "the next stage; stage 2's own went";
  EXPECT_TRUE(framesOf(cover).empty());
  EXPECT_EQ(h.rt().anticipated().back().symbol->className, level)
      << "the next stage comes first, before the stage's own looks and menu";
  jumpTo(21);
  EXPECT_EQ(frames("SplashScreen"), std::vector<int>{1});  // Restart's screen
  EXPECT_TRUE(frames(holder).empty());
  EXPECT_TRUE(framesOf(next).empty()) << "the finale shows no Next";
  tap("Restart_btn");
  h.tick();
  EXPECT_EQ(frames(level), std::vector<int>{1}) << "the title names the level";
  EXPECT_TRUE(frames("SplashScreen").empty()) << "nothing of the level's is left";
}

TEST_F(Level, TheCrownGoesToEitherModelByTheSeed) {
  int outcomes[3] = {0, 0, 0};
  h.tick(302);
  for (int seed = 1; seed <= 60; ++seed) {
    h.random = rt::SeededRandom(static_cast<uint64_t>(seed));
    root->loadScreen(shell::Config::LEVEL_1);
    h.journal.clear();
    jumpTo(21);
    int crown = frameOf("coroana_holder");
    ASSERT_TRUE(crown == 1 || crown == 2);
    EXPECT_EQ(logLines(std::to_string(crown)).size(), 1u);
    ++outcomes[crown];
  }
  EXPECT_GT(outcomes[1], 15);
  EXPECT_GT(outcomes[2], 15);
}

}  // namespace
