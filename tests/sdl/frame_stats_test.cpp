#include "platform/sdl/frame_stats.hpp"

#include <gtest/gtest.h>

namespace {

TEST(FrameStats, ReadsTheMedianThe99thPercentileAndTheWorst) {
  ssdl::FrameStats none;
  EXPECT_EQ(none.quantileMs(0.5), 0);

  ssdl::FrameStats one;
  one.add(3.04);
  EXPECT_EQ(one.quantileMs(0.5), 3.04);  // a bin's edge, but never above the worst seen

  ssdl::FrameStats stats;
  for (int i = 0; i < 98; ++i) stats.add(2.04);
  stats.add(9.04);
  stats.add(700.0, 4200);  // beyond the last bin: counted there, and exact as the worst
  EXPECT_EQ(stats.count(), 100u);
  EXPECT_NEAR(stats.quantileMs(0.5), 2.1, 1e-9);  // the upper edge of its 0.1 ms bin
  EXPECT_NEAR(stats.quantileMs(0.99), 9.1, 1e-9);
  EXPECT_EQ(stats.quantileMs(1.0), 700.0);
  EXPECT_EQ(stats.countOver(9.0), 2u);
  EXPECT_EQ(stats.countOver(9.1), 1u);
  EXPECT_EQ(stats.summary(),
            "100 frames, work per frame: median 2.1 ms, 99th percentile 9.1 ms, 1 over 33 ms, "
            "worst 700.0 ms "
            "at game time 4200 ms");
}

}  // namespace
