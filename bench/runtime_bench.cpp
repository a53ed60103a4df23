// The CPU cost of one runtime tick: a tree of 300 objects, 20 of them tweening, with the draw
// list rebuilt as the backend does each tick.
#include <benchmark/benchmark.h>

#include "platform/clip.hpp"
#include "platform/loop.hpp"
#include "platform/runtime.hpp"

namespace {

// Builds a stage of clips once, then times one clock step, one tick and one draw-list refresh per
// iteration. The log, sound, links and system passed to the runtime do nothing, which keeps output
// and devices out of the figure. The clock is moved by hand, so the tweens advance by the same
// step however fast the machine is.
struct Quiet final : rt::Log {
  void line(std::string_view) override {}
};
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

void BM_TickOf300ObjectsWith20Tweens(benchmark::State& state) {
  auto loaded = rt::Library::loadTexts({{"lib.json", R"({"symbols": {"Box": {"svg": "svg/box.svg"},
          "Item": {"frames": 2, "layers": [{"keyframes": [{"frame": 1, "symbol": "Box"}]}]}}})"}},
                                       SS_BENCH_FIXTURES);
  Quiet log;
  rt::SeededRandom random(1);
  rt::BoxRasteriser raster;
  NoSound sound;
  NoLinks links;
  NoSystem system;
  rt::ManualClock clock;
  // Declared after the library, clock and services it is given, so it is destroyed before them.
  rt::Runtime runtime(loaded.library, clock, {log, random, raster, sound, links, system});
  // 150 clips, each with one shape: 300 display objects.
  std::vector<rt::DisplayObject*> items;
  for (int i = 0; i < 150; ++i) {
    auto& item = runtime.stage().addChild(runtime.build("Item"));
    item.setPosition(i % 15 * 50, i / 15 * 45);
    items.push_back(&item);
  }
  int64_t t = 0;
  for (auto _ : state) {
    // Starts a new batch as soon as a tween has ended, inside the timed loop, so that cost counts
    // too. Indices run 0, 7, ... 133, within the 150 items, and the target x follows t so that
    // later batches have somewhere to go.
    if (runtime.tweens().size() < 20) {
      for (int i = 0; i < 20; ++i)
        runtime.startTween(*items[static_cast<size_t>(i * 7)], 2.0,
                           {.x = static_cast<double>((t / 7) % 700), .alpha = 0.5});
    }
    clock.set(t += 33);
    runtime.tick();
    benchmark::DoNotOptimize(runtime.refreshDrawList());
  }
}
BENCHMARK(BM_TickOf300ObjectsWith20Tweens);

}  // namespace
