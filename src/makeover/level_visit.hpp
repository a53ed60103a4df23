#pragma once

#include "makeover/stage_table.hpp"
#include "platform/scope.hpp"
#include "stages/stage_visit.hpp"

namespace makeover {

class Level_1;

// A stage visit on the makeover level: its elements are the level's direct children, its
// handlers are held by the visit's own scope, its timers and tweens are the level's scope's,
// and it hands on as the stage's row says. The level ends the visit when it moves to another
// stage, by whatever route: its handlers are removed and finish() no longer acts, so nothing
// of it acts on a later stage's elements.
class LevelVisit final : public stages::StageVisit {
 public:
  LevelVisit(Level_1& level, const StageRow& row);

  const StageRow& row() const { return row_; }
  int stage() const override { return row_.stage; }
  rt::Runtime& runtime() const override;
  rt::DisplayObject* element(std::string_view name) const override;
  bool listen(rt::DisplayObject* target, std::string_view event, std::string_view handler,
              rt::Handler fn) override;
  void unlisten(rt::DisplayObject* target, std::string_view event,
                std::string_view handler) override;
  rt::TimerId after(int64_t delayMs, std::function<void()> fn) override;
  rt::TweenId tween(rt::DisplayObject* target, double seconds, const rt::TweenTo& to) override;
  void stopTweens(rt::DisplayObject* target) override;
  void anticipate(const rt::Clip& clip, int firstFrame, int lastFrame) const override;
  void finish() override;
  bool finished() const override { return finished_; }
  bool endsInBreak() const override { return row_.breakTarget != 0; }
  void playEffect(std::string_view name) override;
  rt::DisplayObject* model() const override;

  // The level has moved to another stage.
  void end();
  bool ended() const { return listeners_.ended(); }

 private:
  Level_1& level_;
  const StageRow& row_;
  bool finished_ = false;
  rt::Scope listeners_;
};

}  // namespace makeover
