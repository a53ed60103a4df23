#include "platform/sdl/texture_cache.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "platform/sdl/compositor.hpp"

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
  bool cached(const rt::Symbol& s) const { return cache->peekArt(&s, 1) != nullptr; }  // not a use

  ssdl::SurfacePtr surface;
  ssdl::RendererPtr renderer;
  std::unique_ptr<ssdl::TextureCache> cache;
  rt::Symbol onScreen, wanted, alsoWanted, unwanted;
};

// Art on screen, pictures under way and art claimed ahead share one limit: the budget (or
// what the cache keeps for the frame on screen, when that is more) and the headroom past it.
// What a pass claims within it, the frames after keep; what passes it is refused.
TEST_F(TextureCacheTest, ClaimedArtKeepsToOneLimitBesideWhatIsOnScreenAndUnderWay) {
  struct Case {
    const char* name;
    size_t onScreen, underWay;
    size_t claims[2];  // in the order of the pass: the first fits, the second does not
  };
  const Case cases[] = {
      {"a screen to come in the headroom", 3 * kMB + kMB / 2, 0, {kMB * 9 / 10, kMB * 7 / 10}},
      {"a frame over the budget: the headroom past it", 4 * kMB + kMB / 2, 0,
       {kMB * 9 / 10, kMB / 5}},
      {"beside pictures under way", kMB, 2 * kMB, {kMB + kMB / 2, kMB}},
  };
  for (const Case& c : cases) {
    cache = std::make_unique<ssdl::TextureCache>(renderer.get());
    cache->setBudget(4 * kMB, 1 * kMB);
    uint64_t frame = 1;
    cache->addArt(&onScreen, 1, picture(c.onScreen), frame);
    cache->holdUnderWay(c.underWay);
    cache->beginAheadPass();
    EXPECT_NE(cache->addAhead(&wanted, 1, picture(c.claims[0]), frame, 0), nullptr) << c.name;
    EXPECT_EQ(cache->addAhead(&alsoWanted, 1, picture(c.claims[1]), frame, 1), nullptr)
        << c.name << ": the headroom is taken";
    for (int drawn = 0; drawn < 2; ++drawn) {
      cache->findArt(&onScreen, 1, frame);
      cache->trim(frame++);
      EXPECT_TRUE(cached(onScreen)) << c.name;
      EXPECT_TRUE(cached(wanted)) << c.name << ": claimed, kept after the frame";
      EXPECT_LE(cache->bytes() + cache->underWay(), cache->claimLimit(frame - 1)) << c.name;
    }
  }
}

// Art nobody claims is kept within the budget; claimed art goes once no pass wants it.
TEST_F(TextureCacheTest, OnlyClaimedArtTakesTheHeadroomPastTheBudget) {
  uint64_t frame = 1;
  cache->addArt(&onScreen, 1, picture(3 * kMB + kMB / 2), frame);
  cache->beginAheadPass();
  ASSERT_NE(cache->addAhead(&wanted, 1, picture(kMB * 9 / 10), frame, 0), nullptr);
  cache->findArt(&onScreen, 1, ++frame);
  cache->addArt(&unwanted, 1, picture(kMB / 2), frame - 1);
  cache->trim(frame);
  EXPECT_FALSE(cached(unwanted)) << "not on screen, not claimed";
  EXPECT_TRUE(cached(wanted));

  // A pass that no longer names it lets it go.
  cache->beginAheadPass();
  cache->findArt(&onScreen, 1, ++frame);
  cache->trim(frame);
  EXPECT_FALSE(cached(wanted));
  EXPECT_LE(cache->bytes(), cache->budget());
}

