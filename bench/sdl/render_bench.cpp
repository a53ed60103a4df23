// Cost of drawing a frame of 300 textured, partly transparent objects at 800 x 480 on the
// software renderer: through the draw-list renderer, and as plain SDL_RenderCopy calls of
// the same textures at the same places and alphas. The ratio is the renderer's overhead.
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include "platform/sdl/compositor.hpp"
#include "platform/sdl/draw_list_renderer.hpp"
#include "platform/sdl/svg_raster.hpp"

namespace {

constexpr int kObjects = 300;

// The draw-list renderer either draws with SDL's calls (as on a GPU) or, `composited`,
// composites the frame into the surface itself (as the game does in software rendering).
struct Scene {
  explicit Scene(bool composited = false) {
    TTF_Init();
    library = std::move(rt::Library::loadFolder(SS_SDL_FIXTURES "/art").library);
    surface.reset(SDL_CreateRGBSurfaceWithFormat(0, 800, 480, 32, SDL_PIXELFORMAT_RGBA32));
    renderer.reset(SDL_CreateSoftwareRenderer(surface.get()));
    ssdl::DrawListRenderer::SoftwareTarget target;
    if (composited) target = [this] { return surface.get(); };
    drawer = std::make_unique<ssdl::DrawListRenderer>(renderer.get(), library, log, target);
    const char* names[] = {"star", "b_orb", "button_up", "f_quad"};
    for (const char* n : names) {
      const rt::Symbol* s = library.find(n);
      std::string error;
      ssdl::Raster r = ssdl::rasteriseShape(s->shape, 1, error);
      ssdl::TexturePtr t(SDL_CreateTextureFromSurface(renderer.get(), r.surface.get()));
      SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
      symbols.push_back(s);
      textures.push_back(std::move(t));
      sizes.push_back({r.surface->w, r.surface->h});
    }
    std::mt19937 rng(7);
    for (int i = 0; i < kObjects; ++i) {
      size_t k = rng() % symbols.size();
      int x = static_cast<int>(rng() % 740), y = static_cast<int>(rng() % 430);
      // A third opaque, the rest fading in or out.
      float alpha = i % 3 == 0 ? 1.0f : 0.3f + static_cast<float>(rng() % 60) / 100.0f;
      list.push_back({rt::DrawItem::Kind::Shape, symbols[k], nullptr,
                      rt::Affine::fromParts(x, y, 1, 1, 0), alpha});
      plain.push_back({k, SDL_Rect{x, y, sizes[k].first, sizes[k].second},
                       static_cast<Uint8>(alpha * 255 + 0.5f)});
    }
    drawer->render(list, box);  // rasterise once, as the game does on a screen's first frame
  }
  ~Scene() {
    drawer.reset();
    textures.clear();
    renderer.reset();
    TTF_Quit();
  }

  void drawPlain() {
    SDL_SetRenderDrawColor(renderer.get(), 0, 0, 0, 255);
    SDL_RenderClear(renderer.get());
    for (const auto& p : plain) {
      SDL_SetTextureAlphaMod(textures[p.texture].get(), p.alpha);
      SDL_RenderCopy(renderer.get(), textures[p.texture].get(), nullptr, &p.rect);
    }
  }
  void drawList() { drawer->render(list, box); }

  struct Plain {
    size_t texture;
    SDL_Rect rect;
    Uint8 alpha;
  };
  rt::Library library;
  rt::MemoryLog log;
  ssdl::SurfacePtr surface;
  ssdl::RendererPtr renderer;
  std::unique_ptr<ssdl::DrawListRenderer> drawer;
  std::vector<const rt::Symbol*> symbols;
  std::vector<ssdl::TexturePtr> textures;
  std::vector<std::pair<int, int>> sizes;
  rt::DrawList list;
  std::vector<Plain> plain;
  ssdl::Letterbox box = ssdl::Letterbox::fit(800, 480);
};

void BM_PlainRenderCopy(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) scene.drawPlain();
}
BENCHMARK(BM_PlainRenderCopy)->Unit(benchmark::kMillisecond);

