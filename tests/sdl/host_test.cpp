#include "platform/sdl/host.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <utility>

#include "platform/clip.hpp"
#include "platform/sdl/sdl_session.hpp"
#include "sdl_fixture.hpp"

namespace {

// SDL starts without the locale's compose table (the game reads keys, not typed text), and
// what the game's own children (a browser) inherit is left as it was.
TEST(SdlSession, LeavesTheComposeFileSettingAsItFoundIt) {
  const char* cases[] = {nullptr, "/home/player/.XCompose"};
  for (const char* before : cases) {
    if (before)
      setenv("XCOMPOSEFILE", before, 1);
    else
      unsetenv("XCOMPOSEFILE");
    { ssdl::SdlSession session(true); }
    const char* after = std::getenv("XCOMPOSEFILE");
    EXPECT_STREQ(after ? after : "(unset)", before ? before : "(unset)");
  }
  unsetenv("XCOMPOSEFILE");
}

// A headless run lets game time run ahead of real time, even while something outside the
// game (a fetch that never answers) keeps asking for turns: its length never depends on the
// network.
TEST(Host, HeadlessGameTimeDoesNotWaitForBusyPollers) {
  ssdl::HostOptions options;
  options.headless = true;
  options.assetDir = sdl_test::fixtureDir();
  options.quitAfterMs = 20'000;
  ssdl::Host host(options);
  int turns = 0;
  host.addPoller([&turns] {
    ++turns;
    return int64_t{5};  // always busy
  });
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(host.run(), 0);
  auto took = std::chrono::steady_clock::now() - start;
  EXPECT_LT(took, std::chrono::seconds(5)) << "20 s of game time";
  EXPECT_GT(turns, 0) << "the poller still had its turns";
}

// The game's time (what the log's game times and the page's clock read) is the loop's, not
// its ticks': they agree while the game animates, and a still stretch after counts in full,
// with no ticks to show for it.
TEST(Host, GameTimeGoesOnThroughAStillStretch) {
  ssdl::HostOptions options;
  options.headless = true;
  options.assetDir = sdl_test::fixtureDir() + "/anim";
  options.quitAfterMs = 10'000;
  ssdl::Host host(options);
  rt::Runtime& runtime = host.runtime();
  auto built = runtime.build("star_spin");
  ASSERT_NE(built, nullptr);
  auto* spin = dynamic_cast<rt::Clip*>(&runtime.stage().addChild(std::move(built)));
  ASSERT_NE(spin, nullptr);
  int64_t stoppedAt = -1;
  uint64_t ticksThen = 0;
  host.addPoller([&] {
    if (stoppedAt < 0 && host.gameMs() >= 1000) {
      spin->stop();
      stoppedAt = host.gameMs();
      ticksThen = runtime.tickCount();
    }
    return int64_t{-1};
  });
  EXPECT_EQ(host.run(), 0);
  ASSERT_GE(stoppedAt, 0) << "the animation never ran for a second";
  int64_t tickMs = 1000 / runtime.frameRate();
  EXPECT_NEAR(static_cast<double>(stoppedAt),
              static_cast<double>(ticksThen) * 1000 / runtime.frameRate(),
              static_cast<double>(tickMs))
      << "while animating, the game's time goes with its ticks";
  EXPECT_EQ(host.gameMs(), 10'000);
  EXPECT_LE(runtime.tickCount(), ticksThen + 1) << "the still stretch ran no ticks";
}

}  // namespace
