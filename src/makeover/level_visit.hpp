#pragma once

#include "makeover/stage_table.hpp"
#include "stages/stage_visit.hpp"

namespace makeover {

class Level_1;

// A stage visit on the makeover level: its elements are the level's direct children, its
// handlers are tagged with the visit, its timers and tweens are the level's scope's, and it
// hands on as the stage's row says.
class LevelVisit final : public stages::StageVisit {
 public:
  LevelVisit(Level_1& level, const StageRow& row) : level_(level), row_(row) {}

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

 private:
  Level_1& level_;
  const StageRow& row_;
  bool finished_ = false;
};

}  // namespace makeover
