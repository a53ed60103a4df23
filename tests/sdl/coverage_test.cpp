/*
 * Checks the hit masks rasterised from the fixture library's symbols: each test turns a symbol
 * into a mask, then asks whether points in the symbol's own coordinates land on something drawn.
 * The small shapes get one mask column per unit of width, while a large one gets fewer, so covers
 * must convert the point to the mask's scale.
 */
#include <gtest/gtest.h>

#include "platform/sdl/svg_raster.hpp"
#include "sdl_fixture.hpp"

namespace {

struct CoverCase {
  const char* symbol;
  rt::Point local;
  bool covered;
};

TEST(Coverage, MasksFollowTheDrawnPixelsNotTheBox) {
  rt::Library library = sdl_test::fixtureLibrary();
  ssdl::SvgRasteriser rasteriser;
  const CoverCase cases[] = {
      {"b_orb", {30, 30}, true},
      {"b_orb", {3, 3}, false},
      {"b_orb", {57, 57}, false},
      {"b_orb", {30, 3}, true},
      {"star", {25, 25}, true},
      {"star", {25, 45}, false},  // between the lower points
      {"star", {25, 4}, true},
      {"star", {3, 3}, false},
      {"button_up", {60, 24}, true},
      {"button_up", {1, 1}, false},  // rounded corner
      {"button_up", {119.5, 47.5}, false},
  };
  for (const auto& c : cases) {
    const rt::Symbol* s = library.find(c.symbol);
    // A missing symbol ends the test here, because the next step dereferences the pointer.
    ASSERT_NE(s, nullptr) << c.symbol;
    auto mask = rasteriser.coverage(*s);
    ASSERT_TRUE(mask) << c.symbol;
    EXPECT_EQ(mask->width, static_cast<int>(s->shape.width)) << c.symbol;
    EXPECT_EQ(mask->covers(c.local), c.covered)
        << c.symbol << " at " << c.local.x << "," << c.local.y;
  }
}

// A stage-sized shape's mask is coarser, to keep its memory small, and still tells its
// small squares from the empty stage between them.
TEST(Coverage, ALargeShapesMaskIsCoarserAndStillFollowsItsPixels) {
  rt::Library library = sdl_test::fixtureLibrary();
  ssdl::SvgRasteriser rasteriser;
  auto mask = rasteriser.coverage(*library.find("g_sparse"));
  ASSERT_TRUE(mask);
  // The extra 1% lets the product of two whole-number sides land slightly above the limit.
  EXPECT_LE(mask->width * mask->height, ssdl::SvgRasteriser::kMaxMaskPixels * 1.01);
  EXPECT_TRUE(mask->covers({20, 20}));
  EXPECT_TRUE(mask->covers({715, 415}));
  EXPECT_FALSE(mask->covers({400, 240}));
  // Only 25 units from the hit at 20,20, so the coarser pixels must not smear a square across the
  // gap.
  EXPECT_FALSE(mask->covers({45, 20}));
}

}  // namespace
