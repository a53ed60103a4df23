#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/draw_list.hpp"
#include "platform/event.hpp"
#include "platform/geometry.hpp"

namespace rt {

class Runtime;
class Scope;

// A node of the display tree. Children are owned; the parent pointer is not.
//
// Lifetime: an object taken out of the tree for good should go to Runtime::retire(), which
// ends its scopes at once (timers, tweens, subscriptions stop acting on it) and destroys it
// only after the event being dispatched has finished, so a handler may remove its own screen.
class DisplayObject {
 public:
  explicit DisplayObject(Runtime& runtime);
  virtual ~DisplayObject();
  DisplayObject(const DisplayObject&) = delete;
  DisplayObject& operator=(const DisplayObject&) = delete;

  Runtime& runtime() const { return *runtime_; }

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  // The art's class name, or what the object is when it has none.
  virtual std::string_view className() const { return "DisplayObject"; }

  double x() const { return x_; }
  double y() const { return y_; }
  double scaleX() const { return scaleX_; }
  double scaleY() const { return scaleY_; }
  double rotation() const { return rotation_; }
  double alpha() const { return alpha_; }
  bool visible() const { return visible_; }
  void setX(double v) { x_ = v; }
  void setY(double v) { y_ = v; }
  void setPosition(double x, double y) { x_ = x, y_ = y; }
  void setScale(double sx, double sy) { scaleX_ = sx, scaleY_ = sy; }
  void setRotation(double degrees) { rotation_ = degrees; }
  void setAlpha(double a) { alpha_ = a < 0 ? 0 : a > 1 ? 1 : a; }
  void setVisible(bool v) { visible_ = v; }

  // Whether the object itself, and whether its children, can be the target of pointer events.
  bool pointerEnabled() const { return pointerEnabled_; }
  bool childrenPointerEnabled() const { return childrenPointerEnabled_; }
  void setPointerEnabled(bool on) { pointerEnabled_ = on; }
  void setChildrenPointerEnabled(bool on) { childrenPointerEnabled_ = on; }
  // The pointer passes through the object and everything in it to what lies beneath.
  void setPointerTransparent(bool on) { pointerEnabled_ = childrenPointerEnabled_ = !on; }
  bool pointerTransparent() const { return !pointerEnabled_ && !childrenPointerEnabled_; }
  // The pointer hits the object anywhere inside its box, not only where it draws: a pair of
  // shoes or a necklace is one target for a finger, gaps and all.
  bool hitsWholeBox() const { return hitsWholeBox_; }
  void setHitsWholeBox(bool on) { hitsWholeBox_ = on; }
  // Drawn above everything else on the stage, where it stands (what a finger carries);
  // its place in the tree, and so for the pointer, does not change.
  bool raised() const { return raised_; }
  void setRaised(bool on) { raised_ = on; }
  // Shows the hand cursor while the pointer is over the object.
  bool buttonMode() const { return buttonMode_; }
  void setButtonMode(bool on) { buttonMode_ = on; }

  DisplayObject* parent() const { return parent_; }
  size_t numChildren() const { return children_.size(); }
  DisplayObject* childAt(size_t index) const;
  DisplayObject* childByName(std::string_view name) const;
  template <class T>
  T* childAs(std::string_view name) const {
    return dynamic_cast<T*>(childByName(name));
  }
  // Adds on top of the other children and returns the added object.
  template <class T>
  T& addChild(std::unique_ptr<T> child) {
    T& ref = *child;
    insertChild(children_.size(), std::move(child));
    return ref;
  }
  // Null when the index is out of range.
  std::unique_ptr<DisplayObject> removeChildAt(size_t index);
  std::unique_ptr<DisplayObject> removeChild(DisplayObject& child);
  size_t indexOf(const DisplayObject& child) const;

  Affine localTransform() const;
  Affine stageTransform() const;  // own units to stage units
  Point localToStage(Point p) const { return stageTransform().apply(p); }
  Point stageToLocal(Point p) const { return stageTransform().inverse().apply(p); }
  // Box of everything visible in the object, in stage units; empty when nothing is.
  Rect stageBounds() const;
  bool onStage() const;
  // On the stage, with the object and every one of its parents visible (alpha aside).
  bool shownOnStage() const;
  bool retired() const { return retired_; }

  // Listeners are keyed by event and handler name: adding a key twice keeps the first, and
  // on() returns whether it added anything. An owner (a Scope, through Scope::listen) may
  // re-add its own key as a no-op; a key taken by anyone else is a fault of the caller's
  // design (a stage visit reusing an element that kept an earlier visit's handler), so it is
  // written to the log. Removing is safe at any time, also during dispatch; one added during
  // a dispatch does not get the event being dispatched.
  bool on(std::string_view event, std::string_view handler, Handler fn,
          const void* owner = nullptr);
  void off(std::string_view event, std::string_view handler);
  // Removes the listener only when `owner` added it.
  void offOwned(std::string_view event, std::string_view handler, const void* owner);
  bool hasListener(std::string_view event, std::string_view handler) const;
  size_t listenerCount(std::string_view event) const;

  // Sends a named signal to this object's own listeners (it does not bubble).
  void emit(std::string_view signal);
  // Runs this object's listeners for the event, with it as the current target.
  void deliver(Event& event);

  // A token that expires when the object is destroyed.
  std::weak_ptr<void> lifeToken() const { return life_; }

  // Leaves (shapes, text, pixels) override these three.
  virtual Rect localContentBounds() const { return {}; }
  virtual bool hitsContent(Point local) const;
  virtual void appendContent(DrawList&, const Affine&, float /*alpha*/) const {}
  virtual bool isLeaf() const { return false; }

  // Scopes owned by this object (members of a subclass) register here, so that retiring it
  // ends them. A scope unregisters itself when destroyed.
  void attachScope(Scope& scope);
  void detachScope(Scope& scope);

 protected:
  // Called after a child left this object by removeChildAt.
  virtual void childRemoved(DisplayObject& /*child*/) {}
  void insertChild(size_t index, std::unique_ptr<DisplayObject> child);

 private:
  friend class Runtime;
  struct Listener;
  std::vector<std::shared_ptr<Listener>>::const_iterator findListener(
      std::string_view event, std::string_view handler) const;
  void markRetired();

  Runtime* runtime_;
  std::string name_;
  double x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0, alpha_ = 1;
  bool visible_ = true;
  bool pointerEnabled_ = true;
  bool childrenPointerEnabled_ = true;
  bool buttonMode_ = false;
  bool hitsWholeBox_ = false;
  bool raised_ = false;
  bool retired_ = false;
  DisplayObject* parent_ = nullptr;
  std::vector<std::unique_ptr<DisplayObject>> children_;
  std::vector<std::shared_ptr<Listener>> listeners_;
  std::vector<Scope*> scopes_;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace rt
