#include "platform/sdl/host.hpp"

#include <gtest/gtest.h>

#include <chrono>

#include "sdl_fixture.hpp"

namespace {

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

}  // namespace
