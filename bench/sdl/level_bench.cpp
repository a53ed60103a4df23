// Frame work of the makeover level on the software renderer at 1280 x 800, as the game does
// it: rebuild the draw list, draw it (rasterising what is new). It enters every stage in
// order (a stage change rasterises that stage's art), then plays the busiest moments: a
// wardrobe pick with its item flying and the other ten gliding back, the towel, the cucumbers
// and a menu opening. Prints the slowest frame of each part and the library's load time.
//
//   build-rel/bench/sdl/sdl_level_bench [assets/art [--shapes]]
//
// With --shapes it also lists the shapes that cost most to rasterise at that scale.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "makeover/stage_table.hpp"
#include "platform/clip.hpp"
#include "platform/clock.hpp"
#include "platform/loop.hpp"
#include "platform/random.hpp"
#include "platform/rasteriser.hpp"
#include "platform/runtime.hpp"
#include "platform/sdl/draw_list_renderer.hpp"
#include "platform/sdl/letterbox.hpp"
#include "platform/sdl/svg_raster.hpp"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

struct NoSound final : rt::Sound {
  std::unique_ptr<rt::Channel> play(std::string_view, double, int) override {
    return std::make_unique<rt::SilentChannel>();
  }
  void setGlobalVolume(double, double) override {}
};
struct NoLinks final : rt::LinkOpener {
  void open(std::string_view) override {}
};
struct NoSystem final : rt::System {
  void setKeepAwake(bool) override {}
  void exit() override {}
};

struct Bench {
  explicit Bench(const std::string& art) {
    auto t = Clock::now();
    auto loaded = rt::Library::loadFolder(art);
    loadMs = msSince(t);
    errors = loaded.errors.size();
    library = std::move(loaded.library);
    surface.reset(SDL_CreateRGBSurfaceWithFormat(0, 1280, 800, 32, SDL_PIXELFORMAT_RGBA32));
    renderer.reset(SDL_CreateSoftwareRenderer(surface.get()));
    // Composited into the surface, as the game draws with the software renderer.
    drawer = std::make_unique<ssdl::DrawListRenderer>(renderer.get(), library, log,
                                                      [this] { return surface.get(); });
    runtime = std::make_unique<rt::Runtime>(
        library, clock, rt::Runtime::Services{log, random, rasteriser, sound, links, system});
    loop = std::make_unique<rt::Loop>(*runtime, clock);
    auto built = runtime->build("Level_1");
    level = dynamic_cast<rt::Clip*>(&runtime->stage().addChild(std::move(built)));
  }
  ~Bench() {
    drawer.reset();
    renderer.reset();
  }

  // One frame of the game's work: tick, and draw when the draw list changed.
  double frame(bool tick = true) {
    auto t = Clock::now();
    if (tick) {
      clock.set(loop->nextTickAt());
      loop->runDue();
    }
    if (runtime->refreshDrawList()) {
      SDL_SetRenderDrawColor(renderer.get(), 0, 0, 0, 255);
      SDL_RenderClear(renderer.get());
      auto stats = drawer->render(runtime->drawList(), ssdl::Letterbox::fit(1280, 800), true);
      rasterised += stats.rasterised;
      ++drawn;
    }
    return msSince(t);
  }
  double frames(int n) {
    double worst = 0;
    for (int i = 0; i < n; ++i) worst = std::max(worst, frame());
    return worst;
  }
  rt::Clip* child(const char* name) { return level ? level->childAs<rt::Clip>(name) : nullptr; }

  rt::Library library;
  double loadMs = 0;
  size_t errors = 0;
  rt::MemoryLog log;
  rt::SeededRandom random{1};
  ssdl::SvgRasteriser rasteriser;
  NoSound sound;
  NoLinks links;
  NoSystem system;
  rt::ManualClock clock;
  ssdl::SurfacePtr surface;
  ssdl::RendererPtr renderer;
  std::unique_ptr<ssdl::DrawListRenderer> drawer;
  std::unique_ptr<rt::Runtime> runtime;
  std::unique_ptr<rt::Loop> loop;
  rt::Clip* level = nullptr;
  int drawn = 0;
  int rasterised = 0;
};

}  // namespace

