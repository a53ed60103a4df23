#include "platform/sdl/worker_pool.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <string>
#include <vector>

#ifdef __linux__
#include <sched.h>
#endif

namespace {

using ssdl::WorkerPool;
using Priority = WorkerPool::Priority;

// An idle worker takes the most urgent work waiting, whatever the order it was posted in.
TEST(WorkerPoolTest, TheMostUrgentWorkWaitingGoesFirst) {
  WorkerPool pool(1);
  std::promise<void> gate;
  std::shared_future<void> open = gate.get_future().share();
  std::promise<void> blocked;
  pool.post(Priority::Refine, [&] {
    blocked.set_value();
    open.wait();
  });
  blocked.get_future().wait();  // the one worker is busy: the rest waits in the queues
  std::mutex m;
  std::vector<std::string> order;
  std::promise<void> last;
  auto note = [&](const char* what) {
    std::lock_guard lock(m);
    order.push_back(what);
    if (order.size() == 4) last.set_value();
  };
  pool.post(Priority::Refine, [&] { note("refine"); });
  pool.post(Priority::Ahead, [&] { note("ahead"); });
  pool.post(Priority::FrameComposite, [&] { note("composite"); });
  pool.post(Priority::FrameRaster, [&] { note("raster"); });
  gate.set_value();
  last.get_future().wait();
  EXPECT_EQ(order, (std::vector<std::string>{"raster", "composite", "ahead", "refine"}));
}

// forEach runs every piece once and returns when all are done, with workers or without, and
// from inside a job on the pool too (a picture made ahead shares its bands).
TEST(WorkerPoolTest, ForEachRunsEveryPieceOnceWithOrWithoutWorkers) {
  for (unsigned workers : {0u, 1u, 3u}) {
    SCOPED_TRACE(workers);
    WorkerPool pool(workers);
    std::vector<std::atomic<int>> ran(500);
    pool.forEach(ran.size(), Priority::FrameComposite, 8, [&](size_t i) { ++ran[i]; });
    for (const auto& r : ran) ASSERT_EQ(r, 1);

    std::atomic<int> inner{0};
    std::atomic<bool> done{false};
    pool.post(Priority::Ahead, [&] {
      pool.forEach(64, Priority::Ahead, 4, [&](size_t) { ++inner; });
      done = true;
    });
    if (workers == 0) {
      EXPECT_FALSE(done) << "without workers, posted work waits for the loop";
      EXPECT_EQ(pool.runPosted([] { return true; }), 1);
    }
    while (!done) std::this_thread::yield();
    EXPECT_EQ(inner, 64);
  }
}

TEST(WorkerPoolTest, WithoutWorkersPostedWorkRunsWhileTheLoopLetsIt) {
  WorkerPool pool(0);
  int ran = 0;
  for (int i = 0; i < 5; ++i) pool.post(Priority::Ahead, [&] { ++ran; });
  int allowed = 2;
  EXPECT_EQ(pool.runPosted([&] { return allowed-- > 0; }), 2);
  EXPECT_EQ(ran, 2);
  EXPECT_EQ(pool.runPosted([] { return true; }), 3);
  EXPECT_EQ(pool.runPosted([] { return true; }), 0);
}

#ifdef __linux__
// Under an affinity limit (a container's, taskset's) the machine has more cores than the
// process may use: the count is the limit's.
TEST(WorkerPoolTest, UsableCoresFollowTheAffinity) {
  cpu_set_t before;
  ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
  int first = 0;
  while (!CPU_ISSET(first, &before)) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  EXPECT_EQ(ssdl::usableCores(), 1u);
  EXPECT_EQ(WorkerPool::workersForThisProcess(), 0u);
  sched_setaffinity(0, sizeof before, &before);
  EXPECT_EQ(ssdl::usableCores(), static_cast<unsigned>(CPU_COUNT(&before)));
}
#endif

}  // namespace
