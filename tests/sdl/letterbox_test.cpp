/*
 * Checks the geometry that places the 800 x 480 stage in an output of another size, and the way
 * back from a window point to a stage point. Both tests start from Letterbox::fit, which picks the
 * scale and the bars; the second then sends points through windowToStage, where a point in a bar
 * or outside the window gives no result.
 */
#include "platform/sdl/letterbox.hpp"

#include <gtest/gtest.h>

namespace {

using ssdl::Letterbox;

struct FitCase {
  const char* name;
  int outW, outH;
  // The scale is the smaller of outW / 800 and outH / 480, and x and y are half the leftover
  // pixels, rounded down. For 720 x 1280 the scale is 0.9, the stage is 432 high, and (1280 - 432)
  // / 2 gives y = 424.
  double scale, x, y;
};

TEST(Letterbox, FitsTheStageUniformlyAndCentres) {
  const FitCase cases[] = {
      {"exact", 800, 480, 1, 0, 0},
      {"same aspect, larger", 1200, 720, 1.5, 0, 0},
      {"wide: bars left and right", 1600, 480, 1, 400, 0},
      {"tall: bars above and below", 1000, 1000, 1.25, 0, 200},
      {"phone portrait", 720, 1280, 0.9, 0, 424},
      {"odd leftover rounds down", 801, 481, 1.00125, 0, 0},
      {"tiny", 200, 100, 0.2083333333, 16, 0},
  };
  for (const auto& c : cases) {
    Letterbox lb = Letterbox::fit(c.outW, c.outH);
    EXPECT_NEAR(lb.scale, c.scale, 1e-6) << c.name;
    EXPECT_EQ(lb.x, c.x) << c.name;
    EXPECT_EQ(lb.y, c.y) << c.name;
    auto px = lb.stagePixels();
    // Rounding must not push the stage's pixel rectangle past the output's edge.
    EXPECT_LE(px.x + px.w, c.outW) << c.name;
    EXPECT_LE(px.y + px.h, c.outH) << c.name;
  }
}

struct MapCase {
  const char* name;
  int windowW, windowH;  // window coordinates
  int outW, outH;        // drawable pixels (twice the window on a HiDPI screen)
  double wx, wy;
  bool inside;
  // Read only when inside is true; the zeros in the other rows are fillers.
  double sx, sy;
};

TEST(Letterbox, MapsWindowPointsToStageAndBarsToMisses) {
  const MapCase cases[] = {
      {"centre, no bars", 800, 480, 800, 480, 400, 240, true, 400, 240},
      {"scaled window", 1200, 720, 1200, 720, 600, 360, true, 400, 240},
      {"top-left corner", 1200, 720, 1200, 720, 0, 0, true, 0, 0},
      {"wide: left bar", 1600, 480, 1600, 480, 100, 240, false, 0, 0},
      {"wide: right bar", 1600, 480, 1600, 480, 1250, 240, false, 0, 0},
      {"wide: stage edge", 1600, 480, 1600, 480, 400, 10, true, 0, 10},
      {"tall: top bar", 1000, 1000, 1000, 1000, 500, 150, false, 0, 0},
      {"tall: inside", 1000, 1000, 1000, 1000, 500, 500, true, 400, 240},
      {"tall: bottom bar", 1000, 1000, 1000, 1000, 500, 850, false, 0, 0},
      {"HiDPI: window points are half the pixels", 600, 360, 1200, 720, 300, 180, true, 400, 240},
      {"HiDPI wide: bar", 800, 240, 1600, 480, 100, 120, false, 0, 0},
      {"HiDPI wide: inside", 800, 240, 1600, 480, 400, 120, true, 400, 240},
      {"outside the window (unclamped mouse)", 800, 480, 800, 480, -50, 100, false, 0, 0},
      {"past the right edge", 800, 480, 800, 480, 800, 100, false, 0, 0},
  };
  for (const auto& c : cases) {
    Letterbox lb = Letterbox::fit(c.outW, c.outH);
    // Window points become pixels before the bar is taken off and the scale undone. In the HiDPI
    // wide row, 400 of 800 becomes pixel 800 of 1600, less the bar of 400 is 400, at scale 1.
    auto p = lb.windowToStage(c.wx, c.wy, c.windowW, c.windowH);
    ASSERT_EQ(p.has_value(), c.inside) << c.name;
    if (!p) continue;
    EXPECT_NEAR(p->x, c.sx, 1e-9) << c.name;
    EXPECT_NEAR(p->y, c.sy, 1e-9) << c.name;
  }
}

}  // namespace
