#include "platform/sdl/lookahead.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/scope.hpp"
#include "platform/sdl/quad_plan.hpp"
#include "sdl_fixture.hpp"
#include "support/harness.hpp"

namespace {

// A playing show of 60 frames places the star on frame 20 and the quad on frame 50; a stopped
// holder shows the orb and holds the panel, scaled by 2, on its next frame; a fade shows the
// panel, scaled by 2, fading in from frame 1, the star from frame 12 and the quad from 30.
constexpr const char* kArt = R"({
  "frameRate": 30,
  "symbols": {
    "star": {"svg": "svg/star.svg"},
    "quad": {"svg": "svg/quad.svg"},
    "orb": {"svg": "svg/orb.svg"},
    "panel": {"svg": "svg/panel.svg"},
    "show": {"frames": 60, "layers": [
      {"name": "a", "keyframes": [{"frame": 1}, {"frame": 20, "symbol": "star", "x": 5}]},
      {"name": "b", "keyframes": [{"frame": 1}, {"frame": 50, "symbol": "quad"}]}]},
    "holder": {"frames": 3, "layers": [
      {"name": "a", "keyframes": [{"frame": 1, "symbol": "orb"},
        {"frame": 2, "symbol": "panel", "sx": 2, "sy": 2}, {"frame": 3, "symbol": "quad"}]}],
      "actions": {"1": "stop"}},
    "fade": {"frames": 60, "layers": [
      {"name": "late", "keyframes": [{"frame": 1}, {"frame": 30, "symbol": "quad"}]},
      {"name": "soon", "keyframes": [{"frame": 1}, {"frame": 12, "symbol": "star"}]},
      {"name": "fading", "keyframes": [{"frame": 1, "symbol": "panel", "sx": 2, "sy": 2,
        "alpha": 0, "tween": "linear"}, {"frame": 40, "symbol": "panel", "sx": 2, "sy": 2}]}]},
    "scene": {"frames": 2, "layers": [
      {"name": "kept", "keyframes": [{"frame": 1, "symbol": "holder", "name": "h"}]},
      {"name": "moved", "keyframes": [{"frame": 1, "symbol": "holder", "name": "m"},
        {"frame": 2, "symbol": "holder", "name": "m", "x": 50}]},
      {"name": "new", "keyframes": [{"frame": 1}, {"frame": 2, "symbol": "star"}]}],
      "actions": {"1": "stop"}}
  }
})";

std::vector<std::string> namesOf(const rt::DrawList& list) {
  std::vector<std::string> names;
  for (const auto& item : list) names.push_back(item.symbol->className);
  std::sort(names.begin(), names.end());
  return names;
}

TEST(Lookahead, ArtTheTimelinesPlaceSoonUnderTheTransformItWillHave) {
  testing_support::Harness h({{"art.json", kArt}}, sdl_test::fixtureDir() + "/art");
  ASSERT_TRUE(h.loadErrors().empty()) << h.loadErrors().front();
  rt::DisplayObject* show = h.addToStage("show");
  rt::DisplayObject* holder = h.addToStage("holder");
  ASSERT_TRUE(show && holder);
  show->setX(100);
  holder->setX(300);

  rt::DrawList soon = ssdl::upcomingArt(h.rt().stage(), h.library(), 30);
  EXPECT_EQ(namesOf(soon), (std::vector<std::string>{"panel", "star"}))
      << "the quad is too far off in the show, and two frames on in the holder";
  for (const auto& item : soon) {
    rt::Point origin = item.transform.apply({0, 0});
    if (item.symbol->className == "star") {
      EXPECT_DOUBLE_EQ(origin.x, 105);
    } else {
      EXPECT_DOUBLE_EQ(origin.x, 300);
      EXPECT_DOUBLE_EQ(item.transform.a, 2);
    }
  }
  holder->setVisible(false);
  EXPECT_EQ(namesOf(ssdl::upcomingArt(h.rt().stage(), h.library(), 60)),
            (std::vector<std::string>{"quad", "star"}))
      << "nothing for a hidden clip";
}

