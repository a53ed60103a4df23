#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "makeover/stage_table.hpp"
#include "platform/clip.hpp"
#include "platform/timers.hpp"
#include "platform/tweens.hpp"

namespace makeover {

class Level_1;

// What one visit of a stage may use of the level: its elements by instance name, the level's
// timers and tweens, and the two ways to hand on. A family's set-up routine gets one and
// creates the handlers of the visit; the visit lives as long as the level, so handlers may
// keep a pointer to it.
//
// Lifetime: the visit's listeners sit on the level's own elements and die with them; they are
// tagged with the visit, so hooking a key again within the visit is a quiet no-op, while an
// element that still holds another visit's handler under the same key shows in the log.
// Timers and tweens belong to the level's scope: a pick's timer still fires after the stage
// has ended, and nothing fires once the level is left.
class StageVisit {
 public:
  StageVisit(Level_1& level, const StageRow& row) : level_(level), row_(row) {}
  StageVisit(const StageVisit&) = delete;
  StageVisit& operator=(const StageVisit&) = delete;

  const StageRow& row() const { return row_; }
  int stage() const { return row_.stage; }
  Level_1& level() const { return level_; }
  rt::Runtime& runtime() const;

  // A direct child of the level on its current frame; a missing one is logged as a fault of
  // the art and gives null.
  rt::DisplayObject* element(std::string_view name) const;
  rt::Clip* clip(std::string_view name) const;

  bool listen(rt::DisplayObject* target, std::string_view event, std::string_view handler,
              rt::Handler fn);
  void unlisten(rt::DisplayObject* target, std::string_view event, std::string_view handler);
  rt::TimerId after(int64_t delayMs, std::function<void()> fn);
  rt::TweenId tween(rt::DisplayObject* target, double seconds, const rt::TweenTo& to);
  void stopTweens(rt::DisplayObject* target);
  // Names frames of a clip the stage may show soon (a holder's looks, a menu opening), so
  // that their art can be made before it is asked for; forgotten when the next stage begins.
  void anticipate(const rt::Clip& clip, int firstFrame, int lastFrame) const;

  // Shared elements.
  void hint(int frame) const;  // hint_mc: go to the frame and stop
  void setVisible(std::string_view name, bool visible) const;
  void playStars() const;  // stea1 to stea4, from their frames
  void sparkle() const;    // stea_fata, from its frame
  // Shows next1 and hooks its click (hooking it again within the visit adds nothing); the
  // click unhooks it, hides it and then runs `next1_fun`, once.
  void next_btn_visible(std::function<void()> next1_fun);
  void hideCoverAndBanner() const;  // ecran_negru and level_complete_mc

  // Hands on as the stage's row says: play on, or start the ad break armed for the stage.
  // Only the first call acts.
  void finish();
  bool finished() const { return finished_; }
  // Attaches the four handlers of the stage's ad break (stages that end in one).
  void armBreak();

 private:
  Level_1& level_;
  const StageRow& row_;
  bool finished_ = false;
};

}  // namespace makeover
