/*
 * Gives the handlers of a stage null-tolerant access to the level: a lookup that finds nothing
 * yields null, and the helpers skip it. Listeners carry the visit as their owner, while timers and
 * tweens go into the level's scope. For a stage that ends in an ad break, armBreak() has to run
 * before finish(), which starts only a break already set up.
 */
#include "makeover/stage_visit.hpp"

#include "makeover/level.hpp"
#include "platform/runtime.hpp"
#include "shell/controls.hpp"

namespace makeover {

rt::Runtime& StageVisit::runtime() const {
  return level_.runtime();
}

rt::DisplayObject* StageVisit::element(std::string_view name) const {
  return shell::element(level_, name);
}

rt::Clip* StageVisit::clip(std::string_view name) const {
  // An element of that name that is not a clip gives null as well.
  return dynamic_cast<rt::Clip*>(element(name));
}

bool StageVisit::listen(rt::DisplayObject* target, std::string_view event, std::string_view handler,
                        rt::Handler fn) {
  return target && target->on(event, handler, std::move(fn), this);
}

void StageVisit::unlisten(rt::DisplayObject* target, std::string_view event,
                          std::string_view handler) {
  if (target) target->offOwned(event, handler, this);
}

rt::TimerId StageVisit::after(int64_t delayMs, std::function<void()> fn) {
  return level_.scope().after(delayMs, std::move(fn));
}

rt::TweenId StageVisit::tween(rt::DisplayObject* target, double seconds, const rt::TweenTo& to) {
  return target ? level_.scope().tween(*target, seconds, to) : 0;
}

void StageVisit::stopTweens(rt::DisplayObject* target) {
  if (target) level_.scope().stopTweensOf(*target);
}

void StageVisit::anticipate(const rt::Clip& clip, int firstFrame, int lastFrame) const {
  level_.scope().anticipate(clip, firstFrame, lastFrame);
}

void StageVisit::hint(int frame) const {
  if (rt::Clip* h = clip("hint_mc")) h->gotoAndStop(frame);
}

void StageVisit::setVisible(std::string_view name, bool visible) const {
  if (rt::DisplayObject* o = element(name)) o->setVisible(visible);
}

void StageVisit::playStars() const {
  for (std::string_view star : {"stea1", "stea2", "stea3", "stea4"})
    if (rt::Clip* c = clip(star)) c->play();
}

void StageVisit::sparkle() const {
  if (rt::Clip* c = clip("stea_fata")) c->play();
}

void StageVisit::next_btn_visible(std::function<void()> next1_fun) {
  rt::DisplayObject* next = element("next1");
  if (!next) return;
  next->setVisible(true);
  // While this key is hooked, a second call keeps the first closure and drops the new one.
  listen(next, rt::events::click, "next1_fun", [this, next, fn = std::move(next1_fun)](rt::Event&) {
    // Unhooked before fn() runs, so fn() may show next1 again with a new handler. deliver() runs a
    // copy of this closure, so fn outlives the unhooking.
    unlisten(next, rt::events::click, "next1_fun");
    next->setVisible(false);
    fn();
  });
}

void StageVisit::hideCoverAndBanner() const {
  setVisible("ecran_negru", false);
  setVisible("level_complete_mc", false);
}

void StageVisit::finish() {
  if (finished_) return;
  // Set before handing on, so a finish() called from inside play() or start() does nothing.
  finished_ = true;
  if (row_.breakTarget == 0) {
    level_.play();
    return;
  }
  // A break armed toward another target is left alone.
  if (AdBreak* b = level_.adBreak(); b && b->target() == row_.breakTarget) b->start();
}

void StageVisit::armBreak() {
  if (row_.breakTarget != 0) level_.armBreak(row_.breakTarget, row_.promoAfterBreak).arm();
}

}  // namespace makeover
