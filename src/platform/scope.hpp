#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/timers.hpp"
#include "platform/tweens.hpp"

namespace rt {

class Runtime;
class DisplayObject;

// What an owner (a screen, a stage visit) started and must stop when it ends: its timers,
// its tweens and any subscription it registered a clean-up for. A scope ends when it is
// destroyed, when end() is called, or when its owner object is retired from the tree.
class Scope {
 public:
  explicit Scope(Runtime& runtime);
  explicit Scope(DisplayObject& owner);
  ~Scope();
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;

  TimerId after(int64_t delayMs, std::function<void()> fn);
  TweenId tween(DisplayObject& object, double seconds, const TweenTo& to);
  // Runs once when the scope ends (unsubscribing from a service, for instance).
  void onEnd(std::function<void()> cleanup);

  void end();
  bool ended() const { return ended_; }

 private:
  Runtime& runtime_;
  DisplayObject* owner_ = nullptr;
  bool ended_ = false;
  std::vector<TimerId> timers_;
  std::vector<TweenId> tweens_;
  std::vector<std::function<void()>> cleanups_;
};

}  // namespace rt
