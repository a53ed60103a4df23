#include "makeover/finale.hpp"

#include <string>

#include "platform/runtime.hpp"

namespace makeover::finale {

namespace {

void pune_coroana(stages::StageVisit& visit, std::string_view holder, int coroana_random) {
  if (rt::Clip* crown = visit.clip(holder)) crown->gotoAndStop(coroana_random);
}

}  // namespace

void setUp(stages::StageVisit& visit, const Stage& stage) {
  int coroana_random = visit.runtime().random().uniformInt(1, 2);
  visit.runtime().log().line(std::to_string(coroana_random));
  pune_coroana(visit, stage.crown, coroana_random);
  rt::Runtime& runtime = visit.runtime();
  auto OnCarGame = [&runtime](rt::Event& e) {
    if (e.currentTarget && e.currentTarget->name() == "Restart_btn") runtime.log().line("restart");
  };
  visit.listen(visit.element("Next_btn"), rt::events::click, "OnCarGame", OnCarGame);
  visit.listen(visit.element("Restart_btn"), rt::events::click, "OnCarGame", OnCarGame);
}

}  // namespace makeover::finale
