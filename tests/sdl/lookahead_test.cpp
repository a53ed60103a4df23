#include "platform/sdl/lookahead.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/scope.hpp"
#include "sdl_fixture.hpp"
#include "support/harness.hpp"

namespace {

// A playing show of 60 frames places the star on frame 20 and the quad on frame 50; a stopped
// holder shows the orb and holds the panel, scaled by 2, on its next frame.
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

}  // namespace
