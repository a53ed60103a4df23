#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/event.hpp"
#include "platform/timers.hpp"
#include "platform/tweens.hpp"

namespace rt {

class Runtime;
class DisplayObject;
class Clip;

// What an owner (a screen, a stage visit) started and must stop when it ends: its timers,
// its tweens, its listeners on display objects and any subscription it registered a clean-up
// for. A scope ends when it is destroyed, when end() is called, or when its owner object is
// retired from the tree. Timers are started only through a scope, so none outlives its owner.
class Scope {
 public:
  explicit Scope(Runtime& runtime);
  explicit Scope(DisplayObject& owner);
  ~Scope();
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;

  TimerId after(int64_t delayMs, std::function<void()> fn);
  TweenId tween(DisplayObject& object, double seconds, const TweenTo& to);
  // Stops every tween running on the object, whoever started it.
  void stopTweensOf(DisplayObject& object);

  // Adds a listener that this scope owns: it is removed when the scope ends, unless the
  // object is gone by then. Adding the scope's own key again is a no-op (false, no log); a
  // key held by another owner is refused with a log line (false).
  bool listen(DisplayObject& target, std::string_view event, std::string_view handler, Handler fn);
  // Removes this scope's listener (a handler detaching itself); another owner's is kept.
  void unlisten(DisplayObject& target, std::string_view event, std::string_view handler);
  // Names art the owner expects to show soon (Runtime::anticipate), held until the scope
  // ends or forgetAnticipated() is called.
  void anticipate(std::string_view className, int frame = 1);
  void anticipate(const Clip& clip, int firstFrame, int lastFrame);
  void forgetAnticipated();
  // Runs once when the scope ends (unsubscribing from a service, for instance).
  void onEnd(std::function<void()> cleanup);

  void end();
  bool ended() const { return ended_; }
  Runtime& runtime() const { return runtime_; }

 private:
  Runtime& runtime_;
  DisplayObject* owner_ = nullptr;
  bool ended_ = false;
  std::vector<TimerId> timers_;
  std::vector<TweenId> tweens_;
  std::vector<std::function<void()>> cleanups_;
  struct Listening {
    WeakRef<DisplayObject> target;
    std::string event;
    std::string handler;
  };
  std::vector<Listening> listening_;
};

}  // namespace rt
