#include "platform/sdl/texture_cache.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A software renderer's cache, with opaque pictures of exact sizes standing for art.
class TextureCacheTest : public testing::Test {
 protected:
  static constexpr size_t kMB = 1u << 20;
  void SetUp() override {
    surface.reset(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32));
    renderer.reset(SDL_CreateSoftwareRenderer(surface.get()));
    ASSERT_TRUE(renderer) << SDL_GetError();
    cache = std::make_unique<ssdl::TextureCache>(renderer.get());
    cache->setBudget(4 * kMB, 1 * kMB);
  }
  // A picture of about `bytes`, opaque so that nothing of it is cropped.
  static ssdl::Raster picture(size_t bytes) {
    int w = 512, h = static_cast<int>(bytes / 4 / 512);
    ssdl::Raster r;
    r.surface.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    SDL_FillRect(r.surface.get(), nullptr, 0xFFFFFFFF);
    return r;
  }
  bool cached(const rt::Symbol& s) { return cache->findArt(&s, 1, 0) != nullptr; }

  ssdl::SurfacePtr surface;
  ssdl::RendererPtr renderer;
  std::unique_ptr<ssdl::TextureCache> cache;
  rt::Symbol onScreen, wanted, alsoWanted, unwanted;
};

// The most wanted picture of a screen to come may take the headroom past the budget while a
// full screen is on; nothing else may, and it goes once no pass wants it.
TEST_F(TextureCacheTest, OnlyClaimedArtTakesTheHeadroomPastTheBudget) {
  uint64_t frame = 1;
  cache->addArt(&onScreen, 1, picture(3 * kMB + kMB / 2), frame);
  cache->beginAheadPass();
  EXPECT_FALSE(cache->fitsAhead(kMB * 9 / 10, frame));
  ASSERT_TRUE(cache->fitsAhead(kMB * 9 / 10, frame, /*overBudget=*/true));
  EXPECT_NE(cache->addAhead(&wanted, 1, picture(kMB * 9 / 10), frame, true), nullptr);
  EXPECT_FALSE(cache->fitsAhead(kMB * 7 / 10, frame, true)) << "the headroom is taken";
  EXPECT_EQ(cache->addAhead(&alsoWanted, 1, picture(kMB * 7 / 10), frame, true), nullptr);
  cache->trim(frame);
  EXPECT_TRUE(cached(onScreen));
  EXPECT_TRUE(cached(wanted)) << "claimed: kept in the headroom";

  // Art nobody claims is kept within the budget: what is not on screen goes.
  cache->findArt(&onScreen, 1, ++frame);
  cache->addArt(&unwanted, 1, picture(kMB / 2), frame - 1);
  cache->trim(frame);
  EXPECT_FALSE(cached(unwanted));
  EXPECT_TRUE(cached(wanted));

  // A pass that no longer names it lets it go.
  cache->beginAheadPass();
  cache->findArt(&onScreen, 1, ++frame);
  cache->trim(frame);
  EXPECT_FALSE(cached(wanted));
  EXPECT_LE(cache->bytes(), cache->budget());
}

// Pictures under way on the pool count against the budget until they arrive: the cache
// makes their room when they are asked for, and made-ahead art fits only beside them.
TEST_F(TextureCacheTest, PicturesUnderWayCountAgainstTheBudget) {
  uint64_t frame = 1;
  cache->addArt(&unwanted, 1, picture(2 * kMB), frame);
  cache->addArt(&onScreen, 1, picture(kMB), ++frame);
  cache->reserve(2 * kMB, frame);
  cache->holdUnderWay(2 * kMB);
  cache->beginAheadPass();
  EXPECT_FALSE(cache->fitsAhead(kMB + kMB / 2, frame)) << "only a megabyte is left beside it";
  EXPECT_TRUE(cache->fitsAhead(kMB, frame));
  EXPECT_FALSE(cached(unwanted)) << "its room was made when it was asked for";
  EXPECT_TRUE(cached(onScreen));
  cache->addArt(&wanted, 1, picture(kMB + kMB / 2), frame);
  cache->trim(++frame);
  EXPECT_LE(cache->bytes() + cache->underWay(), cache->budget());

  cache->releaseUnderWay(2 * kMB);
  cache->addArt(&alsoWanted, 1, picture(2 * kMB), frame);
  EXPECT_LE(cache->bytes(), cache->budget());
  EXPECT_EQ(cache->underWay(), 0u);
}

