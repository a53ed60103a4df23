#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/display_object.hpp"
#include "platform/runtime.hpp"
#include "platform/scope.hpp"
#include "platform/services.hpp"
#include "platform/weak_ref.hpp"
#include "services/ad_service.hpp"
#include "services/ad_subscribers.hpp"

namespace services {

// The game's own ads, drawn from the art (HouseBanner, HouseInterstitial) in a layer it keeps
// on top of the stage. It behaves as an advertising network would: loads take a moment,
// outcomes arrive as events on the loop, a shown interstitial is used up.
//
// The interstitial covers the whole stage and takes every touch while it is up. Its close
// button ("close_btn", frame 1 waiting, frame 2 active) works only after a delay; its promo
// art ("promo") sends clicked and opens the publisher page, leaving the interstitial up.
// A tap on the banner opens the publisher page as well. While the interstitial is up, the
// back key belongs to it: it closes it once the close button is active, and the game never
// hears it.
//
// Must not outlive the runtime.
class HouseAds final : public AdService {
 public:
  struct Timing {
    int64_t bannerLoadMs = 300;
    int64_t interstitialLoadMs = 500;
    int64_t closeDelayMs = 2000;
  };
  static constexpr double kBannerX = 240, kBannerY = 430;

  HouseAds(rt::Runtime& runtime, std::string publisherPageUrl, rt::LinkOpener& links);
  HouseAds(rt::Runtime& runtime, std::string publisherPageUrl, rt::LinkOpener& links,
           Timing timing);
  ~HouseAds() override;
  HouseAds(const HouseAds&) = delete;
  HouseAds& operator=(const HouseAds&) = delete;

  void initialise(std::string_view appKey) override;
  void loadBanner(BannerSize size, BannerPosition position) override;
  void displayBanner() override;
  void hideBanner() override;
  void loadInterstitial() override;
  void showInterstitial() override;
  void interstitialComingSoon() override;
  SubscriptionId subscribe(AdEvent event, std::string_view handlerName, Handler handler) override;
  void unsubscribe(AdEvent event, std::string_view handlerName) override;
  void unsubscribeById(SubscriptionId id) override;

  // Moves the ads' layer back above everything on the stage. Showing a banner or an
  // interstitial does this too; call it after adding a screen while a banner is up.
  void keepOnTop();

  bool initialised() const { return initialised_; }
  const std::string& appKey() const { return appKey_; }
  bool bannerLoaded() const { return banner_.get() != nullptr; }
  bool bannerShowing() const;
  bool interstitialLoaded() const { return prepared_ != nullptr; }
  bool interstitialShowing() const { return shown_.get() != nullptr; }
  // The layer on the stage, once initialised; null before.
  rt::DisplayObject* layer() const { return overlay_.get(); }
  // The banner and the interstitial on the stage, or null. The interstitial's art is its
  // child "art".
  rt::DisplayObject* banner() const { return banner_.get(); }
  rt::DisplayObject* interstitial() const { return shown_.get(); }
  // Handlers subscribed now: a figure that must stay flat over many plays.
  size_t subscriptions() const { return subscribers_.size(); }
  // Expires when the ads are destroyed (rt::WeakRef).
  std::weak_ptr<void> lifeToken() const { return life_; }

 private:
  class Interstitial;
  // An element of the overlay while it is in play: null once it is destroyed or retired.
  struct Ref {
    rt::WeakRef<rt::DisplayObject> ref;
    rt::DisplayObject* get() const {
      rt::DisplayObject* o = ref.get();
      return o && !o->retired() ? o : nullptr;
    }
    void set(rt::DisplayObject* o) { ref.set(o); }
  };

  bool ready(std::string_view call);
  rt::DisplayObject& overlay();
  rt::DisplayObject& sublayer(size_t index);
  void bannerArrived();
  void interstitialArrived();
  void onInterstitialClick(Interstitial& view, rt::Event& e);
  void close(Interstitial& view);
  void post(AdEvent event, std::string payload);

  rt::Runtime& runtime_;
  std::string publisherPageUrl_;
  rt::LinkOpener& links_;
  Timing timing_;
  rt::Scope scope_;
  // The banner's art, named while it is put away (hideBanner).
  rt::Scope bannerNamed_;
  AdSubscribers subscribers_;
  // The life token of the ads themselves, for handlers on elements that may outlive them.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);

  bool initialised_ = false;
  std::string appKey_;
  Ref overlay_;
  Ref banner_;
  bool bannerWanted_ = false;
  rt::TimerId bannerLoad_ = 0;
  rt::TimerId interstitialLoad_ = 0;
  std::unique_ptr<Interstitial> prepared_;
  bool comingSoon_ = false;  // asked to be ready: its art is named once it is loaded
  Ref shown_;
};

}  // namespace services
