/*
 * Tests how shapes become pixels: large pictures made upright or turned, art that amounts to one
 * solid colour, and art made ahead through a worker pool. Results are held against known colours
 * or against a second picture made another way: the pool test rasterises and prepares an orb
 * directly, then expects the same bytes from AheadRasteriser. There the pixel formats are set
 * before the work is submitted, and runPosted and takeFinished are called in turn until the
 * picture arrives.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "platform/sdl/ahead_rasteriser.hpp"
#include "platform/sdl/svg_raster.hpp"
#include "sdl_fixture.hpp"

namespace {

using sdl_test::pixelAt;
using sdl_test::Rgba;

constexpr Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kYellow{255, 255, 0, 255};

// The colours are those expected in the finished picture, after any turn. A quarter turn clockwise
// brings the art's bottom left (blue) to the top left and its top left (red) to the top right.
struct BandCase {
  const char* name;
  double degrees;
  Rgba topLeft, topRight, bottomLeft, bottomRight;
};

// Large pictures are made in bands side by side: every row of the 40 x 40 quad fixture
// (red, green / blue, yellow) at 20 pixels a unit must be whole, with no seam, gap or shift
// where two bands meet.
TEST(Raster, ALargePictureMadeInBandsIsWholeOnEveryRow) {
  rt::Library library = sdl_test::fixtureLibrary();
  const rt::Symbol* quad = library.find("f_quad");
  ASSERT_NE(quad, nullptr);
  const BandCase cases[] = {
      {"upright", 0, kRed, kGreen, kBlue, kYellow},
      {"turned a quarter clockwise", 90, kBlue, kRed, kYellow, kGreen},
  };
  for (const auto& c : cases) {
    std::string error;
    // An angle of 0 takes the plain call, so the two cases cover both ways of rasterising.
    ssdl::Raster r = c.degrees == 0 ? ssdl::rasteriseShape(quad->shape, 20, error)
                                    : ssdl::rasteriseShapeTurned(quad->shape, 20, c.degrees, error);
    ASSERT_TRUE(r.surface) << c.name << ": " << error;
    SDL_Surface& s = *r.surface;
    // 40 units at 20 pixels each make 800. The loop below reads up to row 797 and column 600, so a
    // smaller surface has to stop the test here.
    ASSERT_GE(s.w, 800) << c.name;
    ASSERT_GE(s.h, 800) << c.name;
    for (int y = 2; y < 798; ++y) {
      // The quadrants meet at row 400, so rows 398 to 402 are neither top nor bottom and are
      // skipped, as are the two outermost rows at each end. Columns 200 and 600 lie in the middle
      // of each half.
      bool top = y<398, bottom = y> 402;
      if (!top && !bottom) continue;
      Rgba left = pixelAt(s, 200, y), right = pixelAt(s, 600, y);
      Rgba wantLeft = top ? c.topLeft : c.bottomLeft, wantRight = top ? c.topRight : c.bottomRight;
      auto same = [](Rgba a, Rgba b) {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
      };
      ASSERT_TRUE(same(left, wantLeft) && same(right, wantRight))
          << c.name << ": row " << y << " is not whole";
    }
  }
}

}  // namespace

// Only one opaque rectangle that fills the whole box counts as a fill.
TEST(Raster, ASolidFillIsOneOpaqueRectangleOverTheWholeBox) {
  struct Case {
    const char* name;
    const char* inner;
    // Empty means the art must not count as a fill, even where it would look like one: the
    // rectangle in the named colour black and the path both cover the box with one opaque colour.
    std::optional<SDL_Color> fill;
  };
  const Case cases[] = {
      {"fills the box", R"(<rect x="0" y="0" width="80" height="40" fill="#1a2B3c"/>)",
       SDL_Color{0x1a, 0x2b, 0x3c, 255}},
      {"no x and y", R"(<rect width="80" height="40" fill="#000000"/>)", SDL_Color{0, 0, 0, 255}},
      {"short of the box", R"(<rect x="0" y="0" width="79" height="40" fill="#000000"/>)", {}},
      {"moved", R"(<rect x="1" y="0" width="80" height="40" fill="#000000"/>)", {}},
      {"translucent", R"(<rect width="80" height="40" fill="#000000" opacity="0.5"/>)", {}},
      {"a named colour", R"(<rect width="80" height="40" fill="black"/>)", {}},
      {"rounded", R"(<rect width="80" height="40" rx="4" fill="#000000"/>)", {}},
      {"with more", R"(<rect width="80" height="40" fill="#000000"/><circle r="3"/>)", {}},
      {"a path", R"(<path d="M0 0H80V40H0Z" fill="#000000"/>)", {}},
  };
  for (const auto& c : cases) {
    rt::ShapeArt art;
    art.svg = std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="80" height="40">)") +
              c.inner + "</svg>";
    art.width = 80;
    art.height = 40;
    auto fill = ssdl::solidFillOf(art);
    // This has to stop the test on a mismatch, because the checks below read c.fill whenever fill
    // is set.
    ASSERT_EQ(fill.has_value(), c.fill.has_value()) << c.name;
    if (fill) {
      EXPECT_EQ(fill->r, c.fill->r) << c.name;
      EXPECT_EQ(fill->g, c.fill->g) << c.name;
      EXPECT_EQ(fill->b, c.fill->b) << c.name;
    }
  }
}

// Art made ahead comes from the pool ready for the cache, in its channel order: the same
// picture as made and prepared on the loop, with workers or without (a browser build
// without threads runs the work in the loop's idle time).
TEST(Raster, APictureMadeAheadComesPreparedWithOrWithoutWorkers) {
  rt::Library library = sdl_test::fixtureLibrary();
  const rt::Symbol* orb = library.find("b_orb");
  ASSERT_NE(orb, nullptr);
  const ssdl::PixelFormats formats{SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888};
  constexpr double kScale = 10;  // 600 x 600 pixels: several bands
  std::string error;
  // The reference picture, made directly on this thread without the pool; both pool sizes are
  // compared with it.
  ssdl::Raster want = ssdl::rasteriseShape(orb->shape, kScale, error);
  ASSERT_TRUE(want.surface) << error;
  ssdl::prepareRaster(want, formats);
  ASSERT_TRUE(want.prepared && want.surface);
  ASSERT_EQ(want.surface->format->format, formats.withAlpha);
  for (unsigned workers : {0u, 2u}) {
    ssdl::WorkerPool pool(workers);
    ssdl::AheadRasteriser ahead(pool, ssdl::WorkerPool::Priority::Ahead, 2);
    ahead.prepareFor(formats);
    ahead.submit({orb, 1, kScale});
    std::vector<ssdl::AheadRasteriser::Done> done;
    while (done.empty()) {
      // With 0 workers there is no thread to make the picture, so the work has to be run from this
      // loop.
      pool.runPosted([] { return true; });
      done = ahead.takeFinished();
    }
    ssdl::Raster& got = done[0].raster;
    ASSERT_TRUE(got.prepared && got.surface) << workers << " workers: " << done[0].error;
    EXPECT_EQ(got.surface->format->format, want.surface->format->format) << workers;
    ASSERT_EQ(got.w, want.w) << workers;
    ASSERT_EQ(got.h, want.h) << workers;
    EXPECT_DOUBLE_EQ(got.originX, want.originX) << workers;
    EXPECT_DOUBLE_EQ(got.originY, want.originY) << workers;
    int differ = 0;
    // Rows are compared one at a time, and only their w * 4 bytes of pixels, because the two
    // surfaces may have different pitches and the padding after a row is not part of the picture.
    // Each unequal row adds 1, so a failure tells how many differ.
    for (int y = 0; y < want.h; ++y)
      differ +=
          std::memcmp(static_cast<const uint8_t*>(got.surface->pixels) + y * got.surface->pitch,
                      static_cast<const uint8_t*>(want.surface->pixels) + y * want.surface->pitch,
                      static_cast<size_t>(want.w) * 4) != 0;
    EXPECT_EQ(differ, 0) << workers << " workers: rows that differ";
  }
}
