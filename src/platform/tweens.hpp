#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/library.hpp"
#include "platform/weak_ref.hpp"

namespace rt {

class DisplayObject;

struct TweenTo {
  std::optional<double> x = std::nullopt;
  std::optional<double> y = std::nullopt;
  std::optional<double> alpha = std::nullopt;
  std::optional<bool> visibleAtEnd = std::nullopt;  // applied only when the tween ends
  Ease ease = Ease::QuadOut;
};

using TweenId = uint64_t;

// Moves x, y and alpha over time. A newer tween of an object takes over from one still
// running on it. Tweens find their object through its life token each step and drop it
// when the object is gone or retired.
class Tweens {
 public:
  TweenId start(DisplayObject& object, int64_t nowMs, double seconds, const TweenTo& to);
  void kill(TweenId id);
  // Ends every tween of the object where it stands (no end visibility is applied).
  void stopOn(const DisplayObject& object);
  void step(int64_t nowMs);
  size_t size() const { return tweens_.size(); }
  bool runningOn(const DisplayObject& object) const;
  bool exists(TweenId id) const;

 private:
  struct Tween {
    TweenId id;
    WeakRef<DisplayObject> object;
    int64_t startMs;
    int64_t durationMs;
    double fromX, fromY, fromAlpha;
    TweenTo to;
  };
  std::vector<Tween> tweens_;
  TweenId next_ = 1;
};

}  // namespace rt
