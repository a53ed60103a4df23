/*
 * Checks HouseAds through a test harness that holds the stage, steps time by hand and keeps a
 * journal of log lines and opened links. The fixture builds a small symbol library, initialises
 * the ads and subscribes to the four interstitial events, whose names collect in a list. Tests
 * load an ad, advance the time past its loading, show it, tap or press keys, and then read the
 * list, the journal and the stage. Events arrive on the tick after the call that caused them, so
 * the tests tick before they expect one. A last test takes the same steps with the real art.
 */
#include <gtest/gtest.h>

#include "platform/clip.hpp"
#include "services/house_ads.hpp"
#include "support/harness.hpp"

namespace {

using services::AdEvent;
using services::HouseAds;
using testing_support::Harness;

// The journal records an opened page as "link " followed by this address, which the tap tests
// compare in full.
constexpr std::string_view kPublisher = "https://play.store.example/store/apps/developer?id=Test";

// A 10 x 10 box scaled into each part. The interstitial's art leaves most of the stage
// uncovered, so only the ads' own shield keeps touches from the game there.
const std::string kArtSymbols = R"(
  "box": {"svg": "box.svg"},
  "HouseBanner": {"layers": [{"keyframes": [{"frame": 1, "symbol": "box", "sx": 32, "sy": 5}]}]},
  "close_btn": {"frames": 2, "layers": [{"keyframes": [
      {"frame": 1, "symbol": "box", "sx": 4, "sy": 4},
      {"frame": 2, "symbol": "box", "name": "lit", "sx": 4, "sy": 4}]}]},
  "promo_art": {"layers": [{"keyframes": [{"frame": 1, "symbol": "box", "sx": 40, "sy": 30}]}]},
  "HouseInterstitial": {"layers": [
      {"keyframes": [{"frame": 1, "symbol": "promo_art", "name": "promo", "x": 200, "y": 90}]},
      {"keyframes": [{"frame": 1, "symbol": "close_btn", "name": "close_btn", "x": 740, "y": 20}]}]},
)";
// Scaled by 80 and 48, the 10 x 10 box fills the 800 x 480 stage, so a touch the ads let through
// lands on the game wherever it is. It goes last in the symbol table and so ends without a comma,
// while the ad symbols before it end with one.
const std::string kGameSymbols = R"(
  "game_box": {"svg": "box.svg"},
  "GameScreen": {"layers": [{"keyframes": [{"frame": 1, "symbol": "game_box", "sx": 80, "sy": 48}]}]}
)";

// The library is one JSON file put together from the two fragments. Without the ad art it is still
// valid, but has no symbol for the banner or the interstitial.
std::map<std::string, std::string> library(bool withAdArt) {
  return {{"lib.json", "{\"frameRate\": 30, \"symbols\": {" + (withAdArt ? kArtSymbols : "") +
                           kGameSymbols + "}}"}};
}

// The promo is 400 x 300 at (200, 90), so its centre is (400, 240).
constexpr rt::Point kOnPromo{400, 240};
// The close button is 40 x 40 at (740, 20), so its centre is (760, 40).
constexpr rt::Point kOnClose{760, 40};
constexpr rt::Point kBesideTheArt{20, 460};  // on the stage, outside promo and close button

class HouseAdsTest : public ::testing::Test {
 public:
  // Clearing the journal at the end drops what initialising logged, so each test counts just the
  // entries it causes itself.
  explicit HouseAdsTest(bool withAdArt = true) : h(library(withAdArt), SS_SERVICES_FIXTURES) {
    ads.initialise("0123abcd");
    for (AdEvent e : {AdEvent::InterstitialClosed, AdEvent::InterstitialShown,
                      AdEvent::InterstitialShowFailed, AdEvent::InterstitialClicked})
      ads.subscribe(e, "test", [this](const services::AdEventData& d) {
        heard.push_back(std::string(services::adEventName(d.event)));
      });
    h.journal.clear();
  }

