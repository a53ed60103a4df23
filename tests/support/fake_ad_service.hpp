#pragma once

#include <string>
#include <string_view>

#include "services/ad_service.hpp"
#include "services/ad_subscribers.hpp"
#include "support/journal.hpp"

namespace testing_support {

// An advertising layer that only records: every call goes into the journal in order
// ("ads.loadInterstitial", "ads.subscribe interstitialClosed onClosed", ...) and nothing
// answers until the test sends an event. send() delivers at once, to the handlers subscribed
// now, in subscription order, so a test can script any answer: the usual one, a duplicate,
// one nobody asked for, or none at all.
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
  void showInterstitial() override { journal_.add("ads.showInterstitial"); }

  void subscribe(services::AdEvent event, std::string_view name, Handler handler) override {
    journal_.add("ads.subscribe " + entry(event, name));
    subscribers_.add(event, name, std::move(handler));
  }
  void unsubscribe(services::AdEvent event, std::string_view name) override {
    journal_.add("ads.unsubscribe " + entry(event, name));
    subscribers_.remove(event, name);
  }

  void send(services::AdEvent event, std::string payload = {}) {
    subscribers_.deliver(services::AdEventData{event, std::move(payload)});
  }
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
};

}  // namespace testing_support
