/*
 * These tests press, slide and release on one item and check which events it gets, where it ends
 * up and what the pointer still holds. The main test is driven by a table: each case gives a
 * slide, what the dragStart handler does with it and how the press ends, and runs once as a finger
 * and once as a mouse. Two further tests check that a slide is offered once per press and that a
 * carried item is drawn on top until it is let go.
 */
#include <gtest/gtest.h>

#include "runtime/fixture.hpp"
#include "support/harness.hpp"

namespace {

using testing_support::fixtureLibrary;
using testing_support::Harness;

// An item (a 100 x 50 box) at 200,0 on a scene.
const char* kScene = R"(
  "Item": {"layers": [{"keyframes": [{"frame": 1, "symbol": "Box"}]}]},
  "Scene": {"layers": [{"keyframes": [{"frame": 1, "symbol": "Item", "name": "item", "x": 200}]}]})";

// What a handler of dragStart does with the gesture.
enum class Take { Nothing, Carry, Hold };

// How the press ends: released at the slide's last point, the pointer leaving the stage
// there, or a second press elsewhere (its release never seen: a second device, a replay).
enum class Ending { Release, Leave, SecondPress };

struct Case {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores and must
  // differ from case to case.
  const char* name;
  Take take;
  std::vector<rt::Point> slide;  // after the press at 250,25; the last point is the release
  // What the item hears, in order; a drop also carries its stage point, as in "drop 520,320".
  std::vector<std::string> events;
  rt::Point itemAfter;
  Ending ending = Ending::Release;
};

// Google Test finds this by argument type and prints the case's name in place of its raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

// A finger arrives where it presses and leaves once lifted; a mouse moves there first and
// stays. Both must give the same gestures.
enum class Hand { Finger, Mouse };

class Gestures : public testing::TestWithParam<std::tuple<Case, Hand>> {
 protected:
  Gestures() : h(fixtureLibrary(kScene)) {
    scene = h.addToStage("Scene");
    item = scene->childByName("item");
  }
  // Records an event in `seen`. The listener keeps the string_view and not a copy of the text, so
  // pass only names that outlive the item, such as the rt::events constants.
  void note(std::string_view event) {
    item->on(event, "note", [this, event](rt::Event& e) {
      std::string what(event);
      if (event == rt::events::drop)
        what +=
            " " + testing_support::num(e.stagePoint.x) + "," + testing_support::num(e.stagePoint.y);
      seen.push_back(what);
    });
  }
  Harness h;
  rt::DisplayObject* scene = nullptr;
  rt::DisplayObject* item = nullptr;
  std::vector<std::string> seen;
};

TEST_P(Gestures, PressAndSlide) {
  const auto& [c, hand] = GetParam();
  for (auto e :
       {rt::events::dragStart, rt::events::drop, rt::events::dragCancel, rt::events::click})
    note(e);
  rt::Pointer& pointer = h.rt().pointer();
  // carry() and startDrag() are called from inside the dragStart handler, the moment at which an
  // item may take the gesture; with Take::Nothing the slide goes on untaken.
  item->on(rt::events::dragStart, "take", [&, take = c.take](rt::Event&) {
    if (take == Take::Carry) pointer.carry(*item);
    if (take == Take::Hold) pointer.startDrag(*item);
  });
  if (hand == Hand::Mouse) h.move(250, 25);
  h.down(250, 25);
  // Sends every point but the last, which belongs to the ending. A case with one point, such as
  // the plain tap, therefore makes no move between press and release.
  for (size_t i = 0; i + 1 < c.slide.size(); ++i) h.move(c.slide[i].x, c.slide[i].y);
  rt::Point last = c.slide.back();
  // These two endings have no release at the last point, so a move has to bring the pointer there
  // first.
  if (c.ending == Ending::Leave) {
    h.move(last.x, last.y);
    pointer.leave();
  } else if (c.ending == Ending::SecondPress) {
    h.move(last.x, last.y);
    // 700,400 is well off the item, which by then covers 370,175 to 470,225, so the second press
    // adds no click of its own to `seen`.
    h.down(700, 400);
    h.up(700, 400);
    if (hand == Hand::Finger) pointer.leave();
  } else {
    // No move comes before this release, so the release itself must bring a carried item to its
    // last place.
    h.up(last.x, last.y);
    if (hand == Hand::Finger) pointer.leave();
  }
  EXPECT_EQ(seen, c.events);
  EXPECT_EQ(item->x(), c.itemAfter.x);
  EXPECT_EQ(item->y(), c.itemAfter.y);
  EXPECT_FALSE(pointer.carrying());
  // Held, the item goes on following; otherwise nothing does.
  EXPECT_EQ(pointer.dragged(), c.take == Take::Hold && c.slide.size() > 1 ? item : nullptr);
}