  void click(rt::Point p) { h.click(p.x, p.y); }
  // An interstitial takes 500 ms to load here. The assertion inside requires a helper that returns
  // void.
  void loadInterstitial() {
    ads.loadInterstitial();
    h.advanceMs(500);
    ASSERT_TRUE(ads.interstitialLoaded());
  }
  // The tick delivers interstitialShown, which is then cleared, so a test hears only what follows
  // the show.
  void showLoadedInterstitial() {
    loadInterstitial();
    ads.showInterstitial();
    h.tick();
    heard.clear();
  }
  // Call it only while an interstitial is up, because the clip is looked up in the one showing and
  // dereferenced at once.
  rt::Clip& closeButton() {
    return *dynamic_cast<rt::Clip*>(testing_support::find(*ads.interstitial(), "art.close_btn"));
  }
  // The stage's last child is drawn over the others, so being on top means having the highest
  // index.
  bool onTop(const rt::DisplayObject& o) {
    rt::DisplayObject& stage = h.rt().stage();
    return stage.indexOf(o) + 1 == stage.numChildren();
  }

  // The harness must be declared before the ads, which are built from its runtime and links and
  // have to be destroyed first.
  Harness h;
  HouseAds ads{h.rt(), std::string(kPublisher), h.links};
  std::vector<std::string> heard;
};

// A second HouseAds is initialised because the fixture's own entry was already cleared. Comparing
// the whole journal with one line shows that the key appears nowhere in it.
TEST_F(HouseAdsTest, InitialisingPutsTheLayerOnTopAndLogsWithoutTheKey) {
  HouseAds fresh(h.rt(), std::string(kPublisher), h.links);
  fresh.initialise("0123abcd");
  ASSERT_NE(fresh.layer(), nullptr);
  EXPECT_TRUE(onTop(*fresh.layer()));
  EXPECT_EQ(h.journal.entries, (std::vector<std::string>{"log ads: initialised"}));
  EXPECT_EQ(fresh.appKey(), "0123abcd");
}

// The game screen starts out above the ads' layer, so showing has to lift the layer. The steps of
// 400 and 100 ms pin the loading time: not ready at 400, ready at 500.
TEST_F(HouseAdsTest, ShowsALoadedInterstitialAboveTheGameAndSaysSoOnTheNextTick) {
  h.addToStage("GameScreen");  // added after the ads' layer
  ads.loadInterstitial();
  h.advanceMs(400);
  EXPECT_FALSE(ads.interstitialLoaded());
  h.advanceMs(100);
  ASSERT_TRUE(ads.interstitialLoaded());

  ads.showInterstitial();
  EXPECT_TRUE(ads.interstitialShowing());
  EXPECT_TRUE(onTop(*ads.layer()));
  EXPECT_TRUE(heard.empty()) << "sent from inside the call";
  h.tick();
  EXPECT_EQ(heard, (std::vector<std::string>{"interstitialShown"}));
  EXPECT_FALSE(ads.interstitialLoaded()) << "a shown interstitial is used up";
}

