#include "screens/level_selection.hpp"

#include "game_settings.hpp"
#include "platform/runtime.hpp"
#include "shell/config.hpp"
#include "shell/controls.hpp"
#include "shell/main.hpp"

namespace screens {

using shell::element;
using shell::wireControl;

namespace {
void load(std::string_view screenId) {
  if (shell::Main* root = shell::Main::getInstance()) root->loadScreen(screenId);
}
}  // namespace

LevelSelection::LevelSelection(rt::Runtime& runtime, const rt::Symbol& symbol)
    : Clip(runtime, symbol) {
  scope_.anticipate(shell::Config::LEVEL_1);
  auto openPublisher = [this](rt::Event&) {
    this->runtime().links().open(settings::publisherPageUrl);
  };
  // Morebtn is a plain button: its looks come from the art, so it gets no hover frames.
  wireControl(element(*this, "Morebtn"), "btnLogoMore", openPublisher, false);
  wireControl(element(*this, "yourLogoSmll"), "btnLogoMore5", openPublisher, true);
  wireControl(
      element(*this, "level1_btn"), "play_level1", [](rt::Event&) { load(shell::Config::LEVEL_1); },
      true);
  wireControl(
      element(*this, "back_btn"), "back_to_title",
      [](rt::Event&) { load(shell::Config::SPLASH_SCREEN); }, true);
  // The locked levels are no controls, but a press on one shows it was felt.
  shell::pressedLook(element(*this, "locked1"));
  shell::pressedLook(element(*this, "locked2"));
  shell::settleBeforeInput(*this, scope_);
}

}  // namespace screens
