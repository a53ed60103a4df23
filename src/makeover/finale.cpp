#include "makeover/finale.hpp"

#include <string>

#include "makeover/stage_visit.hpp"
#include "platform/runtime.hpp"

namespace makeover::finale {

namespace {

void pune_coroana(StageVisit& visit, int coroana_random) {
  if (rt::Clip* crown = visit.clip("coroana_holder")) crown->gotoAndStop(coroana_random);
}

}  // namespace

void setUp(StageVisit& visit) {
  int coroana_random = visit.runtime().random().uniformInt(1, 2);
  visit.runtime().log().line(std::to_string(coroana_random));
  pune_coroana(visit, coroana_random);
  rt::Runtime& runtime = visit.runtime();
  auto OnCarGame = [&runtime](rt::Event& e) {
    if (e.currentTarget && e.currentTarget->name() == "Restart_btn") runtime.log().line("restart");
  };
  visit.listen(visit.element("Next_btn"), rt::events::click, "OnCarGame", OnCarGame);
  visit.listen(visit.element("Restart_btn"), rt::events::click, "OnCarGame", OnCarGame);
}

}  // namespace makeover::finale
