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
  d->setPosition(local.x, local.y);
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
}

void Pointer::down(Point p) {
  auto guard = runtime_.dispatchGuard();
  move(p);
  DisplayObject* t = hover_.get();
  pressed_.clear();
  for (DisplayObject* o = t; o; o = o->parent()) pressed_.emplace_back().set(o);
  send(t, events::pointerDown);
}

void Pointer::up(Point p) {
  auto guard = runtime_.dispatchGuard();
  move(p);
  DisplayObject* t = hover_.get();
  std::vector<Ref> released;
  for (DisplayObject* o = t; o; o = o->parent()) released.emplace_back().set(o);
  std::vector<Ref> pressed = std::move(pressed_);
  pressed_.clear();
  send(t, events::pointerUp);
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
  auto guard = runtime_.dispatchGuard();
  updateHover();
}

void Pointer::startDrag(DisplayObject& object, bool hideCursor) {
  drag_.set(&object);
  hideCursor_ = hideCursor;
  follow();
}

void Pointer::stopDrag() {
  drag_.set(nullptr);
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
