#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/library.hpp"
#include "platform/sdl/raster.hpp"

namespace ssdl {

// Rasterises shapes on a thread of its own, for art made before it is shown: the loop hands
// requests in and takes finished pictures out, and never waits for one. Only the thread that
// made it calls its methods; the shapes must outlive it.
class AheadRasteriser {
 public:
  struct Job {
    const rt::Symbol* symbol;  // a shape
    int key;                   // the texture cache's scale key
    double scale;
    int angle = 0;  // the texture cache's angle key: turned by angle / 100 degrees
  };
  struct Done {
    Job job;
    Raster raster;
    std::string error;
  };

  // `bandThreads`: how many threads a large picture's bands may use, the worker included.
  explicit AheadRasteriser(unsigned bandThreads);
  ~AheadRasteriser();  // waits for the picture under way, drops the rest
  AheadRasteriser(const AheadRasteriser&) = delete;
  AheadRasteriser& operator=(const AheadRasteriser&) = delete;

  void submit(const Job& job);
  // Whether the job was submitted and its picture not taken yet.
  bool pending(const rt::Symbol* symbol, int key, int angle = 0) const;
  // Drops what has not been begun.
  void dropQueued();
  // Drops what has not been begun unless `wanted` holds it (by symbol and key; upright art).
  void keepOnly(const std::set<std::pair<const rt::Symbol*, int>>& wanted);
  // Pictures finished since the last call, in the order they were asked for.
  std::vector<Done> takeFinished();
  // Something submitted has not been taken yet.
  bool busy() const { return !pending_.empty(); }

 private:
  void work();

  unsigned bandThreads_;
  std::set<std::tuple<const rt::Symbol*, int, int>> pending_;  // the loop's own record
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> queue_;
  std::vector<Done> done_;
  bool stop_ = false;
  std::thread thread_;  // last: starts once the rest is ready
};

}  // namespace ssdl
