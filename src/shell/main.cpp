#include "shell/main.hpp"

#include "game_settings.hpp"
#include "platform/runtime.hpp"
#include "shell/config.hpp"
#include "shell/controls.hpp"
#include "shell/exit_page.hpp"

namespace shell {

namespace {
constexpr int kMusicLoops = 9999;
constexpr std::string_view kExitDialogClass = "Exit_page";
}  // namespace

Main::Main(rt::Runtime& runtime, const rt::Symbol& symbol, GameServices& services)
    : Clip(runtime, symbol), services_(services) {
  addFrameScript(1, [this] { stop(); });
  addFrameScript(2, [this] { IncarcaBanner(Config::INCARCABANNER); });
  addFrameScript(3, [this] {
    stop();
    this->runtime().log().line("f2");
    showSplash();
  });
  _instance = this;
}

Main::~Main() {
  rt::DisplayObject& stage = runtime().stage();
  stage.off(rt::events::keyDown, "checkKeypress");
  stage.off(rt::events::deactivate, "deactivate");
  stage.off(rt::events::activate, "activate");
  if (_instance == this) _instance = nullptr;
}

Main* Main::getInstance() {
  return _instance;
}

rt::DisplayObject* Main::screen() const {
  return container && container->numChildren() ? container->childAt(0) : nullptr;
}

void Main::unloadScreen() {
  if (container && container->numChildren() > 0) runtime().retire(container->removeChildAt(0));
}

void Main::loadScreen(std::string_view screenId) {
  unloadScreen();
  if (!container) return;
  keepDialogReady();
  if (auto next = runtime().build(screenId)) container->addChild(std::move(next));
}

void Main::showSplash() {
  // Keys always reach the stage in this runtime, so there is no focus to hand over.
  container = element(*this, "container");
  songs_btn = elementAs<rt::Clip>(*this, "songs_btn");
  loadScreen(Config::SPLASH_SCREEN);
  playBgSound(Config::BGMUSIC1);
  if (auto dialog = runtime().buildAs<Exit_page>(kExitDialogClass)) {
    options_mc = &addChild(std::move(dialog));
    options_mc->setVisible(false);
    options_mc->wire(*this);
  }
  rt::DisplayObject& stage = runtime().stage();
  stage.on(rt::events::keyDown, "checkKeypress", [this](rt::Event& e) { checkKeypress(e); });
  stage.on(rt::events::deactivate, "deactivate", [this](rt::Event&) { deactivate(); });
  stage.on(rt::events::activate, "activate", [this](rt::Event&) { activate(); });
}

// The back key may open the dialog at any moment: its art is named for the whole run, so that
// a backend keeps it made and opening it draws at once. Named again before each screen's own
// names, which then come first, so that a screen naming many looks never pushes it out. The
// dialog stands at the root's origin.
void Main::keepDialogReady() {
  runtime().anticipate(this, kExitDialogClass, 1, stageTransform());
}

void Main::playBgSound(std::string_view className) {
  if (!isBgMusicPlaying) return;
  bgSnd1 = className;
  channel1 = runtime().sound().play(bgSnd1, 0, kMusicLoops);
  if (!songs_btn) return;
  songs_btn->on(rt::events::click, "onsongs", [this](rt::Event& e) { onsongs(e); });
  // After onsongs: the tap is heard when the music comes back on, not when it goes off.
  songs_btn->on(rt::events::click, "tap_effect", [this](rt::Event&) { effects_.play("tap"); });
  songs_btn->setButtonMode(true);
  pressedLook(songs_btn);
}

void Main::onsongs(rt::Event&) {
  if (songs_btn->currentFrame() == 1) {
    songs_btn->gotoAndStop(2);
    if (channel1) channel1->stop();
  } else if (songs_btn->currentFrame() == 2) {
    songs_btn->gotoAndStop(1);
    channel1 = runtime().sound().play(bgSnd1, 0, kMusicLoops);
  }
}

void Main::IncarcaBanner(std::string_view) {
  services_.ads.initialise(settings::adAppKey);
  services_.ads.loadBanner(services::BannerSize::Standard, services::BannerPosition::Bottom);
  services_.ads.displayBanner();
}

void Main::MuteSound(std::string_view) {
  // A break starting under the dialog: its end gives them back, not the dialog's No.
  if (options_mc && options_mc->isOpen()) resumeOnClose_ = false;
  muted_ = true;
  if (songs_btn) {
    songs_btn->setVisible(false);
    // It comes back with ResumeSound: named, it is kept made for the frame that shows it.
    runtime().anticipate(this, *songs_btn, songs_btn->currentFrame(), songs_btn->currentFrame());
  }
  services_.ads.hideBanner();
}

void Main::ResumeSound(std::string_view) {
  muted_ = false;
  // The dialog lies over everything: what it hid comes back when it closes.
  if (options_mc && options_mc->isOpen()) {
    resumeOnClose_ = true;
    return;
  }
  resumeOnClose_ = false;
  if (songs_btn) songs_btn->setVisible(true);
  services_.ads.loadBanner(services::BannerSize::Standard, services::BannerPosition::Bottom);
  services_.ads.displayBanner();
}

void Main::activate() {
  runtime().sound().setGlobalVolume(1, 0);
  runtime().system().setKeepAwake(true);
}

void Main::deactivate() {
  runtime().system().setKeepAwake(false);
  runtime().sound().setGlobalVolume(0, 0);
}

void Main::checkKeypress(rt::Event& e) {
  switch (e.key) {
    case rt::Key::Back:
      e.preventDefault();
      e.stopImmediatePropagation();
      if (options_mc && !options_mc->visible()) {
        const bool heldByBreak = muted_;
        MuteSound(Config::MUTESOUND);
        muted_ = heldByBreak;  // the dialog's own hiding is not a break's
        deactivate();
        options_mc->open();
      }
      runtime().log().line("Back key is pressed.");
      break;
    case rt::Key::Menu:
      e.preventDefault();
      e.stopImmediatePropagation();
      runtime().log().line("Menu key is pressed.");
      break;
    case rt::Key::Search:
      runtime().log().line("Search key is pressed.");
      if (options_mc) options_mc->close();
      // Restores nothing of its own; a resume asked for while the dialog was open is done.
      if (resumeOnClose_) ResumeSound(Config::RESUMESOUND);
      break;
    case rt::Key::Other:
      break;
  }
}

void Main::fl_ExitApplication(rt::Event&) {
  runtime().system().exit();
}

void Main::fl_ExitNot(rt::Event&) {
  activate();
  if (options_mc) options_mc->close();
  // What a break put away before the dialog opened stays away until the break gives it back.
  if (!muted_) ResumeSound(Config::RESUMESOUND);
}

void Main::OnGame1(rt::Event&) {
  runtime().links().open(settings::exitPromoGameUrl1);
}
void Main::OnGame2(rt::Event&) {
  runtime().links().open(settings::exitPromoGameUrl2);
}
void Main::OnGame3(rt::Event&) {
  runtime().links().open(settings::exitPromoGameUrl3);
}
void Main::OnGame4(rt::Event&) {
  runtime().links().open(settings::exitPromoGameUrl4);
}

}  // namespace shell