// The soonest first: art a fade has begun to show (on the next frame), then by the first
// frame of each keyframe's run, then a stopped clip's next frame (when code sends it there).
TEST(Lookahead, TheTimelinesArtTheSoonestFirst) {
  testing_support::Harness h({{"art.json", kArt}}, sdl_test::fixtureDir() + "/art");
  ASSERT_TRUE(h.loadErrors().empty()) << h.loadErrors().front();
  ASSERT_NE(h.addToStage("holder"), nullptr);
  ASSERT_NE(h.addToStage("fade"), nullptr);
  std::vector<std::string> order;
  for (const auto& item : ssdl::upcomingArt(h.rt().stage(), h.library(), 45))
    order.push_back(item.symbol->className);
  EXPECT_EQ(order, (std::vector<std::string>{"panel", "star", "quad", "panel"}));
  rt::DrawList stopped;
  EXPECT_EQ(ssdl::upcomingArt(h.rt().stage(), h.library(), 45, &stopped).size(), 3u);
  ASSERT_EQ(stopped.size(), 1u) << "the holder's next frame apart";
  EXPECT_DOUBLE_EQ(stopped.front().transform.a, 2);
}

TEST(Lookahead, WhatTheGameAnticipatesWhereItWillBeDrawn) {
  testing_support::Harness h({{"art.json", kArt}}, sdl_test::fixtureDir() + "/art");
  auto* holder = dynamic_cast<rt::Clip*>(h.addToStage("holder"));
  ASSERT_NE(holder, nullptr);
  holder->setPosition(300, 40);
  const int screen = 0, service = 0;  // two owners
  uint64_t serial = h.rt().anticipationSerial();
  h.rt().anticipate(&screen, *holder, 2, 9);  // frames past its last are left out
  h.rt().anticipate(&screen, "holder", 3, holder->stageTransform());  // the newest already
  h.rt().anticipate(&screen, "no such class");
  EXPECT_EQ(h.rt().anticipated().size(), 2u);
  EXPECT_EQ(h.rt().anticipationSerial(), serial + 2);
  rt::DrawList art = ssdl::anticipatedArt(h.rt());
  EXPECT_EQ(namesOf(art), (std::vector<std::string>{"panel", "quad"}));
  for (const auto& item : art) {
    rt::Point origin = item.transform.apply({0, 0});
    EXPECT_DOUBLE_EQ(origin.x, 300);
    EXPECT_DOUBLE_EQ(origin.y, 40);
  }
  EXPECT_EQ(art.front().symbol->className, "quad") << "the newest first";
  // Named again, frame 2 is the newest: the most wanted.
  h.rt().anticipate(&screen, "holder", 2, holder->stageTransform());
  EXPECT_EQ(ssdl::anticipatedArt(h.rt()).front().symbol->className, "panel");
  EXPECT_EQ(h.rt().anticipated().size(), 2u);

  h.rt().anticipate(&service, "star");
  serial = h.rt().anticipationSerial();
  h.rt().forgetAnticipated(&screen);
  EXPECT_EQ(namesOf(ssdl::anticipatedArt(h.rt())), std::vector<std::string>{"star"})
      << "only the screen's are forgotten";
  EXPECT_NE(h.rt().anticipationSerial(), serial);
  {
    rt::Scope scope(h.rt());
    scope.anticipate("quad");
    EXPECT_EQ(h.rt().anticipated().size(), 2u);
  }
  EXPECT_EQ(h.rt().anticipated().size(), 1u) << "a scope's go when it ends";

  for (int i = 0; i < 100; ++i)
    h.rt().anticipate(&service, "star", 1, rt::Affine::fromParts(i, 0, 1, 1, 0));
  EXPECT_EQ(h.rt().anticipated().size(), rt::Runtime::kMaxAnticipated) << "the latest are kept";
}

