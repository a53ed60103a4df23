/*
 * Both answers are short chains of tweens spaced out by the level's timers. A delayed leg holds
 * its object weakly and does nothing if the object has gone by then.
 */
#include "stages/feedback.hpp"

#include <array>

#include "platform/weak_ref.hpp"

namespace stages {

namespace {

constexpr double kPulseAlpha = 0.35;
constexpr double kPulseDownSeconds = 0.12;
constexpr double kPulseUpSeconds = 0.22;

// x offsets from home and how long each leg takes.
struct Leg {
  double dx;
  double seconds;
};
constexpr std::array<Leg, 4> kWiggle{{{7, 0.05}, {-7, 0.1}, {4, 0.08}, {0, 0.06}}};

// The added half rounds to the nearest millisecond; the cast alone would cut a product that lands
// just under a whole number.
int64_t ms(double seconds) {
  return static_cast<int64_t>(seconds * 1000 + 0.5);
}

}  // namespace

void pulse(StageVisit& visit, rt::DisplayObject* object, double restAlpha) {
  if (!object) return;
  visit.tween(object, kPulseDownSeconds, {.alpha = kPulseAlpha * restAlpha});
  visit.after(ms(kPulseDownSeconds), [&visit, target = rt::WeakRef(object), restAlpha] {
    if (rt::DisplayObject* o = target.get()) visit.tween(o, kPulseUpSeconds, {.alpha = restAlpha});
  });
}

void wiggle(StageVisit& visit, rt::DisplayObject* object, double homeX) {
  if (!object) return;
  rt::WeakRef target(object);
  int64_t at = 0;
  for (const Leg& leg : kWiggle) {
    auto go = [&visit, target, x = homeX + leg.dx, s = leg.seconds] {
      if (rt::DisplayObject* o = target.get())
        visit.tween(o, s, {.x = x, .ease = rt::Ease::QuadInOut});
    };
    if (at == 0)
      go();
    else
      visit.after(at, go);
    // The legs start at 0, 50, 150 and 230 ms; the last, with dx 0, ends on homeX at 290.
    at += ms(leg.seconds);
  }
}

}  // namespace stages
