#include "stages/facecare/face_care_stage.hpp"

#include <array>
#include <memory>
#include <string>

#include "stages/facecare/coverage_pass.hpp"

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
  int doneHint;  // 0 leaves the hint where it is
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
              .doneHint = 7}},
    {.prop = {.button = "crema_cearcane",
              .click = "crema_cearcane_fun",
              .prop = "",
              .fromFrame = 0,
              .signal = "gata_crema_cearcane",
              .signalHandler = "gata_crema_cearcane_fun",
              .doneHint = 8}},
    {.prop = {.button = "castraveti_btn",
              .click = "castraveti_btn_fun",
              .prop = "cucumbers",
              .fromFrame = 0,
              .signal = "gata_castraveti",
              .signalHandler = "gata_castraveti_fun",
              .doneHint = 12}},
    {.pass = 2},
    {.pass = 3},
    {.prop = {.button = "prosop_btn",
              .click = "prosop_btn_fun2",
              .prop = "",
              .fromFrame = 2,
              .signal = "gata_prosop",
              .signalHandler = "gata_prosop_fun2",
              .doneHint = 10}},
    {.prop = {.button = "aburi_btn",
              .click = "aburi_btn_fun",
              .prop = "",
              .fromFrame = 0,
              .signal = "gata_aburi",
              .signalHandler = "gata_aburi_fun",
              .doneHint = 0}},
}};

struct Visit {
  StageVisit& level;
  const Stage& differs;
  Flags var_pct{};
};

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
  arm(v, 0);
  level.hint(2);
}

}  // namespace stages::facecare
