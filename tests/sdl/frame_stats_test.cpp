#include "platform/sdl/frame_stats.hpp"

#include <gtest/gtest.h>

#include <vector>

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

// A tick's frame is held to what the recent frames needed: the second slowest of the last 64,
// so that one slow frame (new art made in it) does not hold back those after it.
TEST(PresentPacer, HoldsFramesToTheWorkOfTheRecentOnes) {
  struct Case {
    const char* what;
    std::vector<double> work;
    double cap, hold;
  } cases[] = {
      {"too few frames known yet", {3, 3, 3}, 16, 0},
      {"steady work", std::vector<double>(64, 3.0), 16, 3.5},
      {"one slow frame passed over",
       [] {
         std::vector<double> w(64, 3.0);
         w[10] = 25;
         w[20] = 6;
         return w;
       }(),
       16, 6.5},
      {"at most the cap", std::vector<double>(64, 30.0), 16, 16},
      {"only the last 64 count",
       [] {
         std::vector<double> w(64, 12.0);
         w.insert(w.end(), 64, 2.0);
         return w;
       }(),
       16, 2.5},
  };
  for (const Case& c : cases) {
    ssdl::PresentPacer pacer;
    for (double ms : c.work) pacer.add(ms);
    EXPECT_DOUBLE_EQ(pacer.holdMs(c.cap), c.hold) << c.what;
  }
}

}  // namespace
