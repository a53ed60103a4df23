/*
 * Wires Restart_btn so that a click has the root, shell::Main, load the title screen; while there
 * is no root, the click does nothing.
 */
#include "makeover/level_placeholder.hpp"

#include "shell/config.hpp"
#include "shell/controls.hpp"
#include "shell/main.hpp"

namespace makeover {

LevelPlaceholder::LevelPlaceholder(rt::Runtime& runtime, const rt::Symbol& symbol)
    : Clip(runtime, symbol) {
  shell::wireControl(
      shell::element(*this, "Restart_btn"), "Restart_btn_fun",
      [](rt::Event&) {
        if (shell::Main* root = shell::Main::getInstance())
          root->loadScreen(shell::Config::SPLASH_SCREEN);
      },
      true);
}

}  // namespace makeover
