#include "platform/sdl/lookahead.hpp"

#include <gtest/gtest.h>

#include <algorithm>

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

}  // namespace
