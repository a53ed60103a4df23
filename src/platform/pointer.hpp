#pragma once

#include <memory>
#include <string_view>

#include "platform/geometry.hpp"

namespace rt {

class DisplayObject;
class Runtime;

// The one pointer (mouse or touch), in stage units. It finds the object under it by the
// drawn pixels, sends over and out as the target changes, down and up, and a click when
// down and up land on the same object; all of them bubble up to the stage.
//
// The target is the deepest non-leaf object hit. Hidden objects and pointer-transparent
// ones (with everything in them) are passed through; alpha does not matter.
class Pointer {
 public:
  explicit Pointer(Runtime& runtime);

  void down(Point stagePoint);
  void move(Point stagePoint);
  void up(Point stagePoint);
  // The pointer left the stage (touch ended, mouse left the window).
  void leave();

  // One object at a time follows the pointer, its origin at the pointer's position in its
  // parent's units; starting another drag ends the first.
  void startDrag(DisplayObject& object);
  void stopDrag();
  DisplayObject* dragged() const { return drag_.get(); }

  DisplayObject* hovered() const { return hover_.get(); }
  Point position() const { return position_; }
  bool inside() const { return inside_; }
  // Whether the hand cursor should show: something over which the pointer is is in button mode.
  bool handCursor() const;

  DisplayObject* targetAt(Point stagePoint) const;

 private:
  struct Ref {
    DisplayObject* object = nullptr;
    std::weak_ptr<void> life;
    DisplayObject* get() const { return life.expired() ? nullptr : object; }
    void set(DisplayObject* o);
  };
  void follow();
  void updateHover();
  void send(DisplayObject* target, std::string_view type);

  Runtime& runtime_;
  Point position_;
  bool inside_ = false;
  Ref hover_, pressed_, drag_;
};

}  // namespace rt
