/*
 * Ties timers, tweens, listeners and anticipated art to one lifetime: whatever is started through
 * a scope is recorded here or tagged with its address, and end() undoes it all. Ending is final;
 * afterwards requests to start something are refused, with 0 or false where there is a result. A
 * scope made for a display object also attaches itself to that object.
 */
#include "platform/scope.hpp"

#include "platform/display_object.hpp"
#include "platform/runtime.hpp"

namespace rt {

Scope::Scope(Runtime& runtime) : runtime_(runtime) {}

Scope::Scope(DisplayObject& owner) : runtime_(owner.runtime()), owner_(&owner) {
  owner.attachScope(*this);
}

Scope::~Scope() {
  // Ends first, so the cleanups run while the scope is still attached to its owner.
  end();
  if (owner_) owner_->detachScope(*this);
}

TimerId Scope::after(int64_t delayMs, std::function<void()> fn) {
  if (ended_) return 0;
  // Fired timers leave stale ids here; cancelling those is a no-op, so they are pruned lazily.
  if (timers_.size() > 64)
    std::erase_if(timers_, [&](TimerId id) { return !runtime_.timers().pending(id); });
  TimerId id = runtime_.startUnscopedTimer(delayMs, std::move(fn));
  timers_.push_back(id);
  return id;
}

TweenId Scope::tween(DisplayObject& object, double seconds, const TweenTo& to) {
  if (ended_) return 0;
  if (tweens_.size() > 64)
    std::erase_if(tweens_, [&](TweenId id) { return !runtime_.tweens().exists(id); });
  TweenId id = runtime_.startTween(object, seconds, to);
  tweens_.push_back(id);
  return id;
}

// Only the object is passed on, so this is not limited to tweens this scope started.
void Scope::stopTweensOf(DisplayObject& object) {
  runtime_.tweens().stopOn(object);
}

bool Scope::listen(DisplayObject& target, std::string_view event, std::string_view handler,
                   Handler fn) {
  if (ended_) return false;
  // Recorded only once the target has accepted it, so end() does not try to remove a listener that
  // was refused.
  if (!target.on(event, handler, std::move(fn), this)) return false;
  // Entries of objects gone or keys removed by hand are pruned now and then.
  if (listening_.size() > 256)
    std::erase_if(listening_, [](const Listening& l) {
      DisplayObject* target = l.target.get();
      return !target || !target->hasListener(l.event, l.handler);
    });
  listening_.push_back({WeakRef<DisplayObject>(&target), std::string(event), std::string(handler)});
  return true;
}

void Scope::unlisten(DisplayObject& target, std::string_view event, std::string_view handler) {
  // The entry in listening_ stays behind until it is pruned or the scope ends.
  target.offOwned(event, handler, this);
}

void Scope::anticipate(std::string_view className, int frame) {
  if (!ended_) runtime_.anticipate(this, className, frame);
}

void Scope::anticipate(const Clip& clip, int firstFrame, int lastFrame) {
  if (!ended_) runtime_.anticipate(this, clip, firstFrame, lastFrame);
}

void Scope::forgetAnticipated() {
  runtime_.forgetAnticipated(this);
}

void Scope::onEnd(std::function<void()> cleanup) {
  if (ended_) {
    // Too late to store it, so it runs at once and is not lost.
    cleanup();
    return;
  }
  cleanups_.push_back(std::move(cleanup));
}

void Scope::end() {
  if (ended_) return;
  // Set before anything is undone: a cleanup that calls end() again returns at once, and one that
  // tries to start a timer gets 0.
  ended_ = true;
  for (TimerId id : timers_) runtime_.timers().cancel(id);
  for (TweenId id : tweens_) runtime_.tweens().kill(id);
  timers_.clear();
  tweens_.clear();
  // Anticipations are matched by this address, which a later scope could reuse.
  runtime_.forgetAnticipated(this);
  auto listening = std::move(listening_);
  listening_.clear();
  for (const Listening& l : listening)
    if (DisplayObject* target = l.target.get()) target->offOwned(l.event, l.handler, this);
  // Cleanups run last, in the order they were added, with the timers, tweens and listeners already
  // gone.
  auto cleanups = std::move(cleanups_);
  cleanups_.clear();
  for (auto& c : cleanups) c();
}

}  // namespace rt
