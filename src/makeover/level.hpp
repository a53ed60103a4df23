#pragma once

#include <memory>
#include <span>
#include <vector>

#include "makeover/ad_break.hpp"
#include "makeover/level_visit.hpp"
#include "makeover/stage_table.hpp"
#include "platform/clip.hpp"
#include "platform/scope.hpp"
#include "shell/game_services.hpp"

namespace makeover {

// The makeover level: one clip of 21 frames, one stage per frame. Entering a frame stops the
// level and sets up that stage from its row of the stage table: the row's family sets the
// stage up, then the level arms the row's ad break, if it has one; the stage then runs on its
// own handlers and hands on by playing on or through that break. The four shared controls
// (restart, more games, the logo, rate us) are wired once and work on every stage.
//
// The level is set up from its construction: stage 1's set-up runs before the screen loader
// has put the level on the stage, so no set-up may need the stage.
class Level_1 final : public rt::Clip {
 public:
  static constexpr int GAMESTATE = 1;

  // `table`: the stages, the game's own unless a test gives another.
  Level_1(rt::Runtime& runtime, const rt::Symbol& symbol, shell::GameServices& services,
          std::span<const StageRow> table = stageTable());
  ~Level_1() override;

  // Shared controls.
  void Restart_btn_fun(rt::Event& e);
  void btnLogoMore(rt::Event& e);
  void btnLogoMore5(rt::Event& e);
  void rate_us_btn_fun(rt::Event& e);
  // Adds the publisher's promotion over the finale.
  void arata_baner();

  shell::GameServices& services() const { return services_; }
  rt::Scope& scope() { return scope_; }
  // The visit of a stage once it has been set up; null before.
  LevelVisit* visit(int stage) const;
  // The break armed or running, if any; null once it has ended.
  AdBreak* adBreak() const { return break_.get(); }
  // Arms a break toward `target`; one armed or running before is cut short.
  AdBreak& armBreak(int target, bool promoAfterClose);
  // Hands over the break as it ends: the level holds it no more (null if it did not).
  std::unique_ptr<AdBreak> letGoOf(const AdBreak& ended);

 private:
  void enterStage(int stage);
  const StageRow* rowOf(int stage) const;
  void anticipateAfter(const StageRow& row);

  shell::GameServices& services_;
  std::span<const StageRow> table_;
  rt::Scope scope_{*this};
  std::vector<std::unique_ptr<LevelVisit>> visits_;  // by stage number
  int current_ = 0;                                  // the stage the level is on
  std::unique_ptr<AdBreak> break_;
};

}  // namespace makeover
