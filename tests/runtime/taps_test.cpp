#include <gtest/gtest.h>

#include "platform/clip.hpp"
#include "runtime/fixture.hpp"
#include "support/harness.hpp"

namespace {

using testing_support::fixtureLibrary;
using testing_support::Harness;

// Controls whose frames hold clips, so that changing frame replaces the part under a finger:
// a hover control (frame 2 places another part), a plain button (each of its three frames
// its own part) and a choice made of two parts side by side; a second choice beside it.
const char* kControls = R"(
  "Part": {"layers": [{"keyframes": [{"frame": 1, "symbol": "Box"}]}]},
  "Hover": {"frames": 2, "actions": {"all": "stop"}, "layers": [{"keyframes": [
    {"frame": 1, "symbol": "Part", "name": "rest"}, {"frame": 2, "symbol": "Part", "name": "lit"}]}]},
  "Press": {"button": true, "frames": 3, "layers": [{"keyframes": [
    {"frame": 1, "symbol": "Part", "name": "up"}, {"frame": 2, "symbol": "Part", "name": "over"},
    {"frame": 3, "symbol": "Part", "name": "down"}]}]},
  "Choice": {"layers": [
    {"keyframes": [{"frame": 1, "symbol": "Part", "name": "left"}]},
    {"keyframes": [{"frame": 1, "symbol": "Part", "name": "right", "x": 100}]}]},
  "Controls": {"layers": [
    {"keyframes": [{"frame": 1, "symbol": "Hover", "name": "hover"}]},
    {"keyframes": [{"frame": 1, "symbol": "Press", "name": "press", "y": 100}]},
    {"keyframes": [{"frame": 1, "symbol": "Choice", "name": "choice", "y": 200}]},
    {"keyframes": [{"frame": 1, "symbol": "Choice", "name": "other", "x": 300, "y": 200}]}]})";

struct Gesture {
  const char* what;
  const char* control;                            // whose clicks are counted
  std::vector<std::pair<char, rt::Point>> steps;  // m(ove), d(own), u(p), l(eave)
  int clicks;
  int otherClicks;  // clicks on "other"
};

void PrintTo(const Gesture& g, std::ostream* os) {
  *os << g.what;
}

class Taps : public testing::TestWithParam<Gesture> {};

TEST_P(Taps, ClickTheDeepestObjectThatBothPressAndReleaseLandedIn) {
  const Gesture& g = GetParam();
  Harness h(fixtureLibrary(kControls));
  auto* scene = h.addToStage("Controls");
  auto* hover = scene->childAs<rt::Clip>("hover");
  hover->on(rt::events::pointerOver, "lit", [hover](rt::Event&) { hover->gotoAndStop(2); });
  hover->on(rt::events::pointerOut, "rest", [hover](rt::Event&) { hover->gotoAndStop(1); });
  int clicks = 0, otherClicks = 0;
  scene->childByName(g.control)->on(rt::events::click, "count", [&](rt::Event& e) {
    ++clicks;
    EXPECT_EQ(e.currentTarget->name(), g.control);
  });
  scene->childByName("other")->on(rt::events::click, "count", [&](rt::Event&) { ++otherClicks; });
  for (auto [kind, p] : g.steps) {
    auto& pointer = h.rt().pointer();
    if (kind == 'm') pointer.move(p);
    if (kind == 'd') pointer.down(p);
    if (kind == 'u') pointer.up(p);
    if (kind == 'l') pointer.leave();
  }
  EXPECT_EQ(clicks, g.clicks);
  EXPECT_EQ(otherClicks, g.otherClicks);
}

