#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace rt {
class Scope;
}

namespace services {

// Names one subscription; 0 when nothing was subscribed.
using SubscriptionId = uint64_t;

enum class AdEvent {
  InterstitialClosed,
  InterstitialShown,
  InterstitialShowFailed,
  InterstitialClicked
};

// The event's name as the advertising layer reports it ("interstitialClicked", ...).
std::string_view adEventName(AdEvent event);

struct AdEventData {
  AdEvent event = AdEvent::InterstitialClosed;
  std::string payload;  // whatever the service attaches; callers need not read it
};

enum class BannerSize { Standard };  // 320 x 50
enum class BannerPosition { Bottom };

// The advertising layer, one for the whole run. Calls return at once and report nothing;
// outcomes arrive as events, delivered on the loop, to handlers subscribed by name.
class AdService {
 public:
  using Handler = std::function<void(const AdEventData&)>;
  virtual ~AdService() = default;

  virtual void initialise(std::string_view appKey) = 0;
  virtual void loadBanner(BannerSize size, BannerPosition position) = 0;
  virtual void displayBanner() = 0;
  virtual void hideBanner() = 0;
  virtual void loadInterstitial() = 0;
  // Default placement. Answers with shown then closed, or with show failed.
  virtual void showInterstitial() = 0;
  // The game will ask to show the interstitial soon: a service that draws its own may get
  // its art ready. Nothing is answered.
  virtual void interstitialComingSoon() {}

  // Subscribing a name twice for one event keeps the first handler; the second call returns
  // 0. Game code subscribes through subscribeIn(), so that a subscription ends with its owner.
  virtual SubscriptionId subscribe(AdEvent event, std::string_view handlerName,
                                   Handler handler) = 0;
  virtual void unsubscribe(AdEvent event, std::string_view handlerName) = 0;
  // Ends that subscription only; one made later under the same name is kept.
  virtual void unsubscribeById(SubscriptionId id) = 0;
};

// Subscribes for as long as `scope` lives: the subscription ends with it (a screen retired, a
// level restarted), so a leftover handler can never answer for a newer one. A name already
// taken for the event is refused with a log line; the result is then 0.
SubscriptionId subscribeIn(rt::Scope& scope, AdService& ads, AdEvent event,
                           std::string_view handlerName, AdService::Handler handler);

}  // namespace services
