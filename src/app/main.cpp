// Starlight Salon on SDL: reads the command line, opens the window (or runs headless),
// starts the game and runs the loop. See --help.
#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/autoplayer.hpp"
#include "app/game_entry.hpp"
#include "app/options.hpp"
#include "app/storyboard.hpp"
#include "platform/sdl/heap_tuning.hpp"
#include "platform/sdl/host.hpp"
#include "platform/sdl/png_file.hpp"
#if SS_PLATFORM_WEB
#include "platform/web/browser_run.hpp"
#endif

namespace {

// Runs the host until the game ends. In the browser (not headless) the browser's frames drive
// it and this does not return.
int run(ssdl::Host& host, bool headless) {
#if SS_PLATFORM_WEB
  if (!headless) ssweb::runInBrowser(host);
#endif
  (void)headless;
  return host.run();
}

// The build's asset folder when it is there (a run from the build tree), else assets/ beside
// the binary, else ./assets.
std::string defaultAssetDir() {
  std::error_code ec;
  if (std::filesystem::is_directory(SS_ASSET_DIR, ec)) return SS_ASSET_DIR;
  if (char* base = SDL_GetBasePath()) {
    std::filesystem::path beside = std::filesystem::path(base) / "assets";
    SDL_free(base);
    if (std::filesystem::is_directory(beside, ec)) return beside.string();
  }
  return "assets";
}

}  // namespace

int main(int argc, char* argv[]) {
  ssdl::tuneHeapForPictures();
  std::vector<std::string> args(argv + 1, argv + argc);
  app::ParsedOptions parsed = app::parseOptions(args, defaultAssetDir());
  if (parsed.exitCode) {
    std::fputs((parsed.message + "\n").c_str(), *parsed.exitCode == 0 ? stdout : stderr);
    return *parsed.exitCode;
  }
  try {
    const app::Options options = parsed.options;
    ssdl::Host host(std::move(parsed.options.host));
    app::AppContext context{host.runtime(),
                            [&host](app::Poller poller) { host.addPoller(std::move(poller)); }};
    // Declared after the host, so the game and its services go before the runtime does.
    std::unique_ptr<app::Game> game = app::startGame(context);
    if (!options.autoplaySeed) return run(host, options.host.headless);

    app::Storyboard storyboard(std::filesystem::path(options.host.assetDir) / "fonts" /
                               "Quicksand-Bold.ttf");
    app::Autoplayer::Hooks hooks;
    if (!options.storyboardPath.empty())
      hooks.picture = [&host, &storyboard](int stage, const std::string& caption) {
        if (ssdl::SurfacePtr picture = host.stagePicture())
          storyboard.add(stage, caption, *picture);
      };
    std::string picturesFault;  // the first picture that could not be written
    if (!options.picturesDir.empty())
      hooks.shot = [&host, &options, &picturesFault](const std::string& name) {
        std::filesystem::path path = std::filesystem::path(options.picturesDir) / (name + ".png");
        std::string why;
        std::error_code ec;
        std::filesystem::create_directories(options.picturesDir, ec);
        ssdl::SurfacePtr picture = host.stagePicture();
        if (!picture) why = SDL_GetError();
        if ((!picture || !ssdl::savePng(*picture, path.string(), why)) && picturesFault.empty())
          picturesFault = path.string() + ": cannot write the picture: " + why;
      };
    hooks.adSubscriptions = [&game] { return game->adSubscriptions(); };
    // Frame work is summed up for the intro and for each round apart.
    hooks.atTitle = [&host](int restarts) {
      ssdl::FrameStats& stats = host.frameStats();
      if (stats.count() > 0)
        host.log().line(
            "frames: " +
            (restarts == 0 ? std::string("the intro") : "round " + std::to_string(restarts)) +
            ": " + stats.summary());
      stats = {};
    };
    app::Autoplayer player(host.runtime(), *options.autoplaySeed, options.rounds, std::move(hooks));
    host.setInputSource(&player);
    int status = run(host, options.host.headless);
    std::string why;
    if (!options.storyboardPath.empty() && !storyboard.save(options.storyboardPath, why)) {
      std::fprintf(stderr, "starlight-salon: %s: cannot write the storyboard: %s\n",
                   options.storyboardPath.c_str(), why.c_str());
      if (status == 0) status = 2;
    }
    if (!picturesFault.empty()) {
      std::fprintf(stderr, "starlight-salon: %s\n", picturesFault.c_str());
      if (status == 0) status = 2;
    }
    return status;
  } catch (const ssdl::StartupError& e) {
    std::fprintf(stderr, "starlight-salon: %s\n", e.what());
    return e.exitCode();
  }
}