INSTANTIATE_TEST_SUITE_P(
    Gestures, Taps,
    testing::Values(
        Gesture{.what = "FingerTapOnAHoverControl",
                .control = "hover",
                .steps = {{'d', {50, 25}}, {'u', {50, 25}}, {'l', {}}},
                .clicks = 1,
                .otherClicks = 0},
        Gesture{.what = "MouseClickOnAHoverControl",
                .control = "hover",
                .steps = {{'m', {40, 20}}, {'d', {50, 25}}, {'u', {50, 25}}},
                .clicks = 1,
                .otherClicks = 0},
        Gesture{.what = "FingerTapOnAPlainButton",
                .control = "press",
                .steps = {{'d', {50, 125}}, {'u', {50, 125}}, {'l', {}}},
                .clicks = 1,
                .otherClicks = 0},
        Gesture{.what = "SlideWithinAChoice",
                .control = "choice",
                .steps = {{'d', {10, 210}}, {'m', {90, 210}}, {'m', {150, 210}}, {'u', {150, 210}}},
                .clicks = 1,
                .otherClicks = 0},
        Gesture{.what = "PressOnOneChoiceReleaseOnAnother",
                .control = "choice",
                .steps = {{'d', {10, 210}}, {'u', {310, 210}}},
                .clicks = 0,
                .otherClicks = 0},
        Gesture{.what = "ReleaseOffEveryControl",
                .control = "press",
                .steps = {{'d', {50, 125}}, {'u', {700, 400}}},
                .clicks = 0,
                .otherClicks = 0}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(WholeBoxHits, AnElementCanBeOneTargetGapsAndAll) {
  Harness h(fixtureLibrary(R"(
    "Pair": {"layers": [{"keyframes": [{"frame": 1, "symbol": "Box"}]},
                        {"keyframes": [{"frame": 1, "symbol": "Box", "x": 150}]}]})"));
  auto* pair = h.addToStage("Pair");
  EXPECT_EQ(h.rt().pointer().targetAt({125, 25}), nullptr);  // between the two shoes
  pair->setHitsWholeBox(true);
  EXPECT_EQ(h.rt().pointer().targetAt({125, 25}), pair);
  EXPECT_EQ(h.rt().pointer().targetAt({125, 75}), nullptr);  // outside its box
}

// A menu clip whose last frame signals, and a brush that is already playing when the signal's
// handler sends it back to frame 2; both on one tick.
const char* kSignalAndBrush = R"(
  "Menu": {"frames": 3, "actions": {"1": "stop", "3": ["stop", "signal opened"]},
           "layers": [{"keyframes": [{"frame": 1, "symbol": "Box"}]}]},
  "Brush": {"frames": 6, "actions": {"1": "stop", "6": "stop"},
            "layers": [{"keyframes": [{"frame": 1, "symbol": "Dot"}]}]},
  "Table": {"layers": [
    {"keyframes": [{"frame": 1, "symbol": "Menu", "name": "menu"}]},
    {"keyframes": [{"frame": 1, "symbol": "Brush", "name": "brush"}]}]})";

TEST(GotoAndPlay, TheFrameGoneToIsTheNextFrameDrawn) {
  Harness h(fixtureLibrary(kSignalAndBrush));
  auto* table = h.addToStage("Table");
  auto* menu = table->childAs<rt::Clip>("menu");
  auto* brush = table->childAs<rt::Clip>("brush");
  brush->gotoAndPlay(2);  // between ticks, as from a click
  h.tick();
  EXPECT_EQ(brush->currentFrame(), 2);
  h.tick();
  EXPECT_EQ(brush->currentFrame(), 3);

  menu->on("opened", "restart brush", [brush](rt::Event&) { brush->gotoAndPlay(2); });
  menu->play();
  h.tick(2);  // the menu reaches frame 3 and signals during this tick; the brush plays too
  EXPECT_EQ(menu->currentFrame(), 3);
  EXPECT_EQ(brush->currentFrame(), 2);
  h.tick();
  EXPECT_EQ(brush->currentFrame(), 3);
}

TEST(GotoAndPlay, PlayOnFromInputMovesOnTheNextTick) {
  Harness h(fixtureLibrary(kSignalAndBrush));
  auto* brush = h.addToStage("Table")->childAs<rt::Clip>("brush");
  brush->gotoAndStop(3);
  brush->play();  // frame 3 was drawn already
  h.tick();
  EXPECT_EQ(brush->currentFrame(), 4);
}

}  // namespace
