// Cost of drawing a frame of 300 textured, partly transparent objects at 800 x 480 on the
// software renderer: through the draw-list renderer, and as plain SDL_RenderCopy calls of
// the same textures at the same places and alphas. The ratio is the renderer's overhead.
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>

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
