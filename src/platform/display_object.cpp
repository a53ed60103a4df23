/*
 * Keeps the display tree and its listeners: children are owned from bottom to top, and transforms,
 * bounds and visibility are worked out by walking the tree when asked for. Events reach handlers
 * through deliver(), which runs over a snapshot, so handlers may add and remove listeners
 * meanwhile. Removing a child passes its ownership to the caller, while markRetired() ends the
 * scopes of a whole subtree without destroying anything.
 */
#include "platform/display_object.hpp"

#include <algorithm>

#include "platform/runtime.hpp"
#include "platform/scope.hpp"
#include "platform/weak_ref.hpp"

namespace rt {

// Shared between listeners_ and the snapshots of deliver(): a listener removed during a dispatch
// stays valid there, and `active` tells the loop to skip it. The owner is only compared, so it
// serves as a tag.
struct DisplayObject::Listener {
  std::string event;
  std::string handler;
  Handler fn;
  const void* owner = nullptr;
  bool active = true;
};

DisplayObject::DisplayObject(Runtime& runtime) : runtime_(&runtime) {
  runtime.noteObject(1);
}

DisplayObject::~DisplayObject() {
  // Scopes are members of subclasses and were destroyed already; nothing to end here.
  for (auto& l : listeners_) l->active = false;
  runtime_->noteObject(-1);
}

DisplayObject* DisplayObject::childAt(size_t index) const {
  return index < children_.size() ? children_[index].get() : nullptr;
}

DisplayObject* DisplayObject::childByName(std::string_view name) const {
  for (const auto& c : children_)
    if (c->name_ == name) return c.get();
  return nullptr;
}

size_t DisplayObject::indexOf(const DisplayObject& child) const {
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == &child) return i;
  return children_.size();
}

void DisplayObject::insertChild(size_t index, std::unique_ptr<DisplayObject> child) {
  if (!child) return;
  if (child->parent_) {
    // Moving an object that already has a parent would leave two owners; refuse it.
    runtime_->log().line("display tree: an object with a parent cannot be added again");
    return;
  }
  child->parent_ = this;
  // An index past the end puts the child on top.
  index = std::min(index, children_.size());
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
}

std::unique_ptr<DisplayObject> DisplayObject::removeChildAt(size_t index) {
  if (index >= children_.size()) return nullptr;
  std::unique_ptr<DisplayObject> child = std::move(children_[index]);
  children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
  child->parent_ = nullptr;
  // The hook runs when the child has already left the list and has no parent, but is still alive.
  // A caller that drops the returned pointer destroys the child at once, without the delay that
  // Runtime::retire() gives.
  childRemoved(*child);
  return child;
}

std::unique_ptr<DisplayObject> DisplayObject::removeChild(DisplayObject& child) {
  // For an object that is not a child, indexOf() gives children_.size(), which removeChildAt()
  // answers with null.
  return removeChildAt(indexOf(child));
}

Affine DisplayObject::localTransform() const {
  return Affine::fromParts(x_, y_, scaleX_, scaleY_, rotation_);
}

Affine DisplayObject::stageTransform() const {
  Affine m = localTransform();
  // Each parent is multiplied on the left: for a child C in B in A the result is A * B * C, so a
  // point goes through C's own transform first.
  for (const DisplayObject* p = parent_; p; p = p->parent_) m = p->localTransform() * m;
  return m;
}

namespace {
void unite(const DisplayObject& o, const Affine& m, Rect& out) {
  // A hidden object leaves out its whole subtree. `m` already leads from this object's units to
  // the stage, so each child only adds its own transform.
  if (!o.visible()) return;
  Rect own = o.localContentBounds();
  if (!own.empty()) out = out.united(m.mapRect(own));
  for (size_t i = 0; i < o.numChildren(); ++i) {
    const DisplayObject& c = *o.childAt(i);
    unite(c, m * c.localTransform(), out);
  }
}
}  // namespace

Rect DisplayObject::stageBounds() const {
  Rect r;
  // The walk starts at this object, so a hidden parent does not empty the box; shownOnStage() is
  // the test that includes the parents.
  unite(*this, stageTransform(), r);
  return r;
}

bool DisplayObject::shownOnStage() const {
  const DisplayObject* o = this;
  for (; o->parent_; o = o->parent_)
    if (!o->visible_) return false;
  // The loop stops at the topmost object without testing it, so its flag is tested here. A subtree
  // detached from the stage fails the comparison even when all of it is visible.
  return o == &runtime_->stage() && o->visible_;
}

