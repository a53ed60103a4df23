#include "makeover/level.hpp"

#include <algorithm>
#include <string>
#include <type_traits>
#include <variant>

#include "game_settings.hpp"
#include "platform/runtime.hpp"
#include "services/remote_content.hpp"
#include "shell/config.hpp"
#include "shell/controls.hpp"
#include "shell/main.hpp"

namespace makeover {

namespace {

// Effects drawn over what the player touches: the pointer passes through them.
constexpr std::string_view kEffects[] = {"hint_mc", "stea1",     "stea2",     "stea3",
                                         "stea4",   "stea_fata", "brush_anim"};

// Sets the stage up with its family's routine and the row's payload for it.
void setUpStage(LevelVisit& visit, const StageRow& row) {
  std::visit(
      [&visit](const auto& stage) {
        using T = std::decay_t<decltype(stage)>;
        if constexpr (std::is_same_v<T, stages::facecare::Stage>)
          stages::facecare::setUp(visit, stage);
        else if constexpr (std::is_same_v<T, stages::cosmetics::Stage>)
          stages::cosmetics::setUp(visit, stage);
        else if constexpr (std::is_same_v<T, stages::wardrobe::Stage>)
          stages::wardrobe::setUp(visit, stage);
        else
          finale::setUp(visit, stage);
      },
      row.family);
}

}  // namespace

Level_1::Level_1(rt::Runtime& runtime, const rt::Symbol& symbol, shell::GameServices& services,
                 std::span<const StageRow> table)
    : Clip(runtime, symbol), services_(services), table_(table), visits_(table.size() + 1) {
  addFrameScript(1, [this] {
    services_.ads.loadInterstitial();
    enterStage(1);
  });
  // Every frame is a stage; a frame the table lacks says so when it is entered.
  for (int stage = 2; stage <= std::max(static_cast<int>(table_.size()), totalFrames()); ++stage)
    addFrameScript(stage, [this, stage] { enterStage(stage); });
  gotoAndStop(GAMESTATE);

  auto on = [this](void (Level_1::*fn)(rt::Event&)) {
    return [this, fn](rt::Event& e) { (this->*fn)(e); };
  };
  using shell::element;
  using shell::wireControl;
  wireControl(element(*this, "Restart_btn"), "Restart_btn_fun", on(&Level_1::Restart_btn_fun),
              false);
  wireControl(element(*this, "Morebtn"), "btnLogoMore", on(&Level_1::btnLogoMore), true);
  wireControl(element(*this, "yourLogoSmll"), "btnLogoMore5", on(&Level_1::btnLogoMore5), true);
  wireControl(element(*this, "rate_us_btn"), "rate_us_btn_fun", on(&Level_1::rate_us_btn_fun),
              false);
}

Level_1::~Level_1() = default;

void Level_1::enterStage(int stage) {
  stop();
  runtime().log().line(stage == kStages ? "Level 7 tracing..." : "Level 1 tracing...");
  // Whatever moved the level here, the stage it was on is over: its handlers go, so none of
  // them acts on this stage's elements or on elements the timeline has since removed.
  if (stage != current_) {
    if (LevelVisit* left = visit(current_)) left->end();
    // So is its break: one that hands on has let go of itself before it moves the level.
    if (std::unique_ptr<AdBreak> over = std::move(break_)) over->cutShort();
    current_ = stage;
  }
  const StageRow* row = rowOf(stage);
  if (!row) {
    runtime().log().line("level: frame " + std::to_string(stage) +
                         " is not a stage of the stage table; the level stays on it");
    return;
  }
  if (visits_.size() <= static_cast<size_t>(stage)) visits_.resize(static_cast<size_t>(stage) + 1);
  auto& slot = visits_[static_cast<size_t>(stage)];
  if (slot) {
    // Every stage is set up once per level; entering it again would double its handlers.
    runtime().log().line("level: " + std::string(row->setUp) + " (stage " + std::to_string(stage) +
                         ") entered again; ignored");
    return;
  }
  for (std::string_view name : kEffects)
    if (rt::DisplayObject* effect = childByName(name)) effect->setPointerTransparent(true);
  // What the stage before named is done with. This one's set-up names its looks, then what
  // follows it is named, the newest, so the most wanted: a stage's art is many pictures shown
  // at once, a look one shown at a pick.
  scope_.forgetAnticipated();
  // Restart's screen is one tap away on every stage: named first, it is the least wanted, and
  // is made with what room the rest leaves.
  scope_.anticipate(shell::Config::SPLASH_SCREEN);
  // Next, which every stage but the finale shows once it is done: up, over and down.
  if (auto* next = dynamic_cast<rt::Clip*>(childByName("next1"));
      next && familyOf(*row) != Family::Finale)
    scope_.anticipate(*next, 1, next->totalFrames());
  slot = std::make_unique<LevelVisit>(*this, *row);
  setUpStage(*slot, *row);
  anticipateAfter(*row);
  // The break a stage ends in is armed for every family, once its set-up has run.
  if (row->breakTarget != 0) armBreak(row->breakTarget, row->promoAfterBreak).arm();
}

const StageRow* Level_1::rowOf(int stage) const {
  for (const StageRow& row : table_)
    if (row.stage == stage) return &row;
  return nullptr;
}

// What may be shown once this stage is done. A stage that ends in a break names the break's
// cover; the stage after the break is named once the advertisement is up.
void Level_1::anticipateAfter(const StageRow& row) {
  if (familyOf(row) == Family::Finale) {
    scope_.anticipate(shell::Config::SPLASH_SCREEN);  // Restart's screen
  } else if (row.breakTarget != 0) {
    services_.ads.interstitialComingSoon();
    for (std::string_view name : {"ecran_negru", "level_complete_mc"})
      if (auto* cover = dynamic_cast<rt::Clip*>(childByName(name))) scope_.anticipate(*cover, 1, 1);
  } else {
    scope_.anticipate(*this, row.stage + 1, row.stage + 1);
  }
}

LevelVisit* Level_1::visit(int stage) const {
  return stage >= 1 && static_cast<size_t>(stage) < visits_.size()
             ? visits_[static_cast<size_t>(stage)].get()
             : nullptr;
}

AdBreak& Level_1::armBreak(int target, bool promoAfterClose) {
  if (break_) break_->cutShort();
  break_ = std::make_unique<AdBreak>(*this, target, promoAfterClose);
  return *break_;
}

std::unique_ptr<AdBreak> Level_1::letGoOf(const AdBreak& ended) {
  return break_.get() == &ended ? std::move(break_) : nullptr;
}

void Level_1::Restart_btn_fun(rt::Event&) {
  if (shell::Main* root = shell::Main::getInstance())
    root->loadScreen(shell::Config::SPLASH_SCREEN);
}

void Level_1::btnLogoMore(rt::Event&) {
  runtime().links().open(settings::publisherPageUrl);
}

void Level_1::btnLogoMore5(rt::Event&) {
  runtime().links().open(settings::publisherPageUrl);
}

void Level_1::rate_us_btn_fun(rt::Event&) {
  runtime().links().open(settings::appStorePageUrl);
}

void Level_1::arata_baner() {
  auto promo = std::make_unique<services::RemoteContent>(runtime(), services_.remote);
  promo->setName("finale_promo");
  promo->load(std::string(settings::finalePromoContentUrl));
  promo->setPosition(680, 0);
  addChild(std::move(promo));
}

}  // namespace makeover
