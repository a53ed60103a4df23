/*
 * Runs closures on a fixed set of threads that share one mutex, one condition variable and a queue
 * per priority. A posted job wakes a sleeping worker, which takes it under the mutex and runs it
 * with the mutex released, so jobs may post more work. forEach is built on the same queues, but
 * its caller works through the pieces too, so it finishes even if no helper gets a turn.
 */
#include "platform/sdl/worker_pool.hpp"

#include <algorithm>
#include <atomic>
#include <memory>

#ifdef __linux__
#include <sched.h>
#endif

namespace ssdl {

unsigned usableCores() {
#ifdef __linux__
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
  // hardware_concurrency may return 0 when the count is unknown; at least 1 is given because
  // workersForThisProcess subtracts one from an unsigned.
  return std::max(1u, std::thread::hardware_concurrency());
}

WorkerPool::WorkerPool(unsigned workers) {
  for (unsigned i = 0; i < workers; ++i) threads_.emplace_back([this] { work(); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    for (auto& q : queues_) q.clear();
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void WorkerPool::post(Priority priority, std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    queues_[static_cast<size_t>(priority)].push_back(std::move(job));
  }
  if (!threads_.empty()) wake_.notify_one();
}

bool WorkerPool::takeNext(std::function<void()>& job) {
  for (auto& q : queues_) {
    if (q.empty()) continue;
    job = std::move(q.front());
    q.pop_front();
    return true;
  }
  return false;
}

void WorkerPool::work() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      // The check also takes the job, so finding work and claiming it are one step under the lock.
      // stop_ is tested first, so a stopping worker claims nothing.
      wake_.wait(lock, [&] { return stop_ || takeNext(job); });
      if (stop_) return;
    }
    job();
  }
}

int WorkerPool::runPosted(const std::function<bool()>& keepGoing) {
  if (!threads_.empty()) return 0;
  int ran = 0;
  while (keepGoing()) {
    std::function<void()> job;
    {
      std::lock_guard lock(mutex_);
      if (!takeNext(job)) break;
    }
    job();
    ++ran;
  }
  return ran;
}

void WorkerPool::forEach(size_t count, Priority priority, unsigned maxThreads,
                         const std::function<void(size_t)>& job) {
  if (count == 0) return;
  // Shared with the helpers, who may be taken from the queue after the call has returned
  // (all the pieces done by then): they find nothing left and never touch `job`.
  struct Run {
    std::atomic<size_t> next{0};
    size_t count = 0;
    const std::function<void(size_t)>* job = nullptr;
    std::mutex mutex;
    std::condition_variable done;
    size_t finished = 0;
    void take() {
      for (size_t i; (i = next++) < count;) {
        (*job)(i);
        std::lock_guard lock(mutex);
        if (++finished == count) done.notify_all();
      }
    }
  };
  auto run = std::make_shared<Run>();
  run->count = count;
  run->job = &job;
  // With count 10, maxThreads 4 and 8 workers this is min(9, 3, 8) = 3 helpers, the caller being
  // the fourth thread.
  size_t helpers =
      std::min({count - 1, static_cast<size_t>(std::max(1u, maxThreads) - 1), threads_.size()});
  for (size_t i = 0; i < helpers; ++i) post(priority, [run] { run->take(); });
  run->take();
  std::unique_lock lock(run->mutex);
  run->done.wait(lock, [&] { return run->finished == run->count; });
}

}  // namespace ssdl
