#include "stages/facecare/face_care_stage.hpp"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "stages/facecare/coverage_pass.hpp"
#include "stages/feedback.hpp"

namespace stages::facecare {

namespace {

// A step that the player starts with a click on a prop and that ends with its signal.
struct PropStep {
  std::string_view button;
  std::string_view click;  // the click handler's name
  std::string_view prop;   // "" for the button itself; "cucumbers" for the stage's own
  int fromFrame;           // 0 plays on from where the prop rests
  std::string_view signal;
  std::string_view signalHandler;
  int doneHint;            // 0 leaves the hint where it is
  std::string_view sound;  // the sound effect of its start
};

// The nine steps in order: a coverage pass (by its row in kPasses) or a prop step.
struct Step {
  int pass = -1;
  PropStep prop{};
};
constexpr std::array<Step, 9> kSteps{{
    {.pass = 0},
    {.pass = 1},
    {.prop = {.button = "prosop_btn",
              .click = "prosop_btn_fun1",
              .prop = "",
              .fromFrame = 0,
              .signal = "gata_prosop",
              .signalHandler = "gata_prosop_fun1",
              .doneHint = 7,
              .sound = "towel"}},
    {.prop = {.button = "crema_cearcane",
              .click = "crema_cearcane_fun",
              .prop = "",
              .fromFrame = 0,
              .signal = "gata_crema_cearcane",
              .signalHandler = "gata_crema_cearcane_fun",
              .doneHint = 8,
              .sound = "squish"}},
    {.prop = {.button = "castraveti_btn",
              .click = "castraveti_btn_fun",
              .prop = "cucumbers",
              .fromFrame = 0,
              .signal = "gata_castraveti",
              .signalHandler = "gata_castraveti_fun",
              .doneHint = 12,
              .sound = "cucumbers"}},
    {.pass = 2},
    {.pass = 3},
    {.prop = {.button = "prosop_btn",
              .click = "prosop_btn_fun2",
              .prop = "",
              .fromFrame = 2,
              .signal = "gata_prosop",
              .signalHandler = "gata_prosop_fun2",
              .doneHint = 10,
              .sound = "towel"}},
    {.prop = {.button = "aburi_btn",
              .click = "aburi_btn_fun",
              .prop = "",
              .fromFrame = 0,
              .signal = "gata_aburi",
              .signalHandler = "gata_aburi_fun",
              .doneHint = 0,
              .sound = "steam"}},
}};

struct Visit {
  StageVisit& level;
  const Stage& differs;
  Flags var_pct{};
  double hintAlpha = 1;  // the hint's own alpha, which a pulse comes back to
};

// The controls of the nine steps, each with the handlers that arm it, so a touch on one that
// is not armed can be told and answered.
struct Control {
  std::string_view name;
  std::vector<std::string_view> handlers;
  double homeX = 0;
};

std::vector<Control> stepControls() {
  std::vector<Control> out;
  auto add = [&out](std::string_view name, std::string_view handler) {
    for (Control& c : out)
      if (c.name == name) {
        c.handlers.push_back(handler);
        return;
      }
    out.push_back({name, {handler}});
  };
  for (const Step& s : kSteps) {
    if (s.pass >= 0) {
      const Pass& p = kPasses[static_cast<size_t>(s.pass)];
      add(p.button, p.pickUp);
    } else {
      add(s.prop.button, s.prop.click);
    }
  }
  return out;
}

bool armed(const StageVisit& level, const Control& c) {
  rt::DisplayObject* o = level.element(c.name);
  if (!o || !o->visible()) return false;
  for (std::string_view h : c.handlers)
    if (o->hasListener(rt::events::click, h)) return true;
  return false;
}

// A touch on a control that does nothing yet (its step is still to come, or a prop is
// playing): the hint pulses and the control that is armed, if any, wiggles. Wired before the
// steps, so it sees a control as it was before the touch.
void answerIdleTouches(const std::shared_ptr<Visit>& v) {
  auto controls = std::make_shared<std::vector<Control>>(stepControls());
  for (Control& c : *controls)
    if (rt::DisplayObject* o = v->level.element(c.name)) c.homeX = o->x();
  for (const Control& c : *controls) {
    rt::DisplayObject* o = v->level.element(c.name);
    v->level.listen(o, rt::events::click, "nudge", [v, controls, &c](rt::Event&) {
      if (armed(v->level, c)) return;
      v->level.playEffect("tap");
      pulse(v->level, v->level.element("hint_mc"), v->hintAlpha);
      for (const Control& other : *controls)
        if (armed(v->level, other)) wiggle(v->level, v->level.element(other.name), other.homeX);
    });
  }
}

void arm(const std::shared_ptr<Visit>& v, size_t step);

void stepDone(const std::shared_ptr<Visit>& v, size_t step) {
  if (step + 1 < kSteps.size()) {
    arm(v, step + 1);
    return;
  }
  // gata_level1, once the steam has settled.
  StageVisit* level = &v->level;
  level->after(kEndDelayMs, [level] { level->finish(); });
}

void startProp(const std::shared_ptr<Visit>& v, size_t step) {
  const PropStep& p = kSteps[step].prop;
  StageVisit& level = v->level;
  rt::Clip* button = level.clip(p.button);
  level.unlisten(button, rt::events::click, p.click);
  level.hint(1);
  level.playEffect(p.sound);
  rt::Clip* prop = button;
  bool cucumbers = p.prop == "cucumbers";
  if (cucumbers) {
    if (v->differs.hideCucumberButton && button) button->setVisible(false);
    prop = level.clip(v->differs.cucumbers);
  }
  if (!prop) return;
  if (p.fromFrame)
    prop->gotoAndPlay(p.fromFrame);
  else
    prop->play();
  if (cucumbers) {
    // dispare_crema_ochi: halfway through, the eye cream makes way for the slices.
    level.listen(prop, "gata_crema_cearcane", "dispare_crema_ochi", [v, prop](rt::Event&) {
      v->level.unlisten(prop, "gata_crema_cearcane", "dispare_crema_ochi");
      v->level.setVisible("crema_cearcane", false);
    });
  }
  level.listen(prop, p.signal, p.signalHandler, [v, prop, step](rt::Event&) {
    const PropStep& p = kSteps[step].prop;
    v->level.unlisten(prop, p.signal, p.signalHandler);
    if (p.doneHint) v->level.hint(p.doneHint);
    v->level.sparkle();
    v->level.playEffect("chime");
    stepDone(v, step);
  });
}

void arm(const std::shared_ptr<Visit>& v, size_t step) {
  const Step& s = kSteps[step];
  if (s.pass >= 0) {
    armPass(v->level, kPasses[static_cast<size_t>(s.pass)], v->var_pct,
            [v, step] { stepDone(v, step); });
    return;
  }
  v->level.listen(v->level.element(s.prop.button), rt::events::click, s.prop.click,
                  [v, step](rt::Event&) { startProp(v, step); });
}

}  // namespace

void setUp(StageVisit& level, const Stage& stage) {
  auto v = std::make_shared<Visit>(Visit{level, stage});
  level.hideCoverAndBanner();
  level.setVisible("next1", false);
  v->var_pct.fill(false);
  // The tools are only ever carried: where they rest they must not keep a tap from the
  // buttons beneath them.
  for (std::string_view tool : {"cursor_pensula", "cursor_dush"})
    if (rt::DisplayObject* t = level.element(tool)) t->setPointerTransparent(true);
  for (int i = 1; i <= kSpots; ++i) {
    if (rt::DisplayObject* spot = level.element("crema_pct" + std::to_string(i))) spot->setAlpha(0);
    if (rt::DisplayObject* spot = level.element("crema2_pct" + std::to_string(i))) {
      spot->setAlpha(0);
      spot->setVisible(false);
    }
  }
  if (rt::DisplayObject* hint = level.element("hint_mc")) v->hintAlpha = hint->alpha();
  answerIdleTouches(v);
  arm(v, 0);
  level.hint(2);
}

}  // namespace stages::facecare
