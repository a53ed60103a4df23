// The makeover level's art, held against what its code relies on: every instance name on the
// frames where the stages look for it (and only there, for a stage's own elements), one
// object per holder and shared control for the whole level, fresh objects for the second
// model's face care and menus, the frame counts and signals of the props and menus, and the
// regions the player's fingers need.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/button.hpp"
#include "platform/clip.hpp"
#include "support/harness.hpp"

namespace {

using testing_support::Harness;

constexpr int kFrames = 21;

std::vector<int> range(int from, int to) {
  std::vector<int> out;
  for (int f = from; f <= to; ++f) out.push_back(f);
  return out;
}

std::string n(const std::string& word, int k) {
  return word + std::to_string(k);
}

const char* const kCareWords[] = {"rochie", "pantofi", "genti", "corsaj", "lanturi"};

// Where each name must be; `exact` says it must be absent from every other frame.
struct Presence {
  std::string name;
  std::vector<int> frames;
  bool exact = true;
};

std::vector<Presence> expectedPresence() {
  std::vector<Presence> out;
  for (const char* c : {"Restart_btn", "rate_us_btn", "Morebtn", "yourLogoSmll", "hint_mc",
                        "ecran_negru", "level_complete_mc"})
    out.push_back({c, range(1, 21)});
  out.push_back({"next1", range(1, 20)});
  for (int i = 1; i <= 4; ++i) {
    std::vector<int> f = range(2, 10);
    for (int g : range(12, 20)) f.push_back(g);
    out.push_back({.name = n("stea", i), .frames = f, .exact = false});
  }
  out.push_back({.name = "stea_fata", .frames = {1, 11}, .exact = false});
  out.push_back({"brush_anim", {2, 12}});
  std::vector<std::string> care = {"crema1_btn",     "crema2_btn",     "dush_btn",
                                   "cursor_pensula", "cursor_dush",    "prosop_btn",
                                   "crema_cearcane", "castraveti_btn", "aburi_btn"};
  for (int k = 1; k <= 13; ++k) {
    care.push_back(n("crema_pct", k));
    care.push_back(n("crema2_pct", k));
  }
  for (const auto& c : care) out.push_back({c, {1, 11}});
  out.push_back({"castraveti_anim", {1}});
  auto family = [&](const std::string& word, int count, std::vector<int> frames) {
    for (int k = 1; k <= count; ++k) out.push_back({n(word, k), frames});
  };
  family("fard", 6, {2, 12});
  family("machiaj", 10, {3, 13});
  family("ruj", 15, {4, 14});
  family("par", 15, {5});
  family("pardoi", 15, {15});
  for (const char* c : {"fard_btn", "fard_menu"}) out.push_back({c, {2, 12}});
  for (const char* c : {"machiaj_btn", "machiaj_menu"}) out.push_back({c, {3, 13}});
  out.push_back({"ruj_btn", {4, 14}});
  for (int i = 0; i < 5; ++i) {
    family(kCareWords[i], 11, {6 + i});
    family(std::string(kCareWords[i]) + "doi", 11, {16 + i});
  }
  // Holders: from the stage that first uses them (or earlier) to the finale.
  for (auto [name, from] :
       std::initializer_list<std::pair<const char*, int>>{{"fard_holder", 2},
                                                          {"machiaj_holder", 3},
                                                          {"ruj_holder", 4},
                                                          {"par_holder", 5},
                                                          {"fard_holder2", 12},
                                                          {"machiaj_holder2", 13},
                                                          {"ruj_holder2", 14},
                                                          {"pardoi_holder", 15}})
    out.push_back({.name = name, .frames = range(from, 21), .exact = false});
  for (int i = 0; i < 5; ++i) {
    out.push_back({.name = std::string(kCareWords[i]) + "_holder",
                   .frames = range(6 + i, 21),
                   .exact = false});
    out.push_back({.name = std::string(kCareWords[i]) + "doi_holder",
                   .frames = range(16 + i, 21),
                   .exact = false});
  }
  for (const char* c : {"Next_btn", "coroana_holder", "foto_btn"}) out.push_back({c, {21}});
  return out;
}

// Holders: name, frames (1 + choices), first stage that shows them.
struct HolderSpec {
  std::string name;
  int frames;
  int firstUse;
};

std::vector<HolderSpec> holders() {
  std::vector<HolderSpec> out = {
      {"fard_holder", 7, 2},   {"machiaj_holder", 11, 3}, {"ruj_holder", 16, 4},
      {"par_holder", 16, 5},   {"fard_holder2", 7, 12},   {"machiaj_holder2", 11, 13},
      {"ruj_holder2", 16, 14}, {"pardoi_holder", 16, 15},
  };
  for (int i = 0; i < 5; ++i) {
    out.push_back({std::string(kCareWords[i]) + "_holder", 12, 6 + i});
    out.push_back({std::string(kCareWords[i]) + "doi_holder", 12, 16 + i});
  }
  return out;
}

bool sameObject(const std::weak_ptr<void>& a, const std::weak_ptr<void>& b) {
  return !a.owner_before(b) && !b.owner_before(a);
}

class LevelArt : public testing::Test {
 protected:
  LevelArt() : h(Harness::assetDir() / "art") {
    for (const auto& e : h.loadErrors()) ADD_FAILURE() << e;
    level = h.addAs<rt::Clip>("Level_1");
  }
  void SetUp() override { ASSERT_NE(level, nullptr); }

