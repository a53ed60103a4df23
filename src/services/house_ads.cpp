#include "services/house_ads.hpp"

#include <utility>

#include "platform/clip.hpp"

namespace services {
namespace {

constexpr std::string_view kBannerSymbol = "HouseBanner";
constexpr std::string_view kInterstitialSymbol = "HouseInterstitial";
constexpr std::string_view kPlacement = "DefaultInterstitial";
constexpr std::string_view kListener = "houseAds";

class Layer final : public rt::DisplayObject {
 public:
  Layer(rt::Runtime& runtime, std::string_view className)
      : DisplayObject(runtime), className_(className) {}
  std::string_view className() const override { return className_; }

 private:
  std::string_view className_;
};

// Catches the pointer everywhere on the stage without drawing anything.
class TouchShield final : public rt::DisplayObject {
 public:
  using DisplayObject::DisplayObject;
  std::string_view className() const override { return "HouseAdsShield"; }
  rt::Rect localContentBounds() const override {
    return {0, 0, rt::Runtime::kStageWidth, rt::Runtime::kStageHeight};
  }
  bool hitsContent(rt::Point local) const override { return localContentBounds().contains(local); }
};

bool within(const rt::DisplayObject* object, const rt::DisplayObject* ancestor) {
  for (; object; object = object->parent())
    if (object == ancestor) return true;
  return false;
}

// Whether a pointer event landed on `part`. The pointer never targets a leaf but its parent,
// so a leaf part is told by its own pixels.
bool landedOn(const rt::Event& e, const rt::DisplayObject* part) {
  if (!part || !part->visible()) return false;
  if (within(e.target, part)) return true;
  return part->isLeaf() && e.target == part->parent() &&
         part->hitsContent(part->stageToLocal(e.stagePoint));
}

}  // namespace

// The interstitial as shown: a shield over the whole stage and the art above it.
class HouseAds::Interstitial final : public rt::DisplayObject {
 public:
  Interstitial(rt::Runtime& runtime, std::unique_ptr<rt::DisplayObject> art)
      : DisplayObject(runtime), scope(*this) {
    addChild(std::make_unique<TouchShield>(runtime));
    art->setName("art");
    art_ = &addChild(std::move(art));
  }
  std::string_view className() const override { return "HouseInterstitialView"; }

  rt::Clip* closeButton() const { return art_->childAs<rt::Clip>("close_btn"); }
  rt::DisplayObject* promo() const { return art_->childByName("promo"); }

  rt::Scope scope;
  bool closeActive = false;