// A frame holds the pictures it draws: whatever the cache drops or replaces while the frame
// is made and drawn (room for new art, made-ahead passes, a device reset), what the frame
// holds keeps its pixels until it lets go.
TEST_F(TextureCacheTest, APictureAFrameHoldsOutlivesItsEntry) {
  struct Case {
    const char* name;
    std::function<void(ssdl::TextureCache&)> drop;
  };
  const Case cases[] = {
      {"pushed out by a later frame's new art",
       [&](ssdl::TextureCache& c) { c.addArt(&unwanted, 1, picture(4 * kMB), 2); }},
      {"replaced at its own scale",
       [&](ssdl::TextureCache& c) { c.addArt(&onScreen, 1, picture(kMB), 2); }},
      {"dropped as unused", [](ssdl::TextureCache& c) { c.dropArtUnusedIn(2); }},
      {"all textures gone", [](ssdl::TextureCache& c) { c.clear(); }},
  };
  for (const Case& c : cases) {
    cache = std::make_unique<ssdl::TextureCache>(renderer.get());
    cache->setBudget(4 * kMB, 1 * kMB);
    ASSERT_TRUE(cache->setForCompositing());
    ssdl::SharedTexture held = cache->addArt(&onScreen, 1, picture(2 * kMB), 1);
    ASSERT_TRUE(held && held->image.pixels) << c.name;
    c.drop(*cache);
    const SDL_Surface& pixels = *held->image.pixels;
    EXPECT_EQ(pixels.w, 512) << c.name;
    EXPECT_EQ(static_cast<const uint32_t*>(pixels.pixels)[pixels.w * pixels.h - 1] & 0xFFFFFFu,
              0xFFFFFFu)
        << c.name;
    held.reset();
    EXPECT_LE(cache->bytes(), cache->budget()) << c.name;
  }
}

// A picture handed to the compositing cache becomes its pixels, premultiplied where they
// have alpha: as a converted copy would be.
TEST_F(TextureCacheTest, CompositedPicturesAreTheOutputsPremultipliedPixels) {
  ASSERT_TRUE(cache->setForCompositing());
  ASSERT_EQ(cache->alphaFormat(), static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32));  // no window
  struct Case {
    uint8_t r, g, b, a;
    uint32_t pixel;  // in the cache, premultiplied (the top byte of opaque ones is not read)
  };
  for (Case c : {Case{200, 100, 50, 255, 0x3264C8}, Case{200, 100, 50, 128, 0x80193264},
                 Case{0, 0, 0, 0, 0}}) {
    ssdl::Raster r;
    r.surface.reset(SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 32, SDL_PIXELFORMAT_RGBA32));
    SDL_FillRect(r.surface.get(), nullptr, SDL_MapRGBA(r.surface->format, c.r, c.g, c.b, c.a));
    rt::Symbol art;
    ssdl::SharedTexture t = cache->addArt(&art, 1, std::move(r), 1);
    ASSERT_TRUE(t && t->image.pixels) << int(c.a);
    const SDL_Surface* got = t->image.pixels.get();
    uint32_t mask = c.a == 255 ? 0xFFFFFFu : 0xFFFFFFFFu;
    for (int i = 0; i < got->w * got->h; ++i)
      ASSERT_EQ(static_cast<const uint32_t*>(got->pixels)[i] & mask, c.pixel) << int(c.a);
  }
}

}  // namespace