// The press at 250,25 lies 50,25 inside the item at 200,0, and a carried item keeps that offset:
// released at 520,320 it stands at 470,295. A held item instead puts its own origin at the
// pointer, hence 330,110. The wobble to 256,31 is about 8.5 away and still a tap, while 270,25 is
// 20 away and starts a drag. A carry that ends at 252,27, close to the press, goes back to 200,0
// and clicks.
const Case kCases[] = {
    {.name = "ATapIsATap",
     .take = Take::Carry,
     .slide = {{250, 25}},
     .events = {"click"},
     .itemAfter = {200, 0}},
    {.name = "AWobbleWithinTheSlopStaysATap",
     .take = Take::Carry,
     .slide = {{256, 31}, {253, 22}},
     .events = {"click"},
     .itemAfter = {200, 0}},
    {.name = "ASlideNobodyTakesStillClicksWhereItEnds",
     .take = Take::Nothing,
     .slide = {{270, 25}, {290, 30}},
     .events = {"dragStart", "click"},
     .itemAfter = {200, 0}},
    {.name = "ACarriedItemFollowsWhereItWasGrabbedAndIsDropped",
     .take = Take::Carry,
     .slide = {{300, 100}, {520, 320}},
     .events = {"dragStart", "drop 520,320"},
     .itemAfter = {470, 295}},
    {.name = "ASlideThatEndsWhereItBeganIsATap",
     .take = Take::Carry,
     .slide = {{400, 200}, {252, 27}},
     .events = {"dragStart", "click"},
     .itemAfter = {200, 0}},
    {.name = "LostOnTheWayTheCarryIsCancelledWhereItStands",
     .take = Take::Carry,
     .slide = {{300, 100}, {420, 200}},
     .events = {"dragStart", "dragCancel"},
     .itemAfter = {370, 175},
     .ending = Ending::Leave},
    {.name = "ASecondPressCancelsTheCarryWhereItStands",
     .take = Take::Carry,
     .slide = {{300, 100}, {420, 200}},
     .events = {"dragStart", "dragCancel"},
     .itemAfter = {370, 175},
     .ending = Ending::SecondPress},
    {.name = "AHeldToolStaysInHandAfterTheRelease",
     .take = Take::Hold,
     .slide = {{300, 100}, {330, 110}},
     .events = {"dragStart"},
     .itemAfter = {330, 110}},
};

// Eight cases for two hands make 16 tests, with names such as ATapIsATap_Finger.
INSTANTIATE_TEST_SUITE_P(EachHand, Gestures,
                         testing::Combine(testing::ValuesIn(kCases),
                                          testing::Values(Hand::Finger, Hand::Mouse)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) == Hand::Finger ? "_Finger" : "_Mouse");
                         });

TEST(Gesture, IsOfferedOncePerPressAndNotToAMoveWithoutAPress) {
  Harness h(fixtureLibrary(kScene));
  rt::DisplayObject* item = h.addToStage("Scene")->childByName("item");
  int offers = 0;
  item->on(rt::events::dragStart, "count", [&](rt::Event&) { ++offers; });
  h.move(250, 25);
  h.move(350, 25);  // the mouse passes over it, unpressed
  EXPECT_EQ(offers, 0);
  h.down(250, 25);
  // The first move is already 20 from the press and makes the offer; the two after it, in the same
  // press, must not repeat it.
  for (double x : {270.0, 290.0, 330.0}) h.move(x, 25);
  h.up(330, 25);
  EXPECT_EQ(offers, 1);
}

TEST(Gesture, WhatIsCarriedIsDrawnAboveEverythingElseUntilLetGo) {
  Harness h(fixtureLibrary(R"(
    "Item": {"layers": [{"keyframes": [{"frame": 1, "symbol": "Box"}]}]},
    "Scene": {"layers": [
      {"keyframes": [{"frame": 1, "symbol": "Item", "name": "item", "x": 200}]},
      {"keyframes": [{"frame": 1, "symbol": "Dot", "name": "above", "x": 400}]}]})"));
  rt::DisplayObject* item = h.addToStage("Scene")->childByName("item");
  item->on(rt::events::dragStart, "take", [&](rt::Event&) { h.rt().pointer().carry(*item); });
  // The draw list is rebuilt by hand because no tick runs between the events here. Its last entry
  // is the one drawn on top.
  auto last = [&] {
    h.rt().refreshDrawList();
    return h.rt().drawList().back().symbol->className;
  };
  EXPECT_EQ(last(), "Dot");
  h.down(250, 25);
  h.move(300, 40);
  // The dot's layer lies above the item's, so the box can come last only by being lifted out of
  // its layer. The two need not overlap for this to show.
  EXPECT_EQ(last(), "Box");
  h.up(300, 40);
  EXPECT_EQ(last(), "Dot");
}

}  // namespace