// Frames of a clip that is there: what its layers keep to that frame looks as it does now (a
// holder at the pick code sent it to), what the frame places anew as its first frame shows it.
TEST(Lookahead, AClipsFramesAsWhatItKeepsStandsNow) {
  testing_support::Harness h({{"art.json", kArt}}, sdl_test::fixtureDir() + "/art");
  ASSERT_TRUE(h.loadErrors().empty()) << h.loadErrors().front();
  auto* scene = dynamic_cast<rt::Clip*>(h.addToStage("scene"));
  ASSERT_NE(scene, nullptr);
  auto* kept = dynamic_cast<rt::Clip*>(scene->childByName("h"));
  auto* moved = dynamic_cast<rt::Clip*>(scene->childByName("m"));
  ASSERT_TRUE(kept && moved);
  kept->gotoAndStop(3);   // the quad, picked
  moved->gotoAndStop(2);  // the panel
  const int level = 0;
  h.rt().anticipate(&level, *scene, 2, 2);
  rt::DrawList art = ssdl::anticipatedArt(h.rt());
  EXPECT_EQ(namesOf(art), (std::vector<std::string>{"panel", "quad", "star"}))
      << "the holders as they stand, not their first frame's orb";
  for (const auto& item : art)
    if (item.symbol->className == "panel") {
      EXPECT_DOUBLE_EQ(item.transform.tx, 50) << "moved";
    }

  kept->setVisible(false);
  h.rt().anticipate(&level, *scene, 1, 1);
  h.rt().anticipate(&level, *scene, 2, 2);
  EXPECT_EQ(namesOf(ssdl::anticipatedArt(h.rt())),
            (std::vector<std::string>{"panel", "panel", "star"}))
      << "what is hidden stays hidden";
  h.rt().retire(h.rt().stage().removeChild(*scene));
  h.tick();
  EXPECT_EQ(namesOf(ssdl::anticipatedArt(h.rt())),
            (std::vector<std::string>{"orb", "orb", "orb", "orb", "star"}))
      << "the clip gone, its frames as the art places them";
}

