#include "makeover/ad_break.hpp"

#include "makeover/level.hpp"
#include "platform/runtime.hpp"
#include "shell/config.hpp"
#include "shell/main.hpp"

namespace makeover {

namespace {

void setShown(Level_1& level, std::string_view name, bool shown) {
  if (rt::DisplayObject* o = level.childByName(name)) o->setVisible(shown);
}

void withRoot(void (shell::Main::*op)(std::string_view), std::string_view command) {
  if (shell::Main* root = shell::Main::getInstance()) (root->*op)(command);
}

}  // namespace

void AdBreak::arm() {
  if (state_ != State::Idle) return;
  state_ = State::Armed;
  using services::AdEvent;
  auto& ads = level_.services().ads;
  auto& scope = level_.scope();
  subscriptions_ = {
      services::subscribeIn(scope, ads, AdEvent::InterstitialClosed, "onInterstitialClosed",
                            [this](const auto&) { closed(); }),
      services::subscribeIn(scope, ads, AdEvent::InterstitialShown, "onInterstitialShown",
                            [this](const auto&) { shown(); }),
      services::subscribeIn(scope, ads, AdEvent::InterstitialShowFailed, "onInterstitialShowFailed",
                            [this](const auto&) { showFailed(); }),
      services::subscribeIn(scope, ads, AdEvent::InterstitialClicked, "onInterstitialClicked",
                            [this](const services::AdEventData&) {
                              level_.runtime().log().line(
                                  services::adEventName(services::AdEvent::InterstitialClicked));
                            }),
  };
}

void AdBreak::disarm() {
  if (state_ == State::Ended) return;
  state_ = State::Ended;
  detach();
}

void AdBreak::start() {
  if (state_ != State::Armed) return;
  state_ = State::Covered;
  setShown(level_, "ecran_negru", true);
  setShown(level_, "level_complete_mc", true);
  withRoot(&shell::Main::MuteSound, shell::Config::MUTESOUND);
  level_.scope().after(kCoverMs, [this] { haida(); });
}

void AdBreak::haida() {
  if (state_ != State::Covered) return;
  state_ = State::Requested;
  level_.services().ads.showInterstitial();
  level_.scope().after(kSilenceMs, [this] {
    if (state_ != State::Requested || shownSeen_) return;
    level_.runtime().log().line("ads: no answer to the interstitial; the level goes on");
    showFailed();
  });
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
  state_ = State::Ended;
  withRoot(&shell::Main::ResumeSound, shell::Config::RESUMESOUND);
  setShown(level_, "ecran_negru", false);
  setShown(level_, "level_complete_mc", false);
  level_.gotoAndStop(target_);
  level_.services().ads.loadInterstitial();
  if (promoAfterClose_) level_.arata_baner();
  detach();
}

void AdBreak::showFailed() {
  if (state_ != State::Requested) return;
  state_ = State::Ended;
  setShown(level_, "level_complete_mc", false);
  setShown(level_, "ecran_negru", false);
  level_.gotoAndStop(target_);
  withRoot(&shell::Main::ResumeSound, shell::Config::RESUMESOUND);
  detach();
}

void AdBreak::detach() {
  for (auto& id : subscriptions_) {
    if (id) level_.services().ads.unsubscribeById(id);
    id = 0;
  }
}

}  // namespace makeover
