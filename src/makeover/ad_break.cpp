#include "makeover/ad_break.hpp"

#include <algorithm>
#include <string>

#include "makeover/level.hpp"
#include "platform/runtime.hpp"
#include "shell/config.hpp"
#include "shell/exit_page.hpp"
#include "shell/main.hpp"

namespace makeover {

namespace {

void setShown(Level_1& level, std::string_view name, bool shown) {
  if (rt::DisplayObject* o = level.childByName(name)) o->setVisible(shown);
}

void withRoot(void (shell::Main::*op)(std::string_view), std::string_view command) {
  if (shell::Main* root = shell::Main::getInstance()) (root->*op)(command);
}

shell::Exit_page* exitDialog() {
  shell::Main* root = shell::Main::getInstance();
  return root ? root->exitDialog() : nullptr;
}

}  // namespace

AdBreak::AdBreak(Level_1& level, int target, bool promoAfterClose)
    : level_(level), target_(target), promoAfterClose_(promoAfterClose), scope_(level) {}

// Destroyed with the level (the app closing) or once ended: nothing is given back from here.
AdBreak::~AdBreak() {
  state_ = State::Ended;
}

void AdBreak::arm() {
  if (state_ != State::Idle) return;
  state_ = State::Armed;
  using services::AdEvent;
  auto& ads = level_.services().ads;
  services::subscribeIn(scope_, ads, AdEvent::InterstitialClosed, "onInterstitialClosed",
                        [this](const auto&) { closed(); });
  services::subscribeIn(scope_, ads, AdEvent::InterstitialShown, "onInterstitialShown",
                        [this](const auto&) { shown(); });
  services::subscribeIn(scope_, ads, AdEvent::InterstitialShowFailed, "onInterstitialShowFailed",
                        [this](const auto&) { showFailed(); });
  services::subscribeIn(
      scope_, ads, AdEvent::InterstitialClicked, "onInterstitialClicked",
      [this](const services::AdEventData&) {
        level_.runtime().log().line(services::adEventName(services::AdEvent::InterstitialClicked));
      });
  // The level retired ends this scope too (the break's owner is the level).
  scope_.onEnd([this] { left(); });
}

void AdBreak::left() {
  if (state_ != State::Covered && state_ != State::Requested) return;
  state_ = State::Ended;
  withRoot(&shell::Main::ResumeSound, shell::Config::RESUMESOUND);
}

void AdBreak::cutShort() {
  if (state_ == State::Covered || state_ == State::Requested) {
    setShown(level_, "ecran_negru", false);
    setShown(level_, "level_complete_mc", false);
  }
  left();
  end();
}

void AdBreak::end() {
  state_ = State::Ended;
  scope_.end();
}

void AdBreak::start() {
  if (state_ != State::Armed) return;
  state_ = State::Covered;
  // The stage is done: its looks and the cover are not coming any more, and their room goes
  // to the advertisement (which its service names) and then to the stage after the break.
  level_.scope().forgetAnticipated();
  setShown(level_, "ecran_negru", true);
  setShown(level_, "level_complete_mc", true);
  withRoot(&shell::Main::MuteSound, shell::Config::MUTESOUND);
  if (shell::Exit_page* dialog = exitDialog()) {
    std::string handler = dialogHandler();
    scope_.listen(*dialog, shell::Exit_page::kOpened, handler, [this](rt::Event&) { holdCover(); });
    scope_.listen(*dialog, shell::Exit_page::kClosed, handler, [this](rt::Event&) { runCover(); });
    if (dialog->isOpen()) {
      setShown(level_, "level_complete_mc", false);
      return;
    }
  }
  runCover();
}

// The banner moves while it waits; under the dialog it is put away, so that a player who
// leaves the dialog open leaves a still screen.
void AdBreak::runCover() {
  if (state_ != State::Covered || coverTimer_) return;
  setShown(level_, "level_complete_mc", true);
  coverFrom_ = level_.runtime().now();
  coverTimer_ = scope_.after(coverLeftMs_, [this] { haida(); });
}

void AdBreak::holdCover() {
  if (state_ != State::Covered || !coverTimer_) return;
  level_.runtime().timers().cancel(coverTimer_);
  coverTimer_ = 0;
  setShown(level_, "level_complete_mc", false);
  coverLeftMs_ = std::max<int64_t>(0, coverLeftMs_ - (level_.runtime().now() - coverFrom_));
}

void AdBreak::haida() {
  coverTimer_ = 0;
  if (state_ != State::Covered) return;
  state_ = State::Requested;
  scope_.after(kSilenceMs, [this] {
    if (state_ != State::Requested || shownSeen_) return;
    level_.runtime().log().line("ads: no answer to the interstitial; the level goes on");
    showFailed();
  });
  // Last: a service may answer inside the call, and the answer may end the break.
  level_.services().ads.showInterstitial();
}

void AdBreak::shown() {
  if (state_ != State::Requested) return;
  shownSeen_ = true;
  // The stage after the break can be made while the advertisement is up.
  level_.scope().anticipate(level_, target_, target_);
  setShown(level_, "ecran_negru", true);
  setShown(level_, "level_complete_mc", false);
}

void AdBreak::closed() {
  if (state_ != State::Requested) return;
  std::unique_ptr<AdBreak> over = level_.letGoOf(*this);  // this break, until the return
  end();
  withRoot(&shell::Main::ResumeSound, shell::Config::RESUMESOUND);
  setShown(level_, "ecran_negru", false);
  setShown(level_, "level_complete_mc", false);
  level_.gotoAndStop(target_);
  level_.services().ads.loadInterstitial();
  if (promoAfterClose_) level_.arata_baner();
}

void AdBreak::showFailed() {
  if (state_ != State::Requested) return;
  std::unique_ptr<AdBreak> over = level_.letGoOf(*this);  // this break, until the return
  end();
  setShown(level_, "level_complete_mc", false);
  setShown(level_, "ecran_negru", false);
  level_.gotoAndStop(target_);
  withRoot(&shell::Main::ResumeSound, shell::Config::RESUMESOUND);
}

}  // namespace makeover
