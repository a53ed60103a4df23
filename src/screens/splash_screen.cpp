/*
 * Wires the title's five controls to member handlers in the constructor; a press then either asks
 * the shell's Main for another screen or opens a link through the runtime.
 */
#include "screens/splash_screen.hpp"

#include "game_settings.hpp"
#include "platform/runtime.hpp"
#include "shell/config.hpp"
#include "shell/controls.hpp"
#include "shell/main.hpp"

namespace screens {

using shell::element;
using shell::wireControl;

SplashScreen::SplashScreen(rt::Runtime& runtime, const rt::Symbol& symbol) : Clip(runtime, symbol) {
  // The two ways on, made while the title waits: the level selection, then the makeover's
  // first stage, which Play leads straight into (named last, the most wanted).
  scope_.anticipate(shell::Config::LEVEL_SCREEN);
  scope_.anticipate(shell::Config::LEVEL_1);
  // Binds a member function to this screen, giving wireControl a callable that takes just the
  // event. The closure holds a raw this, so it must not run once the screen is destroyed.
  auto on = [this](auto method) { return [this, method](rt::Event& e) { (this->*method)(e); }; };
  wireControl(element(*this, "playBtn"), "OnCarGame", on(&SplashScreen::OnCarGame), true);
  wireControl(element(*this, "Level_btn"), "OnCarGame", on(&SplashScreen::OnCarGame), false);
  wireControl(element(*this, "Morebtn"), "btnLogoMore", on(&SplashScreen::btnLogoMore), true);
  wireControl(element(*this, "yourLogoSmll"), "btnLogoMore5", on(&SplashScreen::btnLogoMore5),
              true);
  wireControl(element(*this, "privacy_policy"), "privacy_policy_fun",
              on(&SplashScreen::privacy_policy_fun), false);
  shell::settleBeforeInput(*this, scope_);
}

void SplashScreen::OnCarGame(rt::Event& e) {
  shell::Main* root = shell::Main::getInstance();
  if (!root) return;
  // Two controls share this handler, so the name picks the screen: "Level_btn" gives LEVEL_SCREEN,
  // and a name that matches neither test loads nothing. Both strings must stay equal to those
  // wired in the constructor.
  const std::string& name = e.currentTarget->name();
  if (name == "playBtn")
    root->loadScreen(shell::Config::LEVEL_1);
  else if (name == "Level_btn")
    root->loadScreen(shell::Config::LEVEL_SCREEN);
}

void SplashScreen::btnLogoMore(rt::Event&) {
  runtime().links().open(settings::publisherPageUrl);
}

void SplashScreen::btnLogoMore5(rt::Event&) {
  runtime().links().open(settings::publisherPageUrl);
}

void SplashScreen::privacy_policy_fun(rt::Event&) {
  runtime().links().open(settings::privacyPolicyUrl);
}

}  // namespace screens
