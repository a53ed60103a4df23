#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "services/ad_service.hpp"
#include "services/ad_subscribers.hpp"
#include "support/journal.hpp"

namespace testing_support {

// An advertising layer that records: every call goes into the journal in order
// ("ads.loadInterstitial", "ads.subscribe interstitialClosed onClosed", ...). By default
// nothing answers until the test sends an event; send() delivers at once, to the handlers
// subscribed now, in subscription order, so a test can script any answer: the usual one, a
// duplicate, one nobody asked for, or none at all. answerShowsWith() makes it answer every
// show request by itself, either inside the call (as no real service does, which hides
// faults of re-entry) or later, on flush(), as the house ads and real services do.
enum class Answer { Nothing, ShownThenClosed, ShowFailed };
enum class When { InsideTheCall, OnFlush };

class FakeAdService final : public services::AdService {
 public:
  explicit FakeAdService(Journal& journal) : journal_(journal) {}

  void initialise(std::string_view appKey) override {
    journal_.add("ads.initialise " + std::string(appKey));
  }
  void loadBanner(services::BannerSize, services::BannerPosition) override {
    journal_.add("ads.loadBanner");
  }
  void displayBanner() override { journal_.add("ads.displayBanner"); }
  void hideBanner() override { journal_.add("ads.hideBanner"); }
  void loadInterstitial() override { journal_.add("ads.loadInterstitial"); }
  void interstitialComingSoon() override { journal_.add("ads.interstitialComingSoon"); }
  void showInterstitial() override {
    journal_.add("ads.showInterstitial");
    std::vector<services::AdEvent> answer;
    if (answer_ == Answer::ShownThenClosed)
      answer = {services::AdEvent::InterstitialShown, services::AdEvent::InterstitialClosed};
    if (answer_ == Answer::ShowFailed) answer = {services::AdEvent::InterstitialShowFailed};
    for (auto e : answer) {
      if (when_ == When::InsideTheCall)
        send(e);
      else
        queued_.push_back(e);
    }
  }

  services::SubscriptionId subscribe(services::AdEvent event, std::string_view name,
                                     Handler handler) override {
    journal_.add("ads.subscribe " + entry(event, name));
    return subscribers_.add(event, name, std::move(handler));
  }
  void unsubscribe(services::AdEvent event, std::string_view name) override {
    journal_.add("ads.unsubscribe " + entry(event, name));
    subscribers_.remove(event, name);
  }
  void unsubscribeById(services::SubscriptionId id) override {
    if (subscribers_.removeId(id)) journal_.add("ads.unsubscribe #" + std::to_string(id));
  }

  void send(services::AdEvent event, std::string payload = {}) {
    subscribers_.deliver(services::AdEventData{event, std::move(payload)});
  }
  void answerShowsWith(Answer answer, When when) {
    answer_ = answer;
    when_ = when;
  }
  // Delivers the answers queued since the last flush, in order.
  void flush() {
    auto queued = std::move(queued_);
    queued_.clear();
    for (auto e : queued) send(e);
  }
  size_t subscriptions() const { return subscribers_.size(); }
  size_t subscriberCount(services::AdEvent event) const { return subscribers_.count(event); }
  bool subscribed(services::AdEvent event, std::string_view name) const {
    return subscribers_.has(event, name);
  }

 private:
  static std::string entry(services::AdEvent event, std::string_view name) {
    return std::string(services::adEventName(event)) + " " + std::string(name);
  }

  Journal& journal_;
  services::AdSubscribers subscribers_;
  Answer answer_ = Answer::Nothing;
  When when_ = When::OnFlush;
  std::vector<services::AdEvent> queued_;
};

}  // namespace testing_support
