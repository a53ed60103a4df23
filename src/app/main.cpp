// Starlight Salon on SDL: reads the command line, opens the window (or runs headless),
// starts the game and runs the loop. See --help.
#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/game_entry.hpp"
#include "platform/sdl/host.hpp"
#include "platform/sdl/options.hpp"

namespace {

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
  std::vector<std::string> args(argv + 1, argv + argc);
  ssdl::ParsedOptions parsed = ssdl::parseOptions(args, defaultAssetDir());
  if (parsed.exitCode) {
    std::fputs((parsed.message + "\n").c_str(), *parsed.exitCode == 0 ? stdout : stderr);
    return *parsed.exitCode;
  }
  try {
    ssdl::Host host(std::move(parsed.options));
    app::AppContext context{host.runtime(),
                            [&host](app::Poller poller) { host.addPoller(std::move(poller)); }};
    // Declared after the host, so the game and its services go before the runtime does.
    std::unique_ptr<app::Game> game = app::startGame(context);
    return host.run();
  } catch (const ssdl::StartupError& e) {
    std::fprintf(stderr, "starlight-salon: %s\n", e.what());
    return e.exitCode();
  }
}