int main(int argc, char** argv) {
  std::string art = argc > 1 ? argv[1] : SS_ASSET_ART;
  SDL_Init(0);
  TTF_Init();
  {
    Bench b(art);
    std::printf("library: %zu faults, loaded in %.1f ms\n", b.errors, b.loadMs);
    if (!b.level) return 1;
    // The cover and the banner show only during a break, as the level's code keeps them.
    for (const char* n : {"ecran_negru", "level_complete_mc"})
      if (rt::DisplayObject* o = b.level->childByName(n)) o->setVisible(false);
    double first = b.frame(false);
    std::printf("frame 1, first draw (everything rasterised): %.1f ms\n", first);
    double worstChange = 0, worstRest = 0;
    int worstAt = 0;
    for (int f = 2; f <= makeover::kStages; ++f) {
      b.level->gotoAndStop(f);
      int made = b.rasterised;
      double change = b.frame();
      std::printf("  stage %2d: %5.1f ms, %d textures made, %zu items drawn\n", f, change,
                  b.rasterised - made, b.runtime->drawList().size());
      if (change > worstChange) worstChange = change, worstAt = f;
      worstRest = std::max(worstRest, b.frames(3));
    }
    std::printf("stage changes 2..%d: slowest %.1f ms (entering stage %d); after: %.2f ms\n",
                makeover::kStages, worstChange, worstAt, worstRest);

    // A stage at rest draws nothing.
    b.level->gotoAndStop(5);
    b.frames(40);
    int before = b.drawn;
    b.frames(60);
    std::printf("stage 5 at rest: %d redraws in 60 ticks\n", b.drawn - before);

    // The dress stage: item 3 flies to the holder, the others glide back from elsewhere.
    const makeover::StageRow& dress = *makeover::findStage(6);
    const auto& wardrobe = std::get<stages::wardrobe::Stage>(dress.family);
    b.level->gotoAndStop(dress.stage);
    b.frames(3);
    rt::DisplayObject* holder = b.level->childByName(wardrobe.holder);
    for (int k = 1; k <= stages::wardrobe::kItems; ++k) {
      rt::DisplayObject* item =
          b.level->childByName(std::string(wardrobe.word) + std::to_string(k));
      if (!item || !holder) continue;
      if (k == 3) {
        b.runtime->startTween(
            *item, 0.5, {.x = holder->x(), .y = holder->y(), .alpha = 0, .visibleAtEnd = false});
      } else {
        double x = item->x(), y = item->y();
        item->setPosition(holder->x(), holder->y());
        item->setAlpha(0.3);
        b.runtime->startTween(*item, 1.0, {.x = x, .y = y, .alpha = 1, .visibleAtEnd = true});
      }
    }
    std::printf("dress stage, eleven items moving: slowest of 35 frames %.1f ms\n", b.frames(35));

    auto prop = [&](int stage, const std::string& name, int frames) {
      b.level->gotoAndStop(stage);
      b.frames(2);
      if (rt::Clip* c = b.child(name.c_str())) c->play();
      std::printf("stage %d, %s playing: slowest of %d frames %.1f ms\n", stage, name.c_str(),
                  frames, b.frames(frames));
    };
    auto cosmetic = [](int stage) {
      return std::get<stages::cosmetics::Stage>(makeover::findStage(stage)->family);
    };
    const auto& care = std::get<stages::facecare::Stage>(makeover::findStage(1)->family);
    prop(1, "prosop_btn", 92);
    prop(1, std::string(care.cucumbers), 195);
    prop(1, "aburi_btn", 77);
    prop(12, std::string(cosmetic(12).kind->menuClip), 19);
    prop(14, std::string(cosmetic(14).kind->menuClip), 19);
  }
  if (argc > 2 && std::string(argv[2]) == "--shapes") {
    // The costliest shapes to rasterise at the window's scale.
    auto lib = rt::Library::loadFolder(art).library;
    std::vector<std::pair<double, std::string>> cost;
    for (const auto& [name, sym] : lib.symbols()) {
      if (sym.kind != rt::Symbol::Kind::Shape) continue;
      std::string error;
      auto t = Clock::now();
      ssdl::Raster r = ssdl::rasteriseShape(sym.shape, 1.6, error);
      cost.push_back({msSince(t), name});
    }
    std::sort(cost.rbegin(), cost.rend());
    for (size_t i = 0; i < cost.size() && i < 25; ++i)
      std::printf("%7.1f ms  %s\n", cost[i].first, cost[i].second.c_str());
  }
  TTF_Quit();
  SDL_Quit();
  return 0;
}
