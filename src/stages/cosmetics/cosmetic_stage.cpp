#include "stages/cosmetics/cosmetic_stage.hpp"

#include <charconv>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime.hpp"
#include "stages/carry.hpp"

namespace stages::cosmetics {

namespace {

// One visit's working state; its handlers share it.
struct Visit {
  StageVisit& level;
  const Stage& stage;
  std::vector<rt::Clip*> choices;  // 1..N at 0..N-1; null where the art lacks one
  std::string pickHandler;
};

// The choice number of an element named word + k, or 0.
int choiceNumber(std::string_view name, std::string_view word, int count) {
  if (name.size() <= word.size() || name.substr(0, word.size()) != word) return 0;
  std::string_view digits = name.substr(word.size());
  int k = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), k);
  if (ec != std::errc() || end != digits.data() + digits.size() || k < 1 || k > count) return 0;
  return k;
}

void pick(const std::shared_ptr<Visit>& v, rt::Event& e);
void pickChoice(const std::shared_ptr<Visit>& v, int k);

void armChoices(const std::shared_ptr<Visit>& v) {
  for (rt::Clip* choice : v->choices)
    v->level.listen(choice, rt::events::click, v->pickHandler, [v](rt::Event& e) { pick(v, e); });
  // Carried onto the model, a choice is picked as a tap picks it, and goes back to its place.
  for (size_t i = 0; i < v->choices.size(); ++i) {
    rt::Clip* choice = v->choices[i];
    if (!choice) continue;
    rt::Point home{choice->x(), choice->y()};
    carryable(v->level, choice, v->pickHandler, home,
              [v, choice, home, k = static_cast<int>(i) + 1] {
                pickChoice(v, k);
                glideHome(v->level, choice, home);
              });
  }
}

// The stage end, once Next has been pressed (gata_fard, gata_machiaj, remove_listener, gata_par).
void stageEnd(const std::shared_ptr<Visit>& v) {
  v->level.playEffect("tap");
  for (rt::Clip* choice : v->choices) {
    if (!choice) continue;
    if (v->stage.kind->end == StageEnd::Rewind) {
      choice->gotoAndStop(1);
      v->level.unlisten(choice, rt::events::click, v->pickHandler);
      notCarryable(v->level, choice, v->pickHandler);
    } else {
      choice->setVisible(false);
    }
  }
  v->level.finish();
}

void pick(const std::shared_ptr<Visit>& v, rt::Event& e) {
  if (!e.currentTarget) return;
  int k = choiceNumber(e.currentTarget->name(), v->stage.word, v->stage.kind->choices);
  if (k != 0) pickChoice(v, k);
}

void pickChoice(const std::shared_ptr<Visit>& v, int k) {
  v->level.playEffect("pop");
  if (rt::Clip* holder = v->level.clip(v->stage.holder)) holder->gotoAndStop(k + 1);
  v->level.next_btn_visible([v] { stageEnd(v); });
  if (v->stage.kind->brushOnPick)
    if (rt::Clip* brush = v->level.clip("brush_anim")) brush->gotoAndPlay(2);
  v->level.playStars();
}

void menuOpened(const std::shared_ptr<Visit>& v, rt::Clip* menu) {
  v->level.unlisten(menu, v->stage.kind->signal, std::string(v->stage.kind->signal) + "_fun");
  for (rt::Clip* choice : v->choices)
    if (choice) choice->setVisible(true);
  armChoices(v);
}

void menuClicked(const std::shared_ptr<Visit>& v) {
  const Kind& kind = *v->stage.kind;
  rt::Clip* button = v->level.clip(kind.menuButton);
  v->level.hint(1);
  v->level.playEffect("lid");
  v->level.unlisten(button, rt::events::click, std::string(v->stage.word) + "_btn_fun");
  if (button && kind.hideMenuButton) button->setVisible(false);
  rt::Clip* menu = v->level.clip(kind.menuClip);
  if (!menu) return;
  menu->play();
  v->level.listen(menu, kind.signal, std::string(kind.signal) + "_fun",
                  [v, menu](rt::Event&) { menuOpened(v, menu); });
}

}  // namespace

void setUp(StageVisit& level, const Stage& row) {
  const Stage* stage = &row;
  auto v = std::make_shared<Visit>(Visit{level, *stage, {}, std::string(stage->word) + "_fun"});
  for (int k = 1; k <= stage->kind->choices; ++k) {
    rt::Clip* choice = level.clip(std::string(stage->word) + std::to_string(k));
    if (choice) choice->setHitsWholeBox(true);  // a finger picks the look, not a stroke of it
    v->choices.push_back(choice);
  }
  level.setVisible("next1", false);
  // Every look the holder may show, and the menu opening, can be made before they are asked for.
  if (rt::Clip* holder = level.clip(stage->holder))
    level.anticipate(*holder, 2, stage->kind->choices + 1);
  if (rt::Clip* menu = stage->kind->menuClip.empty() ? nullptr : level.clip(stage->kind->menuClip))
    level.anticipate(*menu, 2, menu->totalFrames());
  if (stage->kind->menuButton.empty()) {
    armChoices(v);
    return;
  }
  for (rt::Clip* choice : v->choices)
    if (choice) choice->setVisible(false);
  if (stage->kind->entryHint) level.hint(stage->kind->entryHint);
  level.listen(level.clip(stage->kind->menuButton), rt::events::click,
               std::string(stage->word) + "_btn_fun", [v](rt::Event&) { menuClicked(v); });
}

}  // namespace stages::cosmetics
