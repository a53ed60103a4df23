#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/geometry.hpp"
#include "platform/weak_ref.hpp"

namespace rt {

class DisplayObject;
class Runtime;

// The one pointer (mouse or touch), in stage units. It finds the object under it by the
// drawn pixels, sends over and out as the target changes, down and up, and a click to the
// deepest object that both the press and the release landed in; all of them bubble up to
// the stage. Before a press or a release is aimed, the over and out handlers have run and
// the target is found again: a control whose hover frame swaps its parts still clicks, and
// so does a finger that slides from one part of an element to another.
//
// The target is the deepest non-leaf object hit: by its drawn pixels, or anywhere in its box
// for an object that asks for it. Hidden objects and pointer-transparent ones (with
// everything in them) are passed through; alpha does not matter.
class Pointer {
 public:
  explicit Pointer(Runtime& runtime);

  void down(Point stagePoint);
  void move(Point stagePoint);
  void up(Point stagePoint);
  // The pointer left the stage (touch ended, mouse left the window).
  void leave();

  // One object at a time follows the pointer, its origin at the pointer's position in its
  // parent's units; starting another drag ends the first. A carried tool may hide the system
  // cursor while the pointer is over the tool's own layer: it shows again over anything
  // above that layer, and when the drag stops or the tool is hidden or leaves play.
  void startDrag(DisplayObject& object, bool hideCursor = false);
  void stopDrag();
  bool cursorHidden() const;
  DisplayObject* dragged() const { return drag_.get(); }

  // Press and slide. Once a press has moved more than kDragSlop units from where it came
  // down, the pressed object is offered the gesture: `dragStart` goes to it and bubbles up,
  // once per press. A handler takes the gesture by carrying something (carry) or starting a
  // drag (startDrag); nobody taking it, the press goes on as a press and may still click.
  // A gesture taken gives no click at its release, unless the release comes back within
  // kDragSlop of the press: that is a tap after all, and what was carried is put back where
  // it was first. What is carried follows the pointer where it was grabbed (its origin does
  // not jump to the finger), drawn above everything else, until the release, when it gets
  // `drop` at the release point; if the pointer leaves the stage first, it gets `dragCancel`
  // where it stands, as it does when another press comes first (that release was lost).
  static constexpr double kDragSlop = 10;
  void carry(DisplayObject& object);
  bool carrying() const { return carrying_ && drag_.get(); }
  // Something opened over the game (a dialog): what is carried gets `dragCancel` where it
  // stands, and the rest of the press neither moves it nor drops it.
  void cancelCarry();

  DisplayObject* hovered() const { return hover_.get(); }
  Point position() const { return position_; }
  bool inside() const { return inside_; }
  // Whether the hand cursor should show: something over which the pointer is is in button mode.
  bool handCursor() const;

  DisplayObject* targetAt(Point stagePoint) const;

 private:
  using Ref = WeakRef<DisplayObject>;
  void follow();
  void updateHover();
  // Finds the target again until the over/out handlers stop changing what lies under it.
  void settleHover();
  void send(DisplayObject* target, std::string_view type);

  void offerDrag();
  // Ends a carry: the carried object, or null when nothing was carried.
  DisplayObject* endCarry();

  Runtime& runtime_;
  Point position_;
  bool inside_ = false;
  bool hideCursor_ = false;
  Ref hover_, drag_;
  std::vector<Ref> pressed_;  // the pressed target and its parents, deepest first
  // The gesture of the press under way.
  bool pressing_ = false;
  Point pressAt_;
  bool offered_ = false;  // dragStart was sent
  bool taken_ = false;    // a handler took it
  uint64_t drags_ = 0;    // counts startDrag and carry calls, to see a handler take a gesture
  // What is carried: the grab's offset from the object's origin, in its parent's units, and
  // where the object stood when it was picked up.
  bool carrying_ = false;
  Point grab_, carryHome_;
};

}  // namespace rt