// Argument 1: composited.
void BM_DrawListRenderer(benchmark::State& state) {
  Scene scene(state.range(0) != 0);
  for (auto _ : state) scene.drawList();
}
BENCHMARK(BM_DrawListRenderer)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Both in one run, alternating, so that machine load touches them alike.
void BM_RendererOverPlainCopies(benchmark::State& state) {
  Scene scene(state.range(0) != 0);
  using Clock = std::chrono::steady_clock;
  Clock::duration plain{}, renderer{};
  for (auto _ : state) {
    auto t0 = Clock::now();
    scene.drawPlain();
    auto t1 = Clock::now();
    scene.drawList();
    auto t2 = Clock::now();
    plain += t1 - t0;
    renderer += t2 - t1;
  }
  double ratio = std::chrono::duration<double>(renderer).count() /
                 std::chrono::duration<double>(plain).count();
  state.counters["ratio"] = ratio;
  state.counters["plain_ms"] = std::chrono::duration<double, std::milli>(plain).count() /
                               static_cast<double>(state.iterations());
  state.counters["renderer_ms"] = std::chrono::duration<double, std::milli>(renderer).count() /
                                  static_cast<double>(state.iterations());
}
BENCHMARK(BM_RendererOverPlainCopies)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

// The compositor alone on one thread, a whole 2560 x 1440 frame each time, over an opaque
// backdrop: the kinds of work a large frame holds.
//   0  two soft translucent beams turned 20 degrees, sampled nearest (a turn in motion)
//   1  the same beams sampled bilinear (at rest, or a picture scaled and turned)
//   2  a stand-in scaled 5.5 times over the frame at alpha 26 (upright, bilinear)
//   3  twenty translucent 600 x 400 copies, faded, by the hand-written loops
//   4  a translucent fill over the frame, by the hand-written loops
//   5  a full-frame opaque backdrop under a full-frame opaque picture (what is hidden)
//   6  the backdrop under an opaque stand-in scaled 4 times over the frame
void BM_CompositeLargeFrame(benchmark::State& state) {
  constexpr int kW = 2560, kH = 1440;
  std::vector<uint32_t> target(static_cast<size_t>(kW) * kH);
  // A beam: a trapezoid, clear around it, brighter and more opaque at its middle.
  constexpr int kBeamW = 800, kBeamH = 1700;
  std::vector<uint32_t> beam(static_cast<size_t>(kBeamW) * kBeamH, 0);
  for (int y = 0; y < kBeamH; ++y) {
    double half = 60 + 340.0 * y / kBeamH;
    for (int x = 0; x < kBeamW; ++x) {
      double off = std::abs(x - kBeamW / 2.0) / half;
      if (off >= 1) continue;
      auto a = static_cast<uint32_t>(150 * (1 - off));
      beam[static_cast<size_t>(y) * kBeamW + x] = a << 24 | 0xFFF0E0;
    }
  }
  ssdl::Compositor::premultiply(beam.data(), kBeamW, kBeamW, kBeamH);
  std::vector<uint32_t> card(600 * 400, 0x90FF8040u), small(330 * 198, 0xC08060A0u);
  ssdl::Compositor::premultiply(card.data(), 600, 600, 400);
  ssdl::Compositor::premultiply(small.data(), 330, 330, 198);
  std::vector<uint32_t> back(static_cast<size_t>(kW) * kH, 0xFF203040u);
  ssdl::Compositor::Picture beamP{beam.data(), kBeamW, kBeamW, kBeamH, false, 1};
  ssdl::Compositor::Picture cardP{card.data(), 600, 600, 400, false, 2};
  ssdl::Compositor::Picture smallP{small.data(), 330, 330, 198, false, 3};
  ssdl::Compositor::Picture backP{back.data(), kW, kW, kH, true, 4};
  std::vector<uint32_t> standIn(static_cast<size_t>(kW / 4) * (kH / 4), 0xFF405060u);
  ssdl::Compositor::Picture standInP{standIn.data(), kW / 4, kW / 4, kH / 4, true, 5};
  ssdl::Compositor comp;
  comp.setLibrary(false);
  int64_t which = state.range(0);
  for (auto _ : state) {
    comp.forget();
    comp.begin(target.data(), kW, kW, kH, 0xFF000000u);
    comp.copy(backP, 0, 0, 255);
    switch (which) {
      case 0:
      case 1:
        for (double at : {700.0, 1860.0})
          comp.map(beamP, rt::Affine::fromParts(at, 0, 1, 1, at < 1000 ? 20 : -20), 220,
                   which == 0);
        break;
      case 2:
        comp.map(smallP, rt::Affine{kW / 330.0, 0, 0, kH / 198.0, 0, 0}, 26);
        break;
      case 3:
        for (int i = 0; i < 20; ++i) comp.copy(cardP, (i * 97) % 1960, (i * 61) % 1040, 200);
        break;
      case 4:
        comp.fill({0, 0, kW, kH}, 0xFF8040C0u, 100);
        break;
      case 5:
        comp.copy(backP, 0, 0, 255);
        break;
      case 6:
        comp.map(standInP, rt::Affine{4, 0, 0, 4, 0, 0}, 255);
        break;
    }
    comp.finish();
  }
}
BENCHMARK(BM_CompositeLargeFrame)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);
