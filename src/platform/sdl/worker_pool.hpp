#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace ssdl {

// How many cores this process may run on: its CPU affinity (a container's limit, taskset's),
// not how many the machine has, which may be many more.
unsigned usableCores();

// The threads that do the renderer's work beside the loop, one set for all of it. Work waits
// in a queue per priority and an idle worker takes the most urgent: a frame's own pictures and
// bands go before art made ahead, which goes before stand-ins made exact. Work is cut small
// (a band of a picture or of the frame), so urgent work waits at most for a piece under way.
//
// With no workers (where threads cannot start: a browser build without them) everything runs
// on the calling thread: forEach at once, posted jobs when the loop calls runPosted.
class WorkerPool {
 public:
  enum class Priority { FrameRaster, FrameComposite, Ahead, Refine };  // most urgent first

  explicit WorkerPool(unsigned workers);
  // Workers beside the loop for this process: one core is the loop's.
  // In a browser build without threads: none.
  static unsigned workersForThisProcess() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return 0;
#else
    return usableCores() - 1;
#endif
  }
  ~WorkerPool();  // finishes the pieces under way; what was posted and not begun is dropped
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  unsigned workers() const {
    return static_cast<unsigned>(threads_.size());
  }

  // Runs job(0) .. job(count - 1) on this thread and on up to `maxThreads` - 1 workers, who
  // take them at `priority`; returns once all are done. May be called from a worker's job.
  void forEach(size_t count, Priority priority, unsigned maxThreads,
               const std::function<void(size_t)>& job);
  // Runs `job` later on a worker (with none: in runPosted).
  void post(Priority priority, std::function<void()> job);
  // Lets `what` go on a worker: its destructor runs there, at a frame's bands' priority (a
  // free is short, and memory let go late is held meanwhile), so that freeing large buffers
  // (unmapping them) costs the caller nothing. With no workers, at once.
  template <typename T>
  void letGo(T what) {
    if (threads_.empty()) return;
    auto held = std::make_shared<T>(std::move(what));
    post(Priority::FrameComposite, [held] {});
  }
  // Without workers: runs posted jobs, the most urgent first, while `keepGoing()` (asked
  // before each) holds and some are left; returns how many ran. With workers: 0.
  int runPosted(const std::function<bool()>& keepGoing);

 private:
  static constexpr size_t kPriorities = 4;
  bool takeNext(std::function<void()>& job);  // under mutex_
  void work();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::array<std::deque<std::function<void()>>, kPriorities> queues_;
  bool stop_ = false;
  std::vector<std::thread> threads_;  // last: they start once the rest is ready
};

}  // namespace ssdl
