#include "platform/pointer.hpp"

#include <algorithm>
#include <vector>

#include "platform/display_object.hpp"
#include "platform/runtime.hpp"

namespace rt {
namespace {

// Deepest drawn object under the point, as the chain from `o` down to it.
bool hitChain(DisplayObject& o, const Affine& m, Point p, std::vector<DisplayObject*>& chain) {
  if (!o.visible() || o.retired() || o.pointerTransparent()) return false;
  chain.push_back(&o);
  for (size_t i = o.numChildren(); i-- > 0;) {
    DisplayObject& c = *o.childAt(i);
    if (hitChain(c, m * c.localTransform(), p, chain)) return true;
  }
  if (!o.localContentBounds().empty() && m.invertible() && o.hitsContent(m.inverse().apply(p)))
    return true;
  if (o.hitsWholeBox() && o.stageBounds().contains(p)) return true;
  chain.pop_back();
  return false;
}

}  // namespace

Pointer::Pointer(Runtime& runtime) : runtime_(runtime) {}

DisplayObject* Pointer::targetAt(Point p) const {
  std::vector<DisplayObject*> chain;
  DisplayObject& stage = runtime_.stage();
  if (!hitChain(stage, stage.localTransform(), p, chain)) return nullptr;
  DisplayObject* target = nullptr;
  for (DisplayObject* o : chain) {
    if (o != &stage && o->pointerEnabled() && !o->isLeaf()) target = o;
    if (!o->childrenPointerEnabled()) break;
  }
  return target;
}

bool Pointer::handCursor() const {
  for (DisplayObject* o = hover_.get(); o; o = o->parent())
    if (o->buttonMode()) return true;
  return false;
}

void Pointer::send(DisplayObject* target, std::string_view type) {
  if (!target) return;
  auto guard = runtime_.dispatchGuard();
  std::vector<Ref> path;
  for (DisplayObject* o = target; o; o = o->parent()) {
    Ref r;
    r.set(o);
    path.push_back(r);
  }
  Event e;
  e.type = type;
  e.target = target;
  e.stagePoint = position_;
  e.bubbles = true;
  for (const Ref& r : path) {
    DisplayObject* o = r.get();
    if (!o) continue;
    o->deliver(e);
    if (e.propagationStopped) break;
  }
}

void Pointer::follow() {
  DisplayObject* d = drag_.get();
  if (!d || d->retired()) return;
  Point local = d->parent() ? d->parent()->stageToLocal(position_) : position_;
  if (carrying_) local = {local.x - grab_.x, local.y - grab_.y};
  d->setPosition(local.x, local.y);
}

void Pointer::offerDrag() {
  if (!pressing_ || offered_ || pressed_.empty()) return;
  double dx = position_.x - pressAt_.x, dy = position_.y - pressAt_.y;
  if (dx * dx + dy * dy <= kDragSlop * kDragSlop) return;
  offered_ = true;
  DisplayObject* target = pressed_.front().get();
  if (!target || target->retired()) return;
  uint64_t before = drags_;
  send(target, events::dragStart);
  taken_ = drags_ != before;
}

DisplayObject* Pointer::endCarry() {
  DisplayObject* d = carrying_ ? drag_.get() : nullptr;
  if (d) d->setRaised(false);
  if (carrying_) {
    drag_.set(nullptr);
    carrying_ = false;
  }
  return d && !d->retired() ? d : nullptr;
}

void Pointer::updateHover() {
  DisplayObject* now = inside_ ? targetAt(position_) : nullptr;
  DisplayObject* before = hover_.get();
  if (now == before) return;
  hover_.set(now);
  auto guard = runtime_.dispatchGuard();
  if (before && !before->retired()) send(before, events::pointerOut);
  send(now, events::pointerOver);
}

void Pointer::settleHover() {
  // An over handler may swap the parts under the pointer (a hover frame); the new part then
  // gets its own over. A few rounds settle any sane art; the bound keeps a control whose
  // frames keep swapping from spinning.
  for (int round = 0; round < 4; ++round) {
    DisplayObject* before = hover_.get();
    updateHover();
    if (hover_.get() == before) return;
  }
}

void Pointer::move(Point p) {
  position_ = p;
  inside_ = true;
  follow();
  auto guard = runtime_.dispatchGuard();
  settleHover();
  offerDrag();
}

void Pointer::down(Point p) {
  auto guard = runtime_.dispatchGuard();
  // A press while something is carried: the release of the press that carries it was never
  // seen (a second device, a lost event). That carry is over where it stands.
  cancelCarry();
  pressing_ = false;  // the move to the press point is no slide
  move(p);
  DisplayObject* t = hover_.get();
  pressed_.clear();
  for (DisplayObject* o = t; o; o = o->parent()) pressed_.emplace_back().set(o);
  pressing_ = true;
  pressAt_ = p;
  offered_ = taken_ = false;
  send(t, events::pointerDown);
}

void Pointer::up(Point p) {
  auto guard = runtime_.dispatchGuard();
  move(p);
  double dx = p.x - pressAt_.x, dy = p.y - pressAt_.y;
  bool slid = pressing_ && taken_ && dx * dx + dy * dy > kDragSlop * kDragSlop;
  pressing_ = false;
  Ref carried;
  carried.set(endCarry());
  if (DisplayObject* c = carried.get(); c && !slid) c->setPosition(carryHome_.x, carryHome_.y);
  if (carried.get() && !slid) {
    // A tap after all: what lies under the press point, now that the object is back.
    auto settle = runtime_.dispatchGuard();
    settleHover();
  }
  DisplayObject* t = hover_.get();
  std::vector<Ref> released;
  for (DisplayObject* o = t; o; o = o->parent()) released.emplace_back().set(o);
  std::vector<Ref> pressed = std::move(pressed_);
  pressed_.clear();
  send(t, events::pointerUp);
  if (slid) {
    send(carried.get(), events::drop);
    return;
  }
  // The deepest object of the release's chain that the press's chain holds too, and that is
  // still in play after the up handlers ran. The stage itself never gets a click.
  DisplayObject* stage = &runtime_.stage();
  for (const Ref& r : released) {
    DisplayObject* o = r.get();
    if (!o || o == stage || o->retired()) continue;
    bool alsoPressed =
        std::any_of(pressed.begin(), pressed.end(), [o](const Ref& pr) { return pr.get() == o; });
    if (!alsoPressed || !o->pointerEnabled() || o->isLeaf()) continue;
    send(o, events::click);
    return;
  }
}

void Pointer::leave() {
  inside_ = false;
  pressed_.clear();
  pressing_ = false;
  auto guard = runtime_.dispatchGuard();
  Ref carried;
  carried.set(endCarry());
  updateHover();
  send(carried.get(), events::dragCancel);
}

void Pointer::cancelCarry() {
  if (!carrying()) return;
  auto guard = runtime_.dispatchGuard();
  Ref carried;
  carried.set(endCarry());
  send(carried.get(), events::dragCancel);
}

void Pointer::startDrag(DisplayObject& object, bool hideCursor) {
  endCarry();
  drag_.set(&object);
  carrying_ = false;
  hideCursor_ = hideCursor;
  ++drags_;
  follow();
}

void Pointer::carry(DisplayObject& object) {
  endCarry();
  drag_.set(&object);
  object.setRaised(true);
  carrying_ = true;
  hideCursor_ = false;
  ++drags_;
  carryHome_ = {object.x(), object.y()};
  // Held where the press came down, so the slide so far is made up at once.
  Point at = pressing_ ? pressAt_ : position_;
  Point local = object.parent() ? object.parent()->stageToLocal(at) : at;
  grab_ = {local.x - object.x(), local.y - object.y()};
  follow();
}

void Pointer::stopDrag() {
  endCarry();
  drag_.set(nullptr);
  carrying_ = false;
  hideCursor_ = false;
}

bool Pointer::cursorHidden() const {
  DisplayObject* d = drag_.get();
  if (!hideCursor_ || !d || d->retired() || !d->onStage() || !d->visible()) return false;
  // Over something above the tool's own layer (a dialog, an advertisement) the cursor is
  // needed again.
  for (DisplayObject* o = hover_.get(); o; o = o->parent())
    if (o == d->parent()) return true;
  return hover_.get() == nullptr;
}

}  // namespace rt