  rt::DisplayObject* at(int frame, const std::string& name) {
    level->gotoAndStop(frame);
    return level->childByName(name);
  }
  rt::Clip& clip(int frame, const std::string& name) {
    rt::DisplayObject* o = at(frame, name);
    auto* c = dynamic_cast<rt::Clip*>(o);
    if (!c) ADD_FAILURE() << name << " is not a clip on frame " << frame;
    return c ? *c : *level;
  }

  Harness h;
  rt::Clip* level = nullptr;
};

// Every frame of a state clip stops: played from frame f, it moves on one frame and rests.
void expectEveryFrameStops(Harness& h, rt::Clip& c, const std::string& what) {
  for (int f = 1; f <= c.totalFrames(); ++f) {
    c.gotoAndStop(f);
    c.play();
    h.tick(3);
    EXPECT_EQ(c.currentFrame(), f % c.totalFrames() + 1) << what << " from frame " << f;
    EXPECT_FALSE(c.isPlaying()) << what << " from frame " << f;
  }
  c.gotoAndStop(1);
}

TEST_F(LevelArt, TheLevelIsTwentyOneFramesThatEachStop) {
  EXPECT_EQ(level->totalFrames(), kFrames);
  expectEveryFrameStops(h, *level, "Level_1");
}

TEST_F(LevelArt, EveryNameIsOnTheFramesWhereTheCodeLooksAndAStagesOwnNowhereElse) {
  for (const Presence& p : expectedPresence()) {
    std::set<int> want(p.frames.begin(), p.frames.end());
    for (int f = 1; f <= kFrames; ++f) {
      bool there = at(f, p.name) != nullptr;
      if (want.count(f)) {
        EXPECT_TRUE(there) << p.name << " missing on frame " << f;
      } else if (p.exact) {
        EXPECT_FALSE(there) << p.name << " should not be on frame " << f;
      }
    }
  }
}

// A holder keeps the look picked on it to the finale, and the shared controls keep the
// listeners the level wired once: each is one object from its first frame to the last.
TEST_F(LevelArt, HoldersAndSharedControlsAreOneObjectToTheFinale) {
  std::vector<std::pair<std::string, int>> kept;
  for (const auto& hs : holders()) {
    int first = 0;
    for (int f = 1; f <= hs.firstUse && !first; ++f)
      if (at(f, hs.name)) first = f;
    kept.push_back({hs.name, first});
  }
  for (const char* c : {"Restart_btn", "rate_us_btn", "Morebtn", "yourLogoSmll", "hint_mc",
                        "ecran_negru", "level_complete_mc"})
    kept.push_back({c, 1});
  for (const auto& [name, first] : kept) {
    ASSERT_GT(first, 0) << name;
    rt::DisplayObject* o = at(first, name);
    ASSERT_NE(o, nullptr) << name;
    std::weak_ptr<void> token = o->lifeToken();
    for (int f = first + 1; f <= kFrames; ++f) {
      rt::DisplayObject* now = at(f, name);
      ASSERT_NE(now, nullptr) << name << " on frame " << f;
      EXPECT_TRUE(sameObject(token, now->lifeToken())) << name << " rebuilt on frame " << f;
    }
  }
}

// The second model's face care and menus start as placed, with no listener or frame of the
// first model's visit: each is a fresh object.
TEST_F(LevelArt, TheSecondVisitOfASharedNameGetsAFreshObject) {
  std::vector<std::pair<std::string, std::pair<int, int>>> pairs;
  for (const char* c : {"crema1_btn", "crema2_btn", "dush_btn", "cursor_pensula", "cursor_dush",
                        "prosop_btn", "crema_cearcane", "castraveti_btn", "aburi_btn", "stea_fata"})
    pairs.push_back({c, {1, 11}});
  for (int k = 1; k <= 13; ++k) {
    pairs.push_back({n("crema_pct", k), {1, 11}});
    pairs.push_back({n("crema2_pct", k), {1, 11}});
  }
  for (const char* c : {"fard_btn", "fard_menu", "brush_anim"}) pairs.push_back({c, {2, 12}});
  for (int k = 1; k <= 6; ++k) pairs.push_back({n("fard", k), {2, 12}});
  for (const char* c : {"machiaj_btn", "machiaj_menu"}) pairs.push_back({c, {3, 13}});
  for (int k = 1; k <= 10; ++k) pairs.push_back({n("machiaj", k), {3, 13}});
  pairs.push_back({"ruj_btn", {4, 14}});
  for (int k = 1; k <= 15; ++k) pairs.push_back({n("ruj", k), {4, 14}});
  for (const auto& [name, frames] : pairs) {
    rt::DisplayObject* first = at(frames.first, name);
    ASSERT_NE(first, nullptr) << name;
    std::weak_ptr<void> token = first->lifeToken();
    rt::DisplayObject* second = at(frames.second, name);
    ASSERT_NE(second, nullptr) << name;
    EXPECT_FALSE(sameObject(token, second->lifeToken())) << name << " is reused";
  }
}

// Props and menus: they rest on frame 1, and once played run to their signal frame, stop
// there and send the signal (the cucumbers also send one on the way).
TEST_F(LevelArt, PropsAndMenusRunToTheirSignalsAndStop) {
  struct Run {
    int levelFrame;
    const char* name;
    const char* symbol;
    int frames;
    std::vector<std::pair<int, std::string>> signals;  // frame, signal
  };
  const Run runs[] = {
      {1, "prosop_btn", "Symbol5_116", 92, {{92, "gata_prosop"}}},
      {11, "prosop_btn", "Symbol5_116", 92, {{92, "gata_prosop"}}},
      {1, "crema_cearcane", "Symbol34_111", 110, {{110, "gata_crema_cearcane"}}},
      {1,
       "castraveti_anim",
       "Symbol207_228",
       195,
       {{30, "gata_crema_cearcane"}, {195, "gata_castraveti"}}},
      {11,
       "castraveti_btn",
       "Symbol207_228",
       195,
       {{30, "gata_crema_cearcane"}, {195, "gata_castraveti"}}},
      {1, "aburi_btn", "Symbol6_86", 77, {{77, "gata_aburi"}}},
      {2, "fard_menu", "", 19, {{19, "gata_menu_fard"}}},
      {13, "machiaj_menu", "", 11, {{11, "gata_menu_machiaj"}}},
      {4, "ruj_btn", "", 19, {{19, "gata_menu_ruj"}}},
  };
  for (const Run& r : runs) {
    SCOPED_TRACE(std::string(r.name) + " on frame " + std::to_string(r.levelFrame));
    rt::Clip& c = clip(r.levelFrame, r.name);
    if (*r.symbol) {
      EXPECT_EQ(c.className(), r.symbol);
    }
    ASSERT_EQ(c.totalFrames(), r.frames);
    h.tick(2);
    EXPECT_EQ(c.currentFrame(), 1);
    EXPECT_FALSE(c.isPlaying());
    std::vector<std::pair<int, std::string>> heard;
    for (const auto& s : r.signals) {
      std::string sig = s.second;
      c.on(sig, "test", [&heard, &c, sig](rt::Event&) {
        heard.push_back({c.currentFrame(), sig});
      });
    }
    c.play();
    h.tick(r.frames + 10);
    EXPECT_EQ(c.currentFrame(), r.frames);
    EXPECT_FALSE(c.isPlaying());
    EXPECT_EQ(heard, r.signals);
  }
}

// What the code sends clips to: state clips that rest where they are put.
TEST_F(LevelArt, StateClipsHaveTheirFramesAndStayWhereTheyAreSent) {
  struct State {
    int levelFrame;
    std::string name;
    int frames;
  };
  std::vector<State> states = {{1, "hint_mc", 16},
                               {1, "Morebtn", 2},
                               {1, "yourLogoSmll", 2},
                               {21, "coroana_holder", 2},
                               {21, "foto_btn", 2}};
  for (const auto& hs : holders()) states.push_back({hs.firstUse, hs.name, hs.frames});
  for (const State& s : states) {
    rt::Clip& c = clip(s.levelFrame, s.name);
    EXPECT_EQ(c.totalFrames(), s.frames) << s.name;
    expectEveryFrameStops(h, c, s.name);
  }
}

// A holder shows nothing on frame 1 (but the hair, tied back until a style is picked) and a
// look on every later frame; the hint shows words exactly on the frames the stages choose.
TEST_F(LevelArt, HoldersAndTheHintShowSomethingExactlyWhereExpected) {
  for (const auto& hs : holders()) {
    rt::Clip& c = clip(hs.firstUse, hs.name);
    bool hair = hs.name == "par_holder" || hs.name == "pardoi_holder";
    for (int f = 1; f <= c.totalFrames(); ++f) {
      c.gotoAndStop(f);
      if (f == 1 && !hair) {
        EXPECT_EQ(c.numChildren(), 0u) << hs.name;
      } else {
        EXPECT_GT(c.numChildren(), 0u) << hs.name << " frame " << f;
      }
    }
    c.gotoAndStop(1);
  }
  const std::set<int> worded = {2, 3, 4, 5, 7, 8, 10, 12, 13, 14, 16};
  rt::Clip& hint = clip(1, "hint_mc");
  for (int f = 1; f <= 16; ++f) {
    hint.gotoAndStop(f);
    EXPECT_EQ(hint.numChildren() > 0, worded.count(f) > 0) << "hint frame " << f;
  }
}

// Sparkles rest unseen on frame 1; played, they twinkle once and stop on frame 1 again. The
// brush stroke rests on an empty frame 1 and stops on its last frame.
TEST_F(LevelArt, SparklesTwinkleOnceAndTheBrushStrokeStopsAtItsEnd) {
  for (auto [frame, name] : std::initializer_list<std::pair<int, const char*>>{{2, "stea1"},
                                                                               {2, "stea2"},
                                                                               {12, "stea3"},
                                                                               {12, "stea4"},
                                                                               {1, "stea_fata"},
                                                                               {11, "stea_fata"}}) {
    rt::Clip& c = clip(frame, name);
    EXPECT_EQ(c.numChildren(), 0u) << name;
    c.play();
    h.tick(1);
    EXPECT_TRUE(c.isPlaying()) << name;
    h.tick(c.totalFrames() + 5);
    EXPECT_EQ(c.currentFrame(), 1) << name;
    EXPECT_FALSE(c.isPlaying()) << name;
  }
  for (int frame : {2, 12}) {
    rt::Clip& b = clip(frame, "brush_anim");
    EXPECT_EQ(b.numChildren(), 0u);
    b.gotoAndPlay(2);
    h.tick(b.totalFrames() + 5);
    EXPECT_EQ(b.currentFrame(), b.totalFrames());
    EXPECT_FALSE(b.isPlaying());
  }
}

// The finale: each crowning plays its reveal once, in about a second, and rests on its last
// frame (the code only sends the holder to a frame). The camera covers neither the crown nor
// another control, and the finale's Next, which does nothing, is no button.
TEST_F(LevelArt, TheCrownComesDownOnceAndTheFinalesControlsKeepApart) {
  for (int outcome : {1, 2}) {
    SCOPED_TRACE("outcome " + std::to_string(outcome));
    rt::Clip& holder = clip(21, "coroana_holder");
    holder.gotoAndStop(outcome);
    ASSERT_EQ(holder.numChildren(), 1u);
    auto* reveal = dynamic_cast<rt::Clip*>(holder.childAt(0));
    ASSERT_NE(reveal, nullptr);
    EXPECT_GE(reveal->totalFrames(), 24);
    EXPECT_LE(reveal->totalFrames(), 48);
    h.tick(2);
    EXPECT_TRUE(reveal->isPlaying());
    h.tick(reveal->totalFrames() + 10);
    EXPECT_EQ(reveal->currentFrame(), reveal->totalFrames());
    EXPECT_FALSE(reveal->isPlaying());
    rt::Rect foto = at(21, "foto_btn")->stageBounds();
    for (const char* other :
         {"coroana_holder", "Next_btn", "Restart_btn", "rate_us_btn", "Morebtn", "yourLogoSmll"})
      EXPECT_FALSE(foto.overlaps(at(21, other)->stageBounds())) << other;
  }
  rt::DisplayObject* next = at(21, "Next_btn");
  EXPECT_EQ(dynamic_cast<rt::Button*>(next), nullptr);
  EXPECT_FALSE(next->buttonMode());
}

// A holder frame may bring its look on with a clip of its own (the eyeshadow with the brush, a
// wardrobe item landing): it plays once and rests, as the code only sends holders to a frame.
// The eyeshadow is fully on when the brush, started with it, ends.
TEST_F(LevelArt, ALookBroughtOnPlaysOnceAndRests) {
  int brushFrames = clip(2, "brush_anim").totalFrames();
  for (const auto& hs : holders()) {
    rt::Clip& holder = clip(hs.firstUse, hs.name);
    for (int f = 2; f <= holder.totalFrames(); ++f) {
      holder.gotoAndStop(f);
      h.tick(50);
      for (size_t i = 0; i < holder.numChildren(); ++i) {
        auto* on = dynamic_cast<rt::Clip*>(holder.childAt(i));
        if (!on || on->totalFrames() == 1) continue;
        EXPECT_FALSE(on->isPlaying()) << hs.name << " frame " << f;
        EXPECT_EQ(on->currentFrame(), on->totalFrames()) << hs.name << " frame " << f;
        if (hs.name.rfind("fard_holder", 0) == 0) {
          EXPECT_LE(on->totalFrames(), brushFrames) << hs.name << " frame " << f;
        }
      }
    }
    holder.gotoAndStop(1);
  }
}

// The tools: the code puts a tool's origin under the finger, so the tip must lie around it.
TEST_F(LevelArt, EachToolsTipLiesAroundItsOrigin) {
  for (int frame : {1, 11}) {
    for (auto [tool, tip] : std::initializer_list<std::pair<const char*, const char*>>{
             {"cursor_pensula", "vopsea_pensula"}, {"cursor_dush", "apa_dush"}}) {
      rt::DisplayObject* t = at(frame, tool);
      ASSERT_NE(t, nullptr) << tool;
      rt::DisplayObject* p = t->childByName(tip);
      ASSERT_NE(p, nullptr) << tip;
      rt::Point origin = t->localToStage({0, 0});
      EXPECT_TRUE(p->stageBounds().contains(origin)) << tip;
      EXPECT_LE(p->stageBounds().w, 60) << tip << ": a tip is a point, not the whole tool";
    }
    auto* paint =
        dynamic_cast<rt::Clip*>(at(frame, "cursor_pensula")->childByName("vopsea_pensula"));
    ASSERT_NE(paint, nullptr);
    EXPECT_EQ(paint->totalFrames(), 2);
  }
}

// Fingers: no control under the banner or the sound toggle; choices and spots big enough;
// the level's own swatches lie on the menus' swatches of the same names.
TEST_F(LevelArt, ControlsLeaveTheBannerAndTheToggleFreeAndAreBigEnough) {
  const rt::Rect banner{240, 430, 320, 50}, toggle{736, 10, 54, 54};
  const std::set<std::string> notControls = {"ecran_negru",  "level_complete_mc",
                                             "hint_mc",      "stea1",
                                             "stea2",        "stea3",
                                             "stea4",        "stea_fata",
                                             "brush_anim",   "cursor_pensula",
                                             "cursor_dush",  "fard_menu",
                                             "machiaj_menu", "coroana_holder"};
  for (int f = 1; f <= kFrames; ++f) {
    level->gotoAndStop(f);
    for (size_t i = 0; i < level->numChildren(); ++i) {
      rt::DisplayObject& c = *level->childAt(i);
      const std::string& name = c.name();
      if (name.empty() || notControls.count(name) || name.find("_holder") != std::string::npos)
        continue;
      static const std::set<std::string> decoration = {"cosuri_cursor",
                                                       "cosuri_unealta",
                                                       "farduri_masa",
                                                       "lac",
                                                       "p15",
                                                       "p44",
                                                       "p58",
                                                       "p62",
                                                       "p66"};
      if (decoration.count(name)) continue;
      rt::Rect b = c.stageBounds();
      EXPECT_FALSE(b.overlaps(banner)) << name << " under the banner on frame " << f;
      EXPECT_FALSE(b.overlaps(toggle)) << name << " under the sound toggle on frame " << f;
    }
  }
  auto minSize = [&](int frame, const std::string& name, double side) {
    rt::DisplayObject* o = at(frame, name);
    ASSERT_NE(o, nullptr) << name;
    rt::Rect b = o->stageBounds();
    EXPECT_GE(b.w, side) << name;
    EXPECT_GE(b.h, side) << name;
  };
  for (int k = 1; k <= 13; ++k) {
    minSize(1, n("crema_pct", k), 36);
    minSize(11, n("crema2_pct", k), 36);
  }
  for (int k = 1; k <= 6; ++k) minSize(2, n("fard", k), 40);
  for (int k = 1; k <= 10; ++k) minSize(13, n("machiaj", k), 40);
  for (int k = 1; k <= 15; ++k) {
    minSize(4, n("ruj", k), 40);
    minSize(5, n("par", k), 40);
    minSize(15, n("pardoi", k), 40);
  }
  for (int i = 0; i < 5; ++i)
    for (int k = 1; k <= 11; ++k) {
      minSize(6 + i, n(kCareWords[i], k), 40);
      minSize(16 + i, n(std::string(kCareWords[i]) + "doi", k), 40);
    }
  for (auto [frame, menu, word, count] :
       std::initializer_list<std::tuple<int, const char*, const char*, int>>{
           {3, "machiaj_menu", "machiaj", 10}, {14, "ruj_btn", "ruj", 15}}) {
    rt::Clip& m = clip(frame, menu);
    m.gotoAndStop(m.totalFrames());
    for (int k = 1; k <= count; ++k) {
      rt::DisplayObject* own = m.childByName(n(word, k));
      rt::DisplayObject* choice = level->childByName(n(word, k));
      ASSERT_NE(own, nullptr) << menu << "." << n(word, k);
      ASSERT_NE(choice, nullptr) << n(word, k);
      rt::Rect a = own->stageBounds(), b = choice->stageBounds();
      EXPECT_NEAR(a.x + a.w / 2, b.x + b.w / 2, 1) << n(word, k);
      EXPECT_NEAR(a.y + a.h / 2, b.y + b.h / 2, 1) << n(word, k);
      EXPECT_GT(level->indexOf(*choice), level->indexOf(m)) << n(word, k) << " under the menu";
    }
  }
}

// The break's banner waits on the cover for seconds, so it keeps moving while it is shown:
// the code only shows and hides it, a still clip with its loop inside. Hidden, as it is
// whenever no break runs, it leaves every stage at rest still, so the game sleeps there.
TEST_F(LevelArt, TheBreakBannerMovesOnlyWhileShownAndEveryStageRestsStill) {
  for (int f = 1; f <= kFrames; ++f) {
    SCOPED_TRACE("frame " + std::to_string(f));
    rt::Clip& banner = clip(f, "level_complete_mc");
    EXPECT_FALSE(banner.isPlaying());
    ASSERT_EQ(banner.numChildren(), 1u);
    auto* loop = dynamic_cast<rt::Clip*>(banner.childAt(0));
    ASSERT_NE(loop, nullptr);
    banner.setVisible(false);
    h.tick(90);  // long enough for anything brought on to come to rest
    EXPECT_FALSE(h.rt().animating());
    banner.setVisible(true);
    int from = loop->currentFrame();
    h.tick(1);
    EXPECT_TRUE(h.rt().animating());
    EXPECT_NE(loop->currentFrame(), from);
    h.tick(loop->totalFrames() - 1);
    EXPECT_EQ(loop->currentFrame(), from);  // round and round
  }
}

}  // namespace