// Pictures under way on the pool count against the budget until they arrive: the cache
// makes their room when they are asked for.
TEST_F(TextureCacheTest, PicturesUnderWayCountAgainstTheBudget) {
  uint64_t frame = 1;
  cache->addArt(&unwanted, 1, picture(2 * kMB), frame);
  cache->addArt(&onScreen, 1, picture(kMB), ++frame);
  cache->reserve(2 * kMB, frame);
  cache->holdUnderWay(2 * kMB);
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

// A picture under way ahead is a claim the pass counted already: a frame's new picture that
// fits beside the claimed art, not beside it too, pushes out no claimed art for it (it did,
// and the pass made that art again and let the picture go when it came).
TEST_F(TextureCacheTest, ArtUnderWayAheadPushesOutNoClaimedArt) {
  cache->addArt(&onScreen, 1, picture(2 * kMB), 1);
  cache->beginAheadPass();
  ASSERT_NE(cache->addAhead(&wanted, 1, picture(kMB + kMB / 2), 1, 0), nullptr);
  cache->holdUnderWay(kMB + kMB / 2, /*ahead=*/true);
  cache->findArt(&onScreen, 1, 2);
  cache->addArt(&unwanted, 1, picture(kMB / 2), 2);  // the frame's new picture
  cache->trim(2);
  EXPECT_TRUE(cached(wanted));
  cache->releaseUnderWay(kMB + kMB / 2, true);
  EXPECT_EQ(cache->addAhead(&alsoWanted, 1, picture(kMB + kMB / 2), 2, 1), nullptr)
      << "come in, the picture under way no longer fits, and is let go";
  EXPECT_TRUE(cached(wanted));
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

// A picture of `w` x `h` pixels, transparent but for what `paint` sets (RGBA bytes).
ssdl::Raster painted(int w, int h, const std::function<void(int, int, uint8_t*)>& paint) {
  ssdl::Raster r;
  r.scale = 2;
  r.surface.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
  SDL_FillRect(r.surface.get(), nullptr, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      paint(x, y,
            static_cast<uint8_t*>(r.surface->pixels) +
                static_cast<ptrdiff_t>(y) * r.surface->pitch + x * 4);
  return r;
}

ssdl::Raster copyOf(const ssdl::Raster& r) {
  ssdl::Raster c;
  c.scale = r.scale;
  c.surface.reset(SDL_ConvertSurface(r.surface.get(), r.surface->format, 0));
  return c;
}

// A picture is made ready for the cache where it was made (on the pool, beside its
// rasterising), and taking it in only wraps it. Whether prepared there or taken in
// unprepared (a text made on the loop), the cache's entry must hold the same pixels as a
// converted copy of the picture in the output's channel order, premultiplied where it has
// alpha (what the cache made on the loop before): cropped, tiled or whole, for the order of
// a headless output and of a window's.
TEST(PreparedPictures, AreTheSamePixelsAsAConvertedCopyInEitherChannelOrder) {
  struct Picture {
    const char* name;
    int w, h;
    std::function<void(int, int, uint8_t*)> paint;
    int cropX, cropY, cropW, cropH;  // where the entry lies in the picture
    size_t tiles;                    // 0: kept whole
    bool opaque;
  };
  auto set = [](uint8_t* p, int r, int g, int b, int a) {
    p[0] = static_cast<uint8_t>(r), p[1] = static_cast<uint8_t>(g), p[2] = static_cast<uint8_t>(b),
    p[3] = static_cast<uint8_t>(a);
  };
  const Picture pictures[] = {
      {"opaque", 40, 24, [&](int x, int y, uint8_t* p) { set(p, x * 6, y * 10, 200, 255); }, 0, 0,
       40, 24, 0, true},
      {"translucent", 40, 24,
       [&](int x, int y, uint8_t* p) { set(p, 250, x * 6, y * 10, (x * 37 + y * 11) % 256); }, 0, 0,
       40, 24, 0, false},
      {"with wide transparent margins", 64, 64,
       [&](int x, int y, uint8_t* p) {
         if (x >= 30 && x < 50 && y >= 40 && y < 50) set(p, 90, 180, 30, 100 + x);
       },
       30, 40, 20, 10, 0, false},
      {"mostly transparent, in tiles", 600, 520,
       [&](int x, int y, uint8_t* p) {
         bool corner = (x < 3 && y < 3) || (x > 596 && y > 516);
         bool block = x >= 64 && x < 96 && y >= 96 && y < 128;  // one whole tile, opaque
         if (corner || block) set(p, 10, 20, 240, block ? 255 : 128);
         if (x == 300 && y == 300) set(p, 255, 255, 255, 60);
       },
       0, 0, 600, 520, 4, false},
  };

  // The headless output's order (a renderer on a surface), and a window's (the dummy video
  // driver's window, as a desktop's).
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  ssdl::SurfacePtr headless(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32));
  ssdl::WindowPtr window(SDL_CreateWindow("", 0, 0, 8, 8, SDL_WINDOW_HIDDEN));
  ASSERT_TRUE(window) << SDL_GetError();
  struct Output {
    const char* name;
    ssdl::RendererPtr renderer;
  };
  Output outputs[2] = {
      {"headless", ssdl::RendererPtr(SDL_CreateSoftwareRenderer(headless.get()))},
      {"window", ssdl::RendererPtr(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE))}};
  for (Output& out : outputs) {
    ASSERT_TRUE(out.renderer) << out.name << ": " << SDL_GetError();
    ssdl::TextureCache cache(out.renderer.get());
    ASSERT_TRUE(cache.setForCompositing()) << out.name;
    ssdl::PixelFormats formats = cache.pixelFormats();
    ASSERT_TRUE(formats.converts()) << out.name;
    // The spare byte of opaque pixels is never read.
    Uint32 colours = 0;
    {
      int bpp = 0;
      Uint32 r = 0, g = 0, b = 0, a = 0;
      SDL_PixelFormatEnumToMasks(formats.opaque, &bpp, &r, &g, &b, &a);
      colours = r | g | b;
    }
    for (const Picture& pic : pictures) {
      for (bool preparedWhereMade : {true, false}) {
        std::string what = std::string(out.name) + ", " + pic.name +
                           (preparedWhereMade ? ", prepared where made" : ", taken in unprepared");
        ssdl::Raster raster = painted(pic.w, pic.h, pic.paint);
        // The old conversion: a copy of the kept part, in the output's order, premultiplied.
        ssdl::Raster reference = copyOf(raster);
        SDL_Rect kept{pic.cropX, pic.cropY, pic.cropW, pic.cropH};
        ssdl::SurfacePtr part(
            SDL_CreateRGBSurfaceWithFormat(0, kept.w, kept.h, 32, SDL_PIXELFORMAT_RGBA32));
        SDL_SetSurfaceBlendMode(reference.surface.get(), SDL_BLENDMODE_NONE);
        SDL_BlitSurface(reference.surface.get(), &kept, part.get(), nullptr);
        ssdl::SurfacePtr want(SDL_ConvertSurfaceFormat(part.get(), formats.withAlpha, 0));
        ssdl::Compositor::premultiply(static_cast<uint32_t*>(want->pixels), want->pitch / 4,
                                      want->w, want->h);

        const void* ownBuffer = raster.surface->pixels;
        if (preparedWhereMade) ssdl::prepareRaster(raster, formats);
        rt::Symbol art;
        ssdl::SharedTexture t = cache.addArt(&art, 1, std::move(raster), 1);
        ASSERT_TRUE(t && t->drawable()) << what;
        EXPECT_EQ(t->w, kept.w) << what;
        EXPECT_EQ(t->h, kept.h) << what;
        EXPECT_DOUBLE_EQ(t->originX, kept.x / 2.0) << what;
        EXPECT_DOUBLE_EQ(t->originY, kept.y / 2.0) << what;
        EXPECT_EQ(t->tiles.size(), pic.tiles) << what;
        EXPECT_EQ(t->opaque, pic.opaque) << what;
        if (pic.tiles == 0 && kept.w == pic.w && kept.h == pic.h) {
          EXPECT_EQ(t->image.pixels->pixels, ownBuffer) << what << ": its own buffer, not a copy";
        }
        // Every texel of the entry (outside its tiles: none) against the copy.
        auto texel = [&](int x, int y, bool& opaque) -> uint32_t {
          auto at = [](const SDL_Surface& s, int px, int py) {
            return static_cast<const uint32_t*>(s.pixels)[py * (s.pitch / 4) + px];
          };
          if (t->image) {
            opaque = t->image.pixels->format->format == formats.opaque;
            return at(*t->image.pixels, x, y);
          }
          for (const auto& tile : t->tiles)
            if (x >= tile.x && x < tile.x + tile.w && y >= tile.y && y < tile.y + tile.h) {
              opaque = tile.image.pixels->format->format == formats.opaque;
              EXPECT_EQ(opaque, tile.opaque) << what;
              return at(*tile.image.pixels, x - tile.x, y - tile.y);
            }
          opaque = false;
          return 0;
        };
        int wrong = 0;
        for (int y = 0; y < kept.h; ++y)
          for (int x = 0; x < kept.w; ++x) {
            bool opaque = false;
            uint32_t got = texel(x, y, opaque);
            uint32_t expected =
                static_cast<const uint32_t*>(want->pixels)[y * (want->pitch / 4) + x];
            uint32_t mask = opaque ? colours : 0xFFFFFFFFu;
            if ((got & mask) != (expected & mask) && wrong++ < 3)
              ADD_FAILURE() << what << ": texel (" << x << ", " << y << ") is " << std::hex << got
                            << ", not " << expected;
          }
        EXPECT_EQ(wrong, 0) << what;
      }
    }
  }
  outputs[0].renderer.reset();
  outputs[1].renderer.reset();
  window.reset();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
