#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/clip.hpp"
#include "platform/runtime.hpp"
#include "platform/timers.hpp"
#include "platform/tweens.hpp"

namespace stages {

// What one visit of a stage may use of the level: its elements by instance name, the level's
// timers and tweens, and the two ways to hand on. A family's set-up routine gets one and
// creates the handlers of the visit; the visit object lives as long as the level, so
// handlers and timers may keep a pointer to it. The level implements the primitives; the
// shared steps below are built on them.
//
// Lifetime: the visit's listeners sit on the level's own elements; they are the visit's own,
// so hooking a key again within the visit is a quiet no-op, while an element that still holds
// another owner's handler under the same key shows in the log. They end, and finish() stops
// acting, once the level has moved to another stage, whatever moved it.
// Timers and tweens belong to the level's scope: a pick's timer still fires after the stage
// has ended, and nothing fires once the level is left.
class StageVisit {
 public:
  StageVisit() = default;
  StageVisit(const StageVisit&) = delete;
  StageVisit& operator=(const StageVisit&) = delete;
  virtual ~StageVisit() = default;

  virtual int stage() const = 0;
  virtual rt::Runtime& runtime() const = 0;

  // A direct child of the level on its current frame; a missing one is logged as a fault of
  // the art and gives null.
  virtual rt::DisplayObject* element(std::string_view name) const = 0;
  rt::Clip* clip(std::string_view name) const;

  virtual bool listen(rt::DisplayObject* target, std::string_view event, std::string_view handler,
                      rt::Handler fn) = 0;
  virtual void unlisten(rt::DisplayObject* target, std::string_view event,
                        std::string_view handler) = 0;
  virtual rt::TimerId after(int64_t delayMs, std::function<void()> fn) = 0;
  virtual rt::TweenId tween(rt::DisplayObject* target, double seconds, const rt::TweenTo& to) = 0;
  virtual void stopTweens(rt::DisplayObject* target) = 0;
  // Names frames of a clip the stage may show soon (a holder's looks, a menu opening), so
  // that their art can be made before it is asked for; forgotten when the next stage begins.
  virtual void anticipate(const rt::Clip& clip, int firstFrame, int lastFrame) const = 0;

  // Hands on as the stage's row says: play on, or start the stage's ad break. Only the first
  // call acts.
  virtual void finish() = 0;
  virtual bool finished() const = 0;
  // Whether the stage ends in an ad break (the level arms it before the set-up runs).
  virtual bool endsInBreak() const = 0;
  // Plays one of the game's sound effects, by its name ("pop"): an answer to the player,
  // never a condition of what the stage does (silent with the music off).
  virtual void playEffect(std::string_view name) = 0;
  // The model the stage is for, as the art draws her (what a carried look is let go over);
  // null on the finale or where the art has none.
  virtual rt::DisplayObject* model() const = 0;

  // Shared elements.
  void hint(int frame) const;  // hint_mc: go to the frame and stop
  void setVisible(std::string_view name, bool visible) const;
  void playStars() const;  // stea1 to stea4, from their frames
  void sparkle() const;    // stea_fata, from its frame
  // Shows next1 and hooks its click (hooking it again within the visit adds nothing); the
  // click unhooks it, hides it and then runs `next1_fun`, once.
  void next_btn_visible(std::function<void()> next1_fun);
  void hideCoverAndBanner() const;  // ecran_negru and level_complete_mc
};

}  // namespace stages