bool DisplayObject::onStage() const {
  const DisplayObject* top = this;
  while (top->parent_) top = top->parent_;
  return top == &runtime_->stage();
}

auto DisplayObject::findListener(std::string_view event, std::string_view handler) const
    -> std::vector<std::shared_ptr<Listener>>::const_iterator {
  // on() admits a key only once, so the first match is the only one.
  return std::find_if(listeners_.begin(), listeners_.end(),
                      [&](const auto& l) { return l->event == event && l->handler == handler; });
}

bool DisplayObject::on(std::string_view event, std::string_view handler, Handler fn,
                       const void* owner) {
  if (auto it = findListener(event, handler); it != listeners_.end()) {
    // Silent only for a non-null owner repeating its own key. Without an owner, a repeated key is
    // logged even if the same code added it.
    if (owner == nullptr || (*it)->owner != owner)
      runtime_->log().line("listener " + std::string(event) + "/" + std::string(handler) + " on " +
                           (name_.empty() ? std::string(className()) : name_) +
                           " is already taken: the new handler is not added");
    return false;
  }
  auto l = std::make_shared<Listener>();
  l->event = event;
  l->handler = handler;
  l->fn = std::move(fn);
  l->owner = owner;
  listeners_.push_back(std::move(l));
  return true;
}

void DisplayObject::off(std::string_view event, std::string_view handler) {
  auto it = findListener(event, handler);
  if (it == listeners_.end()) return;
  (*it)->active = false;
  listeners_.erase(it);
}

void DisplayObject::offOwned(std::string_view event, std::string_view handler, const void* owner) {
  auto it = findListener(event, handler);
  // A key held by another owner stays hooked, so one visit cannot take away the handler of
  // another.
  if (it == listeners_.end() || (*it)->owner != owner) return;
  (*it)->active = false;
  listeners_.erase(it);
}

bool DisplayObject::hasListener(std::string_view event, std::string_view handler) const {
  return findListener(event, handler) != listeners_.end();
}

size_t DisplayObject::listenerCount(std::string_view event) const {
  return static_cast<size_t>(std::count_if(listeners_.begin(), listeners_.end(),
                                           [&](const auto& l) { return l->event == event; }));
}

void DisplayObject::deliver(Event& event) {
  // The snapshot keeps listeners added now out of this delivery; `active` drops removed ones.
  std::vector<std::shared_ptr<Listener>> snapshot;
  for (const auto& l : listeners_)
    if (l->event == event.type) snapshot.push_back(l);
  if (snapshot.empty()) return;
  // A handler may destroy this object, so `self` is checked before each further listener and the
  // loop leaves without touching members.
  WeakRef<DisplayObject> self(this);
  // Objects that the handlers retire are kept from destruction while this guard is held.
  auto guard = runtime_->dispatchGuard();
  for (const auto& l : snapshot) {
    if (!self || event.immediateStopped) break;
    if (!l->active) continue;
    event.currentTarget = this;
    Handler fn = l->fn;  // the listener may remove itself and its closure while it runs
    fn(event);
  }
}

void DisplayObject::emit(std::string_view signal) {
  Event e;
  e.type = signal;
  e.target = this;
  // The listeners have run by the time this returns, and one of them may have destroyed the
  // object; a caller that goes on using it has to check, as Clip::runActions() does.
  deliver(e);
}

bool DisplayObject::hitsContent(Point) const {
  // A plain container draws nothing itself, so only its children can be hit, unless a subclass
  // overrides this.
  return false;
}

void DisplayObject::attachScope(Scope& scope) {
  scopes_.push_back(&scope);
}

void DisplayObject::detachScope(Scope& scope) {
  scopes_.erase(std::remove(scopes_.begin(), scopes_.end(), &scope), scopes_.end());
}

void DisplayObject::markRetired() {
  // Set before any scope ends, so code reached from end() already sees retired() as true.
  retired_ = true;
  // end() may detach scopes from this list; walk a copy.
  std::vector<Scope*> scopes = scopes_;
  for (Scope* s : scopes) s->end();
  // Children are marked after their parent's scopes have ended, and each ends its own scopes in
  // the same way.
  for (auto& c : children_) c->markRetired();
}

}  // namespace rt