// The one list of what comes soon: the playing timelines' large art once its scale holds
// over two frames drawn, then what the game named, the newest first, then stopped clips' next
// frames, then the small pictures of both (held too), then hidden elements as they stand;
// looked over again only when something could have changed it.
TEST(ComingSoon, TheTimelinesSteadyLargeArtThenNamedThenStoppedThenSmallThenHidden) {
  testing_support::Harness h({{"art.json", kArt}}, sdl_test::fixtureDir() + "/art");
  ASSERT_TRUE(h.loadErrors().empty()) << h.loadErrors().front();
  // At 4 output pixels a unit the holder's next panel (200 x 100, scaled by 2) is large; the
  // show's star (50 x 50) is small.
  const auto box = ssdl::Letterbox::fit(3200, 1920);
  const auto half = ssdl::Letterbox::fit(1600, 960), quarter = ssdl::Letterbox::fit(800, 480);
  ASSERT_NE(h.addToStage("show"), nullptr);
  ASSERT_NE(h.addToStage("fade"), nullptr);
  auto* holder = dynamic_cast<rt::Clip*>(h.addToStage("holder"));
  ASSERT_NE(holder, nullptr);
  rt::DisplayObject* shownLater = h.addToStage("orb");
  ASSERT_NE(shownLater, nullptr);
  shownLater->setVisible(false);
  const int screen = 0;
  h.rt().anticipate(&screen, "star");
  h.rt().anticipate(&screen, "orb");

  using Source = ssdl::Coming::Source;
  using Entries = std::vector<std::pair<std::string, Source>>;
  auto entries = [](const ssdl::ComingSoon& c) {
    Entries out;
    for (const auto& e : c.list()) out.push_back({e.item.symbol->className, e.source});
    return out;
  };
  auto join = [](std::initializer_list<Entries> parts) {
    Entries out;
    for (const Entries& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  };
  const Entries named{{"orb", Source::Named}, {"star", Source::Named}};
  const Entries hidden{{"orb", Source::Hidden}};
  // The fade's star and quad (the show's star is the same picture), the soonest first.
  const Entries small{{"star", Source::Small}, {"quad", Source::Small}};
  const Entries steady = join({{{"panel", Source::Timeline}}, named,  // the fade's panel
                               {{"panel", Source::Stopped}},          // the holder's next frame
                               small, hidden});
  const Entries unsteady = join({named, hidden});
  const Entries tooSmall = join({named, {{"panel", Source::Small}}, small, hidden});

  ssdl::ComingSoon coming;
  struct Step {
    const char* what;
    uint64_t framesDrawn;
    ssdl::Letterbox box;
    bool looked;
    Entries list;
  } steps[] = {
      {"before the first frame: nothing asked for yet, all of it", 0, box, true, steady},
      {"the first frame at that scale", 1, box, true, steady},
      {"nothing changed: nothing to look over", 1, box, false, steady},
      {"another size: the panel's scale has not held yet", 2, half, true, unsteady},
      {"nothing changed again", 2, half, false, unsteady},
      {"asked for again at the same scale", 3, half, true, steady},
      {"back at the first size", 4, box, true, unsteady},
      {"held there", 5, box, true, steady},
      {"at a quarter, not held yet", 6, quarter, true, unsteady},
      {"held, and small", 7, quarter, true, tooSmall},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(coming.refresh(h.rt(), s.box, s.framesDrawn), s.looked) << s.what;
    EXPECT_EQ(entries(coming), s.list) << s.what;
  }
  coming.refresh(h.rt(), box, 8);
  coming.refresh(h.rt(), box, 9);
  ASSERT_EQ(entries(coming), steady);
  h.rt().anticipate(&screen, "quad");
  EXPECT_TRUE(coming.refresh(h.rt(), box, 9)) << "named anew, with no frame drawn";
  EXPECT_EQ(entries(coming).at(1), std::make_pair(std::string("quad"), Source::Named))
      << "the newest named right after the timelines' art";
  EXPECT_EQ(entries(coming).front(), steady.front()) << "the timelines' art is kept";
  EXPECT_EQ(entries(coming).back(), steady.back());
}

// Small art the timelines show at several scales (a twinkle, a label popping in) is named once,
// at the largest, which stands in for the others: made ahead at each, each of its scales was
// made again on every turn of its loop. Small art at one scale is named as it is.
TEST(ComingSoon, SmallArtAtSeveralScalesIsNamedOnceAtTheLargest) {
  constexpr const char* kTwinkle = R"({
    "frameRate": 30,
    "symbols": {
      "star": {"svg": "svg/star.svg"},
      "quad": {"svg": "svg/quad.svg"},
      "twinkle": {"frames": 30, "layers": [
        {"name": "a", "keyframes": [{"frame": 1}, {"frame": 5, "symbol": "star"},
          {"frame": 10, "symbol": "star", "sx": 1.5, "sy": 1.5}, {"frame": 15, "symbol": "quad"}]}]}
    }
  })";
  testing_support::Harness h({{"art.json", kTwinkle}}, sdl_test::fixtureDir() + "/art");
  ASSERT_TRUE(h.loadErrors().empty()) << h.loadErrors().front();
  ASSERT_NE(h.addToStage("twinkle"), nullptr);
  ssdl::ComingSoon coming;
  coming.refresh(h.rt(), ssdl::Letterbox::fit(800, 480), 0);
  std::vector<std::string> names;
  for (const auto& e : coming.list()) names.push_back(e.item.symbol->className);
  ASSERT_EQ(names, (std::vector<std::string>{"star", "quad"}));
  EXPECT_NEAR(ssdl::rasterScaleOf(coming.list()[0].item.transform), 1.5, 1e-9);
}

}  // namespace
