/*
 * Feeds pointer positions, presses, releases and keys into small scenes and checks which listeners
 * run, in which order and with which target, as well as how drags, the hand cursor and button
 * frames respond. Most tests share a fixture that records listener calls as text, so a whole
 * sequence is compared at once. Tests that need other symbols or another rasteriser build their
 * own harness or runtime. A drag test moves the pointer before starting the drag, since the object
 * jumps to the pointer's last position.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/clip.hpp"
#include "runtime/fixture.hpp"
#include "support/harness.hpp"

namespace {

using testing_support::fixtureLibrary;
using testing_support::Harness;

// "Scene": a card (holding a face box) at 0,0; a box "top" over the card's left part at 0,0;
// two spots at 200,0 and 300,0; a dot "tool"; everything one unit = one stage unit.
const char* kScene = R"(
  "Card": {"layers": [{"keyframes": [{"frame": 1, "symbol": "Box", "name": "face"}]}]},
  "Spot": {"layers": [{"keyframes": [{"frame": 1, "symbol": "Box"}]}]},
  "Tool": {"layers": [{"keyframes": [{"frame": 1, "symbol": "Dot", "name": "tip"}]}]},
  "Scene": {"layers": [
    {"keyframes": [{"frame": 1, "symbol": "Card", "name": "card"}]},
    {"keyframes": [{"frame": 1, "symbol": "Spot", "name": "top", "sx": 0.5}]},
    {"keyframes": [{"frame": 1, "symbol": "Spot", "name": "spot1", "x": 200}]},
    {"keyframes": [{"frame": 1, "symbol": "Spot", "name": "spot2", "x": 300}]},
    {"keyframes": [{"frame": 1, "symbol": "Tool", "name": "tool", "x": 600, "y": 300}]}]})";

// Each test gets a new fixture, so listeners, positions and recorded calls do not carry over from
// one to the next.
class PointerEvents : public testing::Test {
 protected:
  PointerEvents() : h(fixtureLibrary(kScene)) { scene = h.addToStage("Scene"); }
  // The path must exist in the scene, because the result is dereferenced at once.
  rt::DisplayObject& at(const char* path) { return *testing_support::find(*scene, path); }
  // Notes "<event> <currentTarget>/<target>" for each listed object.
  void note(std::initializer_list<const char*> paths, std::string_view event) {
    for (const char* p : paths)
      at(p).on(event, "note", [this, event](rt::Event& e) {
        // The lambda keeps only a view of the event name, so the characters passed to note must
        // outlive the listener.
        seen.push_back(std::string(event) + " " + e.currentTarget->name() + "/" + e.target->name());
      });
  }
  Harness h;
  rt::DisplayObject* scene = nullptr;
  std::vector<std::string> seen;
};

TEST_F(PointerEvents, ClickBubblesWithTargetAndCurrentTarget) {
  note({"card", ""}, rt::events::click);  // "" is the scene itself
  h.click(80, 10);                        // right of "top", on the card's face
  // The target is the card, not the named face box inside it. The scene's own name is empty, hence
  // nothing before the slash in the second entry.
  EXPECT_EQ(seen, (std::vector<std::string>{"click card/card", "click /card"}));
}

TEST_F(PointerEvents, ClickNeedsDownAndUpOnTheSameObject) {
  note({"spot1", "spot2"}, rt::events::click);
  h.down(210, 10);
  h.up(310, 10);
  // Only the two spots are listened to, so this says nothing about a click on their common parent.
  EXPECT_TRUE(seen.empty());
}

TEST_F(PointerEvents, HiddenObjectsArePassedAlphaZeroOnesAreNot) {
  note({"top", "card"}, rt::events::click);
  at("top").setAlpha(0);
  h.click(10, 10);
  at("top").setVisible(false);
  h.click(10, 10);
  // The two are siblings, so a click on "top" does not bubble through "card" and each click leaves
  // one entry.
  EXPECT_EQ(seen, (std::vector<std::string>{"click top/top", "click card/card"}));
}

TEST_F(PointerEvents, ListenersAreKeyedByHandlerName) {
  int calls = 0;
  // Registering again under the same key adds nothing, so one click counts 1 and not 3.
  for (int i = 0; i < 3; ++i)
    at("spot1").on(rt::events::click, "count", [&](rt::Event&) { ++calls; });
  h.click(210, 10);
  EXPECT_EQ(calls, 1);
  at("spot1").off(rt::events::click, "count");
  h.click(210, 10);
  EXPECT_EQ(calls, 1);
}

TEST_F(PointerEvents, ListenersChangedDuringDispatchTakeEffectSafely) {
  auto& spot = at("spot1");
  std::vector<std::string> calls;
  // What the handler captured (held by nobody else) outlives its removal until it returns.
  spot.on(rt::events::click, "a", [&, name = std::make_shared<std::string>("a")](rt::Event&) {
    spot.off(rt::events::click, "a");  // itself, while running
    calls.push_back(*name);
    spot.off(rt::events::click, "b");  // a later one: it must not run
    spot.on(rt::events::click, "c", [&](rt::Event&) { calls.push_back("c"); });
  });
  spot.on(rt::events::click, "b", [&](rt::Event&) { calls.push_back("b"); });
  h.click(210, 10);
  EXPECT_EQ(calls, std::vector<std::string>{"a"});  // "c" was added during the dispatch
  // Only "c" is left by now, so this click adds a single entry.
  h.click(210, 10);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "c"}));
}

TEST_F(PointerEvents, HitTestingUsesTheDrawnPixels) {
  // A rasteriser whose shapes cover only their left half.
  struct LeftHalf final : rt::Rasteriser {
    std::shared_ptr<const rt::CoverageMask> coverage(const rt::Symbol& s) override {
      auto m = std::make_shared<rt::CoverageMask>();
      m->resize(static_cast<int>(s.shape.width), static_cast<int>(s.shape.height));
      // Sets x from 0 up to but not including width / 2; the right half relies on resize leaving
      // its pixels clear.
      for (int y = 0; y < m->height; ++y)
        for (int x = 0; x < m->width / 2; ++x) m->set(x, y);
      return m;
    }
  };
  // Declared before the runtime that uses it, so it is destroyed after it.
  LeftHalf pixels;
  Harness own(fixtureLibrary(kScene));
  // The harness's rasteriser is a member; swap in the pixel one by rebuilding the runtime view.
  rt::Runtime runtime(own.library(), own.clock,
                      {own.log, own.random, pixels, own.sound, own.links, own.system});
  // The scene has to be built by this runtime for its pointer to test hits against the half masks.
  auto& s = runtime.stage().addChild(runtime.build("Scene"));
  // spot1 starts at x 200, so the two points lie 10 and 70 units into it.
  EXPECT_EQ(runtime.pointer().targetAt({210, 10}), s.childByName("spot1"));
  EXPECT_EQ(runtime.pointer().targetAt({270, 10}), nullptr);  // right half: nothing drawn
}

TEST_F(PointerEvents, OverAndOutReachObjectsBeneathATransparentDraggedTool) {
  note({"spot1", "spot2"}, rt::events::pointerOver);
  // The key "note" can be used again on the same objects because keys are held per event.
  note({"spot1", "spot2"}, rt::events::pointerOut);
  auto& tool = at("tool");
  // Lets hit testing look past the tool, which stays under the pointer for the whole drag.
  tool.setPointerTransparent(true);
  h.move(150, 20);
  h.rt().pointer().startDrag(tool);
  EXPECT_EQ(tool.x(), 150);  // its origin jumps under the pointer
  EXPECT_EQ(tool.y(), 20);
  // 205 enters spot1, 215 stays inside and adds nothing, 305 leaves spot1 before entering spot2,
  // and 420 leaves spot2.
  for (double x : {205.0, 215.0, 305.0, 420.0}) h.move(x, 20);
  EXPECT_EQ(tool.x(), 420);
  EXPECT_EQ(seen, (std::vector<std::string>{"pointerOver spot1/spot1", "pointerOut spot1/spot1",
                                            "pointerOver spot2/spot2", "pointerOut spot2/spot2"}));
}

TEST_F(PointerEvents, DraggingAnotherObjectEndsTheFirstDrag) {
  auto& a = at("spot1");
  auto& b = at("spot2");
  h.move(10, 400);
  h.rt().pointer().startDrag(a);
  h.rt().pointer().startDrag(b);
  h.move(50, 420);
  // Starting its drag had already brought the first object to x 10; it stays there while the
  // second follows to 50.
  EXPECT_EQ(a.x(), 10);
  EXPECT_EQ(b.x(), 50);
  EXPECT_EQ(b.y(), 420);
}

TEST_F(PointerEvents, DragFollowsInTheParentsUnits) {
  auto& tool = at("tool");
  scene->setPosition(100, 50);
  scene->setScale(2, 2);
  h.move(300, 250);
  h.rt().pointer().startDrag(tool);
  // The stage point is taken back through the scene's offset and scale: (300 - 100) / 2 = 100
  // across and (250 - 50) / 2 = 100 down.
  EXPECT_EQ(tool.x(), 100);
  EXPECT_EQ(tool.y(), 100);
}

TEST_F(PointerEvents, HandCursorFollowsButtonMode) {
  at("spot1").setButtonMode(true);
  h.move(210, 10);
  EXPECT_TRUE(h.rt().pointer().handCursor());
  h.move(310, 10);
  EXPECT_FALSE(h.rt().pointer().handCursor());
}

TEST_F(PointerEvents, OverlapUsesBoxesInStageUnits) {
  auto& tip = *testing_support::find(*scene, "tool.tip");
  auto& spot = at("spot1");
  // The tip lies one level deeper than the spot, yet the boxes compare directly because both are
  // in stage units. The tool still stands at 600,300 here.
  EXPECT_FALSE(tip.stageBounds().overlaps(spot.stageBounds()));
  at("tool").setPosition(295, 45);  // the 10x10 tip's corner dips into the spot
  EXPECT_TRUE(tip.stageBounds().overlaps(spot.stageBounds()));
  // The tip sits at the tool's origin and nothing is scaled, so its box starts at the tool's
  // position.
  EXPECT_EQ(tip.stageBounds(), (rt::Rect{295, 45, 10, 10}));
}

TEST_F(PointerEvents, PlainButtonsShowUpOverAndDown) {
  Harness b(fixtureLibrary(R"(
    "Btn": {"button": true, "frames": 3, "layers": [{"keyframes": [{"frame": 1, "symbol": "Box"}]}]})"));
  auto* btn = b.addAs<rt::Clip>("Btn");
  ASSERT_NE(btn, nullptr);
  // Four ticks, not three: a playing clip of three frames would go 2, 3, 1, 2, so three ticks
  // would end on frame 1 and look like standing still.
  b.tick(4);
  EXPECT_EQ(btn->currentFrame(), 1);  // it never plays by itself
  b.move(10, 10);
  EXPECT_EQ(btn->currentFrame(), 2);
  EXPECT_TRUE(b.rt().pointer().handCursor());
  b.down(10, 10);
  EXPECT_EQ(btn->currentFrame(), 3);
  b.up(10, 10);
  // The pointer is still over the button after the release, so it returns to the over frame and
  // not to the first.
  EXPECT_EQ(btn->currentFrame(), 2);
  b.rt().pointer().leave();
  EXPECT_EQ(btn->currentFrame(), 1);
}

TEST(Keys, HandlersCanCancelTheDefaultAndStopDelivery) {
  Harness h(fixtureLibrary(""));
  std::vector<std::string> calls;
  auto& stage = h.rt().stage();
  stage.on(rt::events::keyDown, "first", [&](rt::Event& e) {
    calls.push_back("first");
    if (e.key == rt::Key::Back) {
      e.preventDefault();
      e.stopImmediatePropagation();
    }
  });
  stage.on(rt::events::keyDown, "second", [&](rt::Event&) { calls.push_back("second"); });
  // The result says whether a handler cancelled the default, which happens for Back alone.
  EXPECT_TRUE(h.key(rt::Key::Back));
  EXPECT_FALSE(h.key(rt::Key::Search));
  // Back stops at the first handler, even though the second is on the same object; Search reaches
  // both, making three entries.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "first", "second"}));
}

}  // namespace
