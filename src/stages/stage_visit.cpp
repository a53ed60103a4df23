/*
 * Builds the shared steps on the primitives the level implements, looking elements up by name at
 * each call and passing over a missing one.
 */
#include "stages/stage_visit.hpp"

namespace stages {

rt::Clip* StageVisit::clip(std::string_view name) const {
  // Null both for a missing element and for one that is not a clip.
  return dynamic_cast<rt::Clip*>(element(name));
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
  // A repeated call before the click shows the button again, but its listen adds nothing, so the
  // click runs the first call's function.
  next->setVisible(true);
  listen(next, rt::events::click, "next1_fun", [this, next, fn = std::move(next1_fun)](rt::Event&) {
    unlisten(next, rt::events::click, "next1_fun");
    next->setVisible(false);
    fn();
  });
}

void StageVisit::hideCoverAndBanner() const {
  setVisible("ecran_negru", false);
  setVisible("level_complete_mc", false);
}

}  // namespace stages
