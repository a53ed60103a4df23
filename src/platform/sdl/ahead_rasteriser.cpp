#include "platform/sdl/ahead_rasteriser.hpp"

#include "platform/sdl/svg_raster.hpp"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace ssdl {

AheadRasteriser::AheadRasteriser(unsigned bandThreads)
    : bandThreads_(std::max(1u, bandThreads)), thread_([this] { work(); }) {}

AheadRasteriser::~AheadRasteriser() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  thread_.join();
}

void AheadRasteriser::submit(const Job& job) {
  if (!pending_.insert({job.symbol, job.key, job.angle}).second) return;
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(job);
  }
  wake_.notify_one();
}

bool AheadRasteriser::pending(const rt::Symbol* symbol, int key, int angle) const {
  return pending_.count({symbol, key, angle}) > 0;
}

void AheadRasteriser::dropQueued() {
  std::lock_guard lock(mutex_);
  for (const Job& j : queue_) pending_.erase({j.symbol, j.key, j.angle});
  queue_.clear();
}

void AheadRasteriser::keepOnly(const std::set<std::pair<const rt::Symbol*, int>>& wanted) {
  std::lock_guard lock(mutex_);
  std::erase_if(queue_, [&](const Job& j) {
    if (j.angle == 0 && wanted.count({j.symbol, j.key})) return false;
    pending_.erase({j.symbol, j.key, j.angle});
    return true;
  });
}

std::vector<AheadRasteriser::Done> AheadRasteriser::takeFinished() {
  std::vector<Done> out;
  {
    std::lock_guard lock(mutex_);
    out.swap(done_);
  }
  for (const Done& d : out) pending_.erase({d.job.symbol, d.job.key, d.job.angle});
  return out;
}

void AheadRasteriser::work() {
  for (;;) {
    Job job{};
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
      if (stop_) return;
      job = queue_.front();
      queue_.pop_front();
    }
    std::vector<std::string> errors;
    std::vector<Raster> made = rasteriseShapes({{&job.symbol->shape, job.scale, job.angle / 100.0}},
                                               errors, bandThreads_, RasterNeed::Ahead);
    {
      std::lock_guard lock(mutex_);
      done_.push_back({job, std::move(made[0]), std::move(errors[0])});
    }
#ifdef __GLIBC__
    // Textures, tiles and texts under 256 KB, the SVG parser's nodes and the fonts' glyphs
    // live in glibc's heaps, which give back only their top: what the pictures that come and
    // go leave free below it stays resident, 4 to 6 MB at the busiest times of a play. Handing
    // it back here, after each picture, keeps that off the loop (about 0.1 ms a time).
    malloc_trim(0);
#endif
  }
}

}  // namespace ssdl