 private:
  rt::DisplayObject* art_;
};

HouseAds::HouseAds(rt::Runtime& runtime, std::string publisherPageUrl, rt::LinkOpener& links)
    : HouseAds(runtime, std::move(publisherPageUrl), links, Timing{}) {}

HouseAds::HouseAds(rt::Runtime& runtime, std::string publisherPageUrl, rt::LinkOpener& links,
                   Timing timing)
    : runtime_(runtime),
      publisherPageUrl_(std::move(publisherPageUrl)),
      links_(links),
      timing_(timing),
      scope_(runtime),
      bannerNamed_(runtime) {}

HouseAds::~HouseAds() {
  scope_.end();
  prepared_.reset();
  if (rt::DisplayObject* o = overlay_.get(); o && o->parent())
    runtime_.retire(o->parent()->removeChild(*o));
}

void HouseAds::initialise(std::string_view appKey) {
  if (initialised_) return;
  initialised_ = true;
  appKey_ = appKey;
  overlay();
  // While the interstitial is up the back key is its own, as it is on an advertising
  // network's own screen: it closes the advertisement once the close button is active and
  // does nothing before that; the game never hears it. Listening from here on puts this
  // ahead of the game's key handler, which is added once the title screen is shown.
  // Named by the instance, so that a second ad layer on one stage keeps a key of its own.
  std::string handler = "houseAdsBack@" + std::to_string(reinterpret_cast<std::uintptr_t>(this));
  scope_.listen(runtime_.stage(), rt::events::keyDown, handler, [this](rt::Event& e) {
    Interstitial* view = dynamic_cast<Interstitial*>(shown_.get());
    if (!view || e.key != rt::Key::Back) return;
    e.preventDefault();
    e.stopImmediatePropagation();
    if (view->closeActive) close(*view);
  });
  runtime_.log().line("ads: initialised");
}

bool HouseAds::ready(std::string_view call) {
  if (!initialised_)
    runtime_.log().line("ads: " + std::string(call) + " before initialise, ignored");
  return initialised_;
}

rt::DisplayObject& HouseAds::overlay() {
  if (rt::DisplayObject* o = overlay_.get()) return *o;
  // First use, or the game took the layer off the stage for good: everything in it is gone.
  auto layer = std::make_unique<Layer>(runtime_, "HouseAds");
  layer->setName("houseAds");
  layer->addChild(std::make_unique<Layer>(runtime_, "HouseAdsBanner"));
  layer->addChild(std::make_unique<Layer>(runtime_, "HouseAdsInterstitial"));
  overlay_.set(&runtime_.stage().addChild(std::move(layer)));
  return *overlay_.get();
}

rt::DisplayObject& HouseAds::sublayer(size_t index) {
  return *overlay().childAt(index);
}

void HouseAds::keepOnTop() {
  rt::DisplayObject* o = overlay_.get();
  if (!o) return;
  rt::DisplayObject* parent = o->parent();
  if (!parent) return;
  if (parent->indexOf(*o) + 1 == parent->numChildren()) return;
  parent->addChild(parent->removeChild(*o));
}

bool HouseAds::bannerShowing() const {
  rt::DisplayObject* b = banner_.get();
  return b && b->visible() && b->onStage();
}

void HouseAds::loadBanner(BannerSize, BannerPosition) {
  if (!ready("loadBanner")) return;
  if (!runtime_.library().find(kBannerSymbol)) {
    runtime_.log().line("ads: no HouseBanner in the art, the banner cannot load");
    return;
  }
  // A reload restarts the wait; the banner up now stays until the new one replaces it.
  runtime_.timers().cancel(bannerLoad_);
  bannerLoad_ = scope_.after(timing_.bannerLoadMs, [this] { bannerArrived(); });
}

void HouseAds::bannerArrived() {
  bannerLoad_ = 0;
  auto fresh = runtime_.build(kBannerSymbol);
  if (!fresh) return;  // the runtime logged why
  fresh->setPosition(kBannerX, kBannerY);
  fresh->setVisible(bannerWanted_);
  fresh->on(rt::events::click, kListener, [this, self = rt::WeakRef<HouseAds>(this)](rt::Event&) {
    if (self) links_.open(publisherPageUrl_);
  });
  if (rt::DisplayObject* old = banner_.get()) runtime_.retire(old->parent()->removeChild(*old));
  banner_.set(&sublayer(0).addChild(std::move(fresh)));
  if (bannerWanted_) keepOnTop();
}

void HouseAds::displayBanner() {
  if (!ready("displayBanner")) return;
  bannerWanted_ = true;
  bannerNamed_.forgetAnticipated();
  if (rt::DisplayObject* b = banner_.get()) {
    b->setVisible(true);
    keepOnTop();
  }
}

// A banner put away (over a break) comes back: its art is named while it is away, so that a
// renderer keeps it made for the frame that shows it again.
void HouseAds::hideBanner() {
  if (!ready("hideBanner")) return;
  bannerWanted_ = false;
  rt::DisplayObject* b = banner_.get();
  if (!b) return;
  b->setVisible(false);
  if (auto* clip = dynamic_cast<rt::Clip*>(b))
    bannerNamed_.anticipate(*clip, clip->currentFrame(), clip->currentFrame());
}

void HouseAds::loadInterstitial() {
  if (!ready("loadInterstitial")) return;
  if (prepared_ || interstitialLoad_) return;  // one is ready or on its way
  if (!runtime_.library().find(kInterstitialSymbol)) {
    runtime_.log().line("ads: no HouseInterstitial in the art, the interstitial cannot load");
    return;
  }
  interstitialLoad_ = scope_.after(timing_.interstitialLoadMs, [this] { interstitialArrived(); });
}

void HouseAds::interstitialArrived() {
  interstitialLoad_ = 0;
  auto art = runtime_.build(kInterstitialSymbol);
  if (!art) return;  // the runtime logged why
  auto view = std::make_unique<Interstitial>(runtime_, std::move(art));
  rt::Clip* close = view->closeButton();
  if (!close || close->totalFrames() < 2) {
    runtime_.log().line(
        "ads: HouseInterstitial has no two-frame close_btn, the interstitial cannot load");
    runtime_.retire(std::move(view));
    return;
  }
  Interstitial* raw = view.get();
  view->on(rt::events::click, kListener,
           [this, self = rt::WeakRef<HouseAds>(this), raw](rt::Event& e) {
             if (self) onInterstitialClick(*raw, e);
           });
  // Nothing under the interstitial hears of touches on it, not even the stage.
  for (std::string_view type : {rt::events::pointerDown, rt::events::pointerUp,
                                rt::events::pointerOver, rt::events::pointerOut})
    view->on(type, kListener, [](rt::Event& e) { e.stopPropagation(); });
  prepared_ = std::move(view);
  if (comingSoon_) scope_.anticipate(kInterstitialSymbol);
}

// Named only when a show is coming: a loaded interstitial may wait minutes for its break,
// and its art would hold the room of what the player sees before then.
void HouseAds::interstitialComingSoon() {
  comingSoon_ = true;
  if (prepared_) scope_.anticipate(kInterstitialSymbol);
}

void HouseAds::showInterstitial() {
  if (!prepared_) {
    post(AdEvent::InterstitialShowFailed,
         initialised_ ? "no interstitial loaded" : "not initialised");
    return;
  }
  Interstitial& view = sublayer(1).addChild(std::move(prepared_));
  shown_.set(&view);
  keepOnTop();
  rt::Clip* close = view.closeButton();
  close->gotoAndStop(1);
  close->setButtonMode(false);
  Interstitial* raw = &view;
  view.scope.after(timing_.closeDelayMs, [raw] {
    if (rt::Clip* c = raw->closeButton()) {
      c->gotoAndStop(2);
      c->setButtonMode(true);
    }
    raw->closeActive = true;
  });
  post(AdEvent::InterstitialShown, std::string(kPlacement));
}

void HouseAds::onInterstitialClick(Interstitial& view, rt::Event& e) {
  e.stopPropagation();
  if (view.retired()) return;
  if (landedOn(e, view.closeButton())) {
    if (view.closeActive) close(view);
    return;
  }
  if (landedOn(e, view.promo())) {
    post(AdEvent::InterstitialClicked, std::string(kPlacement));
    links_.open(publisherPageUrl_);
  }
}

void HouseAds::close(Interstitial& view) {
  shown_.set(nullptr);
  comingSoon_ = false;
  scope_.forgetAnticipated();
  runtime_.retire(view.parent()->removeChild(view));
  post(AdEvent::InterstitialClosed, std::string(kPlacement));
}

void HouseAds::post(AdEvent event, std::string payload) {
  scope_.after(
      0, [this, data = AdEventData{event, std::move(payload)}] { subscribers_.deliver(data); });
}

SubscriptionId HouseAds::subscribe(AdEvent event, std::string_view handlerName, Handler handler) {
  return subscribers_.add(event, handlerName, std::move(handler));
}

void HouseAds::unsubscribeById(SubscriptionId id) {
  subscribers_.removeId(id);
}

void HouseAds::unsubscribe(AdEvent event, std::string_view handlerName) {
  subscribers_.remove(event, handlerName);
}

}  // namespace services