// One way for a show to fail: the name becomes the test's suffix, and the function brings the ads
// into that state through the fixture's public members.
struct FailedShow {
  const char* name;
  std::function<void(HouseAdsTest&)> before;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of the bytes of the
// struct.
void PrintTo(const FailedShow& c, std::ostream* os) {
  *os << c.name;
}

class HouseAdsShowFails : public HouseAdsTest, public ::testing::WithParamInterface<FailedShow> {};

TEST_P(HouseAdsShowFails, OnTheNextTickNotInsideTheCall) {
  GetParam().before(*this);
  // The preparation can leave events behind, such as interstitialClosed in the AlreadyShown case.
  heard.clear();
  ads.showInterstitial();
  EXPECT_TRUE(heard.empty());
  h.tick();
  EXPECT_EQ(heard, (std::vector<std::string>{"interstitialShowFailed"}));
  // The extra second lets a load that was still under way finish. It must bring neither a late
  // show nor a second failure.
  h.advanceMs(1000);
  EXPECT_EQ(heard.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, HouseAdsShowFails,
                         ::testing::Values(FailedShow{"NeverLoaded", [](HouseAdsTest&) {}},
                                           FailedShow{"StillLoading",
                                                      [](HouseAdsTest& t) {
                                                        t.ads.loadInterstitial();
                                                        // Stops 300 ms into a load of 500 ms.
                                                        t.h.advanceMs(300);
                                                      }},
                                           FailedShow{"AlreadyShown",
                                                      [](HouseAdsTest& t) {
                                                        // A full round of load, show and close with no new
                                                        // load after it, so the used interstitial must not
                                                        // show again.
                                                        t.showLoadedInterstitial();
                                                        t.h.advanceMs(2000);
                                                        t.click(kOnClose);
                                                        t.h.tick();
                                                      }},
                                           FailedShow{"ShowingNow",
                                                      [](HouseAdsTest& t) {
                                                        t.showLoadedInterstitial();
                                                      }}),
                         [](const auto& info) { return std::string(info.param.name); });

// Its art is named as coming only once a show is announced, before or after it loads, and
// forgotten once the interstitial has been closed.
TEST_F(HouseAdsTest, TheInterstitialsArtIsNamedWhenAShowIsComing) {
  // Counts the symbols the runtime has been told to expect.
  auto named = [&] { return h.rt().anticipated().size(); };
  loadInterstitial();
  EXPECT_EQ(named(), 0u) << "loaded, but no show announced";
  ads.interstitialComingSoon();
  EXPECT_EQ(named(), 1u);
  ads.showInterstitial();
  // The close button ignores taps until its delay is over, so the time has to pass before the
  // click.
  h.advanceMs(2000);
  click(kOnClose);
  EXPECT_EQ(named(), 0u);
  // Nothing is loaded at this point, so the announcement must be remembered until the load ends.
  ads.interstitialComingSoon();
  loadInterstitial();
  EXPECT_EQ(named(), 1u) << "announced first, named once loaded";
}

// The same tap is made twice. Before the delay it changes nothing and sends nothing. After 2000 ms
// the button is on frame 2 and the tap closes the interstitial at once, with the event following
// on the next tick.
TEST_F(HouseAdsTest, CloseButtonWorksOnlyAfterTheDelay) {
  showLoadedInterstitial();
  EXPECT_EQ(closeButton().currentFrame(), 1);
  EXPECT_FALSE(closeButton().buttonMode());
  click(kOnClose);
  h.tick();
  EXPECT_TRUE(ads.interstitialShowing());
  EXPECT_TRUE(heard.empty());

  h.advanceMs(2000);
  EXPECT_EQ(closeButton().currentFrame(), 2);
  EXPECT_TRUE(closeButton().buttonMode());
  click(kOnClose);
  EXPECT_FALSE(ads.interstitialShowing());
  EXPECT_TRUE(heard.empty());
  h.tick();
  EXPECT_EQ(heard, (std::vector<std::string>{"interstitialClosed"}));
  EXPECT_TRUE(h.journal.only("link").empty());
}

// The key call returns whether the press was taken. Both Back presses during the interstitial are
// taken, even the one too early to close it, so the game's count stays at 1 until Menu is pressed
// after the closing.
TEST_F(HouseAdsTest, TheBackKeyBelongsToTheInterstitialWhileItIsUp) {
  int gameHeard = 0;
  h.rt().stage().on(rt::events::keyDown, "game", [&](rt::Event&) { ++gameHeard; });
  EXPECT_FALSE(h.key(rt::Key::Back));  // no interstitial: the game's, and the platform's
  EXPECT_EQ(gameHeard, 1);
  showLoadedInterstitial();
  EXPECT_TRUE(h.key(rt::Key::Back));  // before the close button is active: nothing
  h.tick();
  EXPECT_TRUE(ads.interstitialShowing());
  h.advanceMs(2000);
  EXPECT_TRUE(h.key(rt::Key::Back));
  EXPECT_FALSE(ads.interstitialShowing());
  h.tick();
  EXPECT_EQ(heard, (std::vector<std::string>{"interstitialClosed"}));
  EXPECT_EQ(gameHeard, 1);
  EXPECT_FALSE(h.key(rt::Key::Menu));
  EXPECT_EQ(gameHeard, 2);
}

TEST_F(HouseAdsTest, TappingThePromoOpensThePublisherPageAndKeepsTheInterstitialUp) {
  showLoadedInterstitial();
  click(kOnPromo);
  EXPECT_EQ(h.journal.only("link"), (std::vector<std::string>{"link " + std::string(kPublisher)}));
  h.tick();
  EXPECT_EQ(heard, (std::vector<std::string>{"interstitialClicked"}));
  EXPECT_TRUE(ads.interstitialShowing());
  click(kBesideTheArt);
  h.tick();
  EXPECT_EQ(heard.size(), 1u) << "a tap beside the promo is no click on it";
}

TEST_F(HouseAdsTest, TouchesOnTheInterstitialNeverReachTheGame) {
  rt::DisplayObject* game = h.addToStage("GameScreen");
  std::vector<std::string> gameHeard;
  for (std::string_view type :
       {rt::events::pointerDown, rt::events::pointerUp, rt::events::click}) {
    // The type is captured by value because the loop variable changes while the listeners live on.
    game->on(type, "test", [&, type](rt::Event&) { gameHeard.emplace_back(type); });
    h.rt().stage().on(type, "test",
                      [&, type](rt::Event&) { gameHeard.push_back("stage " + std::string(type)); });
  }
  showLoadedInterstitial();
  for (rt::Point p : {kBesideTheArt, kOnPromo, kOnClose}) click(p);
  // The message is evaluated only if the check fails, when the list has a first element to read.
  EXPECT_TRUE(gameHeard.empty()) << gameHeard.front();

  h.advanceMs(2000);
  // The closing tap must not leak through either: the six entries expected below are those of the
  // next tap alone, each heard by the game screen and then by the stage.
  click(kOnClose);
  click(kBesideTheArt);
  EXPECT_EQ(gameHeard, (std::vector<std::string>{"pointerDown", "stage pointerDown", "pointerUp",
                                                 "stage pointerUp", "click", "stage click"}));
}

TEST_F(HouseAdsTest, BannerShowsAtTheBottomOnceLoadedAndHides) {
  ads.displayBanner();  // before any load: shown when one arrives
  ads.loadBanner(services::BannerSize::Standard, services::BannerPosition::Bottom);
  EXPECT_FALSE(ads.bannerShowing());
  h.advanceMs(300);
  ASSERT_TRUE(ads.bannerShowing());
  rt::Rect box = ads.banner()->stageBounds();
  // The 320 x 50 banner is centred at the bottom of the 800 x 480 stage: (800 - 320) / 2 = 240 and
  // 480 - 50 = 430.
  EXPECT_EQ(box.x, 240);
  EXPECT_EQ(box.y, 430);
  EXPECT_EQ(box.w, 320);
  EXPECT_EQ(box.h, 50);

  ads.hideBanner();
  EXPECT_FALSE(ads.bannerShowing());
  ASSERT_EQ(h.rt().anticipated().size(), 1u) << "put away, it is named as coming back";
  EXPECT_EQ(h.rt().anticipated().front().symbol->className, "HouseBanner");
  ads.displayBanner();
  EXPECT_TRUE(ads.bannerShowing());
  EXPECT_TRUE(h.rt().anticipated().empty());
}

TEST_F(HouseAdsTest, ABannerLoadedWhileHiddenWaitsForDisplay) {
  ads.loadBanner(services::BannerSize::Standard, services::BannerPosition::Bottom);
  h.advanceMs(300);
  EXPECT_TRUE(ads.bannerLoaded());
  EXPECT_FALSE(ads.bannerShowing());
  // Covers the ads' layer, so that displaying the banner has to bring it back to the top.
  h.addToStage("GameScreen");
  ads.displayBanner();
  EXPECT_TRUE(ads.bannerShowing());
  EXPECT_TRUE(onTop(*ads.layer()));
}

TEST_F(HouseAdsTest, ReloadingADisplayedBannerKeepsOneUpThroughout) {
  ads.loadBanner(services::BannerSize::Standard, services::BannerPosition::Bottom);
  ads.displayBanner();
  h.advanceMs(300);
  const rt::DisplayObject* first = ads.banner();

  ads.loadBanner(services::BannerSize::Standard, services::BannerPosition::Bottom);
  // Halfway through the 300 ms load the old banner must still be up. It is replaced only when the
  // new one is ready.
  h.advanceMs(150);
  EXPECT_EQ(ads.banner(), first);
  EXPECT_TRUE(ads.bannerShowing());
  h.advanceMs(150);
  EXPECT_NE(ads.banner(), first);
  EXPECT_TRUE(ads.bannerShowing());
  // The layer's children are containers, so the banners are counted one level down. A total of 1
  // shows that the old one was removed.
  size_t banners = 0;
  rt::DisplayObject& layer = *ads.layer();
  for (size_t i = 0; i < layer.numChildren(); ++i) banners += layer.childAt(i)->numChildren();
  EXPECT_EQ(banners, 1u);
}

TEST_F(HouseAdsTest, TappingTheBannerOpensThePublisherPage) {
  ads.loadBanner(services::BannerSize::Standard, services::BannerPosition::Bottom);
  ads.displayBanner();
  h.advanceMs(300);
  // The middle of the banner, which spans x 240 to 560 and y 430 to 480.
  click({400, 455});
  EXPECT_EQ(h.journal.only("link"), (std::vector<std::string>{"link " + std::string(kPublisher)}));
}

TEST_F(HouseAdsTest, TheInterstitialCoversTheBanner) {
  ads.loadBanner(services::BannerSize::Standard, services::BannerPosition::Bottom);
  ads.displayBanner();
  showLoadedInterstitial();
  // This point is on the banner but below the promo, which ends at y = 390, so the interstitial
  // must stop the tap where it has no art.
  click({400, 455});
  EXPECT_TRUE(h.journal.only("link").empty());
}

class HouseAdsWithoutArt : public HouseAdsTest {
 protected:
  HouseAdsWithoutArt() : HouseAdsTest(false) {}
};

TEST_F(HouseAdsWithoutArt, NothingLoadsAndAShowFails) {
  ads.loadBanner(services::BannerSize::Standard, services::BannerPosition::Bottom);
  ads.displayBanner();
  ads.loadInterstitial();
  // Longer than both loading times, 300 ms for the banner and 500 ms for the interstitial.
  h.advanceMs(1000);
  ads.showInterstitial();
  h.tick();

  EXPECT_FALSE(ads.bannerLoaded());
  EXPECT_EQ(ads.layer()->stageBounds().w, 0) << "nothing of the ads is drawn";
  EXPECT_EQ(h.journal.only("log").size(), 2u);  // one line for each symbol
  EXPECT_EQ(heard, (std::vector<std::string>{"interstitialShowFailed"}));
}

}  // namespace

// The game's own art, through the same steps a player takes.
TEST(HouseAdsOnTheGameArt, LoadShowClickAndClose) {
  Harness h(Harness::assetDir() / "art");
  ASSERT_TRUE(h.library().find("HouseInterstitial")) << "no ad art in the library";
  HouseAds ads(h.rt(), std::string(kPublisher), h.links);
  std::vector<std::string> heard;
  for (AdEvent e : {AdEvent::InterstitialClosed, AdEvent::InterstitialShown,
                    AdEvent::InterstitialClicked, AdEvent::InterstitialShowFailed})
    ads.subscribe(e, "test", [&](const services::AdEventData& d) {
      heard.emplace_back(services::adEventName(d.event));
    });
  ads.initialise("0123abcd");
  ads.loadBanner(services::BannerSize::Standard, services::BannerPosition::Bottom);
  ads.displayBanner();
  ads.loadInterstitial();
  h.advanceMs(500);
  ASSERT_TRUE(ads.bannerShowing());
  rt::Rect banner = ads.banner()->stageBounds();
  // The real art need not measure whole pixels, so the centre and the bottom edge may be off by
  // one.
  EXPECT_NEAR(banner.x + banner.w / 2, 400, 1);
  EXPECT_NEAR(banner.y + banner.h, 480, 1);

  ads.showInterstitial();
  h.tick();
  auto* close =
      dynamic_cast<rt::Clip*>(testing_support::find(*ads.interstitial(), "art.close_btn"));
  rt::DisplayObject* promo = testing_support::find(*ads.interstitial(), "art.promo");
  ASSERT_TRUE(close && promo);
  h.advanceMs(2000);
  EXPECT_EQ(close->currentFrame(), 2);
  // Gives a clip that kept playing the time to leave frame 2.
  h.advanceMs(1000);
  EXPECT_EQ(close->currentFrame(), 2) << "the active close button must stay active";

  h.clickOn(*close);
  h.tick();
  EXPECT_EQ(heard, (std::vector<std::string>{"interstitialShown", "interstitialClosed"}));

  // The first interstitial was used up, so a second show needs a new load.
  ads.loadInterstitial();
  h.advanceMs(500);
  ads.showInterstitial();
  h.click(400, 240);
  // One tick delivers both the show and the click, so the click is looked for at the end of the
  // list. The single link also shows that closing opened none.
  h.tick();
  EXPECT_EQ(heard.back(), "interstitialClicked");
  EXPECT_EQ(h.journal.only("link").size(), 1u);
}
