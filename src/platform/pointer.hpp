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

  Runtime& runtime_;
  Point position_;
  bool inside_ = false;
  bool hideCursor_ = false;
  Ref hover_, drag_;
  std::vector<Ref> pressed_;  // the pressed target and its parents, deepest first
};

}  // namespace rt
