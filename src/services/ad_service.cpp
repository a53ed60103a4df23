/*
 * Gives advertising events their names and ties a subscription to a scope, by subscribing first
 * and then registering the matching unsubscribe with that scope.
 */
#include "services/ad_service.hpp"

#include "platform/runtime.hpp"
#include "platform/scope.hpp"

namespace services {

std::string_view adEventName(AdEvent event) {
  switch (event) {
    case AdEvent::InterstitialClosed:
      return "interstitialClosed";
    case AdEvent::InterstitialShown:
      return "interstitialShown";
    case AdEvent::InterstitialShowFailed:
      return "interstitialShowFailed";
    case AdEvent::InterstitialClicked:
      return "interstitialClicked";
  }
  // Reached only by a value outside the enumerators, since each of the four cases returns.
  return "unknown";
}

SubscriptionId subscribeIn(rt::Scope& scope, AdService& ads, AdEvent event,
                           std::string_view handlerName, AdService::Handler handler) {
  if (scope.ended()) return 0;
  SubscriptionId id = ads.subscribe(event, handlerName, std::move(handler));
  if (id == 0) {
    scope.runtime().log().line("ads: " + std::string(adEventName(event)) + "/" +
                               std::string(handlerName) +
                               " is already subscribed: the new handler is not added");
    return 0;
  }
  // The closure keeps a reference to ads, so the service must outlive the scope.
  scope.onEnd([&ads, id] { ads.unsubscribeById(id); });
  return id;
}

}  // namespace services
