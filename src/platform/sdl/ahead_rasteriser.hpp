#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/library.hpp"
#include "platform/sdl/raster.hpp"
#include "platform/sdl/worker_pool.hpp"

namespace ssdl {

// Rasterises shapes (and texts, given how) on the worker pool, for art made before it is
// shown or made exact after:
// the loop hands requests in and takes finished pictures out, and never waits for one. Only
// the loop calls its methods; the shapes must outlive the pool.
class AheadRasteriser {
 public:
  struct Job {
    const rt::Symbol* symbol;  // a shape, or a text once makeTextsWith was called
    int key;                   // the texture cache's scale key
    double scale;
    int angle = 0;  // the texture cache's angle key: turned by angle / 100 degrees
    // Made before the jobs without it, in the order given: small pictures that stand in for
    // art (quick stand-ins), each cheap, wanted before the large ones queued ahead of them.
    bool soon = false;
  };
  struct Done {
    Job job;
    Raster raster;
    std::string error;
  };

  // Jobs go to the pool at `priority`, a picture's bands over at most `bandThreads` threads.
  AheadRasteriser(WorkerPool& pool, WorkerPool::Priority priority, unsigned bandThreads);
  ~AheadRasteriser();  // drops what has not been begun; a picture under way is let go
  AheadRasteriser(const AheadRasteriser&) = delete;
  AheadRasteriser& operator=(const AheadRasteriser&) = delete;

  // Pictures are prepared for a texture cache that takes `formats` (prepareRaster) where
  // they are made; before this is called, for one that converts nothing.
  void prepareFor(const PixelFormats& formats);
  // How texts are made (on the pool, one picture at a time as shapes are); the error says
  // why one could not be. What it uses must outlive the pool's jobs.
  using TextMaker = std::function<Raster(const rt::Symbol&, double scale, std::string& error)>;
  void makeTextsWith(TextMaker make);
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
  // What the jobs on the pool share with the loop; a job under way keeps it alive.
  struct Shared {
    std::mutex mutex;
    std::deque<Job> queue;
    std::vector<Done> done;
    bool gone = false;       // the rasteriser is destroyed: nothing more is begun or kept
    bool scheduled = false;  // a job of its own is on the pool: one picture at a time
    PixelFormats formats;
    TextMaker texts;
  };
  static void schedule(const std::shared_ptr<Shared>& shared, WorkerPool& pool,
                       WorkerPool::Priority priority, unsigned bandThreads);
  static void runOne(const std::shared_ptr<Shared>& self, WorkerPool& pool,
                     WorkerPool::Priority priority, unsigned bandThreads);

  WorkerPool& pool_;
  WorkerPool::Priority priority_;
  unsigned bandThreads_;
  std::set<std::tuple<const rt::Symbol*, int, int>> pending_;  // the loop's own record
  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};

}  // namespace ssdl
