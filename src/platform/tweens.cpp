/*
 * Keeps a flat list of running tweens and moves their objects on each step. start records the
 * object's present position and alpha, and step computes every value afresh from those and the
 * time passed, so uneven steps add up no error. Since start first stops what runs on the object,
 * an object has at most one tween.
 */
#include "platform/tweens.hpp"

#include <algorithm>
#include <cmath>

#include "platform/display_object.hpp"

namespace rt {

TweenId Tweens::start(DisplayObject& object, int64_t nowMs, double seconds, const TweenTo& to) {
  stopOn(object);  // a newer tween of an object takes over
  // 0.25 seconds gives 250 ms. A zero, negative or non-finite time gives 0, and such a tween
  // reaches its end at the next step.
  int64_t ms = std::isfinite(seconds) && seconds > 0 ? static_cast<int64_t>(seconds * 1000) : 0;
  Tween t{
      next_++, WeakRef<DisplayObject>(&object), nowMs, ms, object.x(), object.y(), object.alpha(),
      to};
  tweens_.push_back(t);
  return t.id;
}

void Tweens::kill(TweenId id) {
  tweens_.erase(
      std::remove_if(tweens_.begin(), tweens_.end(), [&](const Tween& t) { return t.id == id; }),
      tweens_.end());
}

void Tweens::stopOn(const DisplayObject& object) {
  std::erase_if(tweens_, [&](const Tween& t) { return t.object.is(&object); });
}

bool Tweens::runningOn(const DisplayObject& object) const {
  return std::any_of(tweens_.begin(), tweens_.end(),
                     [&](const Tween& t) { return t.object.is(&object); });
}

bool Tweens::exists(TweenId id) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [&](const Tween& t) { return t.id == id; });
}

void Tweens::step(int64_t nowMs) {
  // Ending a tween changes no tween list entry, so one pass with an index is safe.
  for (size_t i = 0; i < tweens_.size();) {
    Tween& t = tweens_[i];
    DisplayObject* o = t.object.get();
    if (!o || o->retired()) {
      tweens_.erase(tweens_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    double raw = t.durationMs > 0
                     ? static_cast<double>(nowMs - t.startMs) / static_cast<double>(t.durationMs)
                     : 1.0;
    double k = applyEase(t.to.ease, raw);
    // From 100 to 200 with k = 0.5 this gives 150.
    auto mix = [k](double a, double b) { return a + (b - a) * k; };
    if (t.to.x) o->setX(mix(t.fromX, *t.to.x));
    if (t.to.y) o->setY(mix(t.fromY, *t.to.y));
    if (t.to.alpha) o->setAlpha(mix(t.fromAlpha, *t.to.alpha));
    if (raw >= 1.0) {
      if (t.to.visibleAtEnd) o->setVisible(*t.to.visibleAtEnd);
      // Erasing moves the next tween into slot i, so the index stays; raising it would skip that
      // tween for this step.
      tweens_.erase(tweens_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    ++i;
  }
}

}  // namespace rt
