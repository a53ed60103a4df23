/*
 * Exercises the fake ad service: calls made on it are written to a journal as text, and send()
 * plays the ad network's part by delivering an event to the handlers subscribed to it at that
 * moment. Subscriptions are keyed by event and name, and the tests pin down what follows from that
 * key: the order of delivery, a repeated name, and changes made by a handler while it runs. The
 * last test ties subscriptions to an rt::Scope, so that they end with the scope.
 */
#include "support/fake_ad_service.hpp"

#include <gtest/gtest.h>

#include "platform/scope.hpp"
#include "runtime/fixture.hpp"
#include "support/harness.hpp"

namespace {

using services::AdEvent;
using services::AdEventData;
using testing_support::FakeAdService;
using testing_support::Journal;

TEST(FakeAdService, RecordsEveryCallInOrder) {
  Journal journal;
  FakeAdService ads(journal);
  ads.initialise("0123abcd");
  ads.loadBanner(services::BannerSize::Standard, services::BannerPosition::Bottom);
  ads.displayBanner();
  ads.subscribe(AdEvent::InterstitialClosed, "onClosed", [](const AdEventData&) {});
  ads.loadInterstitial();
  ads.showInterstitial();
  ads.hideBanner();
  ads.unsubscribe(AdEvent::InterstitialClosed, "onClosed");
  ads.subscribe(AdEvent::InterstitialShowFailed, "onFailed", [](const AdEventData&) {});

  // The whole list is compared, so an extra or moved call fails as well as a missing one. The
  // banner's size and position leave no trace in its entry, while a subscription is written with
  // both its event and its name.
  EXPECT_EQ(journal.entries, (std::vector<std::string>{
                                 "ads.initialise 0123abcd", "ads.loadBanner", "ads.displayBanner",
                                 "ads.subscribe interstitialClosed onClosed",
                                 "ads.loadInterstitial", "ads.showInterstitial", "ads.hideBanner",
                                 "ads.unsubscribe interstitialClosed onClosed",
                                 "ads.subscribe interstitialShowFailed onFailed"}));
}

TEST(FakeAdService, SendsWhatTheTestScriptsToCurrentSubscribersInOrder) {
  Journal journal;
  FakeAdService ads(journal);
  std::vector<std::string> heard;
  // The label is copied into the handler because the parameter is gone once record returns. The
  // list is shared by reference, so all handlers write into one sequence.
  auto record = [&](std::string who) {
    return [&heard, who](const AdEventData& d) { heard.push_back(who + ":" + d.payload); };
  };
  ads.send(AdEvent::InterstitialClosed, "unheard");  // nobody listens yet: nothing happens
  ads.subscribe(AdEvent::InterstitialClosed, "b", record("b"));
  ads.subscribe(AdEvent::InterstitialClosed, "a", record("a"));
  ads.subscribe(AdEvent::InterstitialClosed, "b", record("b-again"));  // first one stays
  ads.subscribe(AdEvent::InterstitialShown, "s", record("s"));
  // Three subscribes to this event leave two, because the repeated name added nothing; the one to
  // InterstitialShown counts under its own event.
  EXPECT_EQ(ads.subscriberCount(AdEvent::InterstitialClosed), 2u);

  ads.send(AdEvent::InterstitialClosed, "1");
  ads.send(AdEvent::InterstitialClosed, "2");  // a duplicate arrives as well
  // Hearing b before a shows that delivery follows the order of subscribing, not of names.
  EXPECT_EQ(heard, (std::vector<std::string>{"b:1", "a:1", "b:2", "a:2"}));

  ads.unsubscribe(AdEvent::InterstitialClosed, "b");
  heard.clear();
  ads.send(AdEvent::InterstitialClosed, "3");
  EXPECT_EQ(heard, (std::vector<std::string>{"a:3"}));
  EXPECT_EQ(ads.subscriberCount(AdEvent::InterstitialClosed), 1u);
  EXPECT_EQ(ads.subscriberCount(AdEvent::InterstitialClicked), 0u);
}

// The delivery rules belong to the subscriber list the house ads share.
TEST(FakeAdService, HandlersMayChangeTheSubscriptionsWhileAnEventIsDelivered) {
  Journal journal;
  FakeAdService ads(journal);
  std::vector<std::string> heard;
  ads.subscribe(AdEvent::InterstitialClosed, "first", [&](const AdEventData&) {
    heard.push_back("first");
    ads.unsubscribe(AdEvent::InterstitialClosed, "first");   // itself
    ads.unsubscribe(AdEvent::InterstitialClosed, "second");  // one not yet run
    ads.subscribe(AdEvent::InterstitialClosed, "late",
                  [&](const AdEventData&) { heard.push_back("late"); });
  });
  ads.subscribe(AdEvent::InterstitialClosed, "second",
                [&](const AdEventData&) { heard.push_back("second"); });
  ads.subscribe(AdEvent::InterstitialClosed, "third",
                [&](const AdEventData&) { heard.push_back("third"); });

  ads.send(AdEvent::InterstitialClosed);
  // second was removed before its turn and is skipped, late was added during the delivery and has
  // to wait for the next event, and third is still reached although the list changed ahead of it.
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "third"}));
  heard.clear();
  ads.send(AdEvent::InterstitialClosed);
  EXPECT_EQ(heard, (std::vector<std::string>{"third", "late"}));
}

TEST(AdSubscriptions, EndWithTheirScopeAndSpareANewerOneOfTheSameName) {
  testing_support::Harness h(testing_support::fixtureLibrary(""));
  testing_support::FakeAdService ads(h.journal);
  using services::AdEvent;
  std::vector<std::string> heard;
  // Held by pointer so that the test can end this scope at a chosen moment, while next is alive.
  auto level = std::make_unique<rt::Scope>(h.rt());
  EXPECT_NE(services::subscribeIn(*level, ads, AdEvent::InterstitialClosed, "onClosed",
                                  [&](const auto&) { heard.push_back("old"); }),
            0u);
  // The name is still taken, so the result is 0, one line is logged and this handler is never
  // called.
  EXPECT_EQ(services::subscribeIn(*level, ads, AdEvent::InterstitialClosed, "onClosed",
                                  [&](const auto&) { heard.push_back("twice"); }),
            0u);
  EXPECT_EQ(h.journal.only("log ads:").size(), 1u);
  ads.unsubscribe(AdEvent::InterstitialClosed, "onClosed");  // the break ended by name
  rt::Scope next(h.rt());
  services::subscribeIn(next, ads, AdEvent::InterstitialClosed, "onClosed",
                        [&](const auto&) { heard.push_back("new"); });
  // Removing by event and name alone would be wrong here: onClosed now belongs to next, and the
  // event sent below must still reach it.
  level.reset();  // the old owner ends after the new one subscribed
  ads.send(AdEvent::InterstitialClosed);
  EXPECT_EQ(heard, std::vector<std::string>{"new"});
  next.end();
  EXPECT_EQ(ads.subscriptions(), 0u);
}

}  // namespace
