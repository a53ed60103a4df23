#include "makeover/level_visit.hpp"

#include <string>

#include "makeover/level.hpp"
#include "shell/controls.hpp"
#include "shell/effects.hpp"

namespace makeover {

LevelVisit::LevelVisit(Level_1& level, const StageRow& row)
    // Not a scope of the level's object: retiring the level leaves the handlers of the
    // event being dispatched to run (Restart's two on the finale); they go with the level.
    : level_(level), row_(row), listeners_(level.runtime()) {}

void LevelVisit::end() {
  listeners_.end();
  finished_ = true;
}

rt::Runtime& LevelVisit::runtime() const {
  return level_.runtime();
}

rt::DisplayObject* LevelVisit::element(std::string_view name) const {
  return shell::element(level_, name);
}

bool LevelVisit::listen(rt::DisplayObject* target, std::string_view event, std::string_view handler,
                        rt::Handler fn) {
  return target && listeners_.listen(*target, event, handler, std::move(fn));
}

void LevelVisit::unlisten(rt::DisplayObject* target, std::string_view event,
                          std::string_view handler) {
  if (target) listeners_.unlisten(*target, event, handler);
}

rt::TimerId LevelVisit::after(int64_t delayMs, std::function<void()> fn) {
  return level_.scope().after(delayMs, std::move(fn));
}

rt::TweenId LevelVisit::tween(rt::DisplayObject* target, double seconds, const rt::TweenTo& to) {
  return target ? level_.scope().tween(*target, seconds, to) : 0;
}

void LevelVisit::stopTweens(rt::DisplayObject* target) {
  if (target) level_.scope().stopTweensOf(*target);
}

void LevelVisit::anticipate(const rt::Clip& clip, int firstFrame, int lastFrame) const {
  level_.scope().anticipate(clip, firstFrame, lastFrame);
}

void LevelVisit::playEffect(std::string_view name) {
  shell::playEffect(name);
}

rt::DisplayObject* LevelVisit::model() const {
  // The art draws each model on its own layer, "model 1" and "model 2".
  return row_.model ? level_.placedOn("model " + std::to_string(row_.model)) : nullptr;
}

void LevelVisit::finish() {
  if (finished_) return;
  finished_ = true;
  if (row_.breakTarget == 0) {
    level_.play();
    return;
  }
  if (AdBreak* b = level_.adBreak(); b && b->target() == row_.breakTarget) b->start();
}

}  // namespace makeover
