/*
 * Brings the game to life: startGame builds the services, registers the classes, hooks the
 * services' polling into the loop and puts the root object on the stage, or a grid of symbols when
 * the art lacks that root. Destruction runs the other way, stage first, then services.
 */
#include "app/game_entry.hpp"

#include <algorithm>

#include "app/art_grid.hpp"
#include "app/game_classes.hpp"
#include "game_settings.hpp"
#include "services/background_decoder.hpp"
#include "services/house_ads.hpp"
#include "services/sdl/sdl_image_decoder.hpp"
#include "shell/game.hpp"
#if SS_PLATFORM_WEB
#include "services/web/web_fetcher.hpp"
#else
#include "services/curl_fetcher.hpp"
#endif

namespace app {
namespace {

#if SS_PLATFORM_WEB
using Fetcher = services::WebFetcher;
#else
using Fetcher = services::CurlFetcher;
#endif

class SalonGame final : public Game {
 public:
  explicit SalonGame(AppContext& context)
      : runtime_(context.runtime),
        ads_(runtime_, std::string(settings::publisherPageUrl), runtime_.links()),
        services_{ads_, {fetcher_, background_}} {
    // Before any build: the root is made through the registry, which has to know its class by
    // then.
    registerGame(runtime_.classes(), services_);
    context.addPoller([this] {
      fetcher_.poll();
      background_.poll();
      int64_t fetch = fetcher_.msUntilPoll(), decode = background_.msUntilPoll();
      // A negative wait means idle and must not win the minimum: -1 and 40 give 40, and -1 twice
      // stays -1.
      return fetch < 0 ? decode : decode < 0 ? fetch : std::min(fetch, decode);
    });
    if (!runtime_.library().find(shell::kRootClass)) {
      runtime_.log().line("the art has no " + std::string(shell::kRootClass) +
                          ": showing its symbols instead of the game");
      showArtGrid(runtime_);
    } else if (auto root = runtime_.build(shell::kRootClass)) {
      runtime_.stage().addChild(std::move(root));
    }
  }

  size_t adSubscriptions() const override { return ads_.subscriptions(); }

  ~SalonGame() override {
    // The game's objects reach the services (a fetch still under way, ad subscriptions):
    // take them down while the services still exist.
    rt::DisplayObject& stage = runtime_.stage();
    while (stage.numChildren() > 0) stage.removeChildAt(stage.numChildren() - 1).reset();
  }

 private:
  rt::Runtime& runtime_;
  // Members are built in this order and destroyed in reverse: services_ comes last because it is
  // put together from the three above it.
  Fetcher fetcher_;
  // Pictures are decoded off the loop: a costly one must not hold up a frame.
  services::BackgroundDecoder background_{std::make_shared<services::SdlImageDecoder>()};
  services::HouseAds ads_;
  shell::GameServices services_;
};

}  // namespace

std::unique_ptr<Game> startGame(AppContext& context) {
  return std::make_unique<SalonGame>(context);
}

}  // namespace app
