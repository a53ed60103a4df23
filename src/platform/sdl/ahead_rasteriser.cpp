#include "platform/sdl/ahead_rasteriser.hpp"

#include <algorithm>

#include "platform/sdl/svg_raster.hpp"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace ssdl {

AheadRasteriser::AheadRasteriser(WorkerPool& pool, WorkerPool::Priority priority,
                                 unsigned bandThreads)
    : pool_(pool), priority_(priority), bandThreads_(std::max(1u, bandThreads)) {}

AheadRasteriser::~AheadRasteriser() {
  std::lock_guard lock(shared_->mutex);
  shared_->gone = true;
  shared_->queue.clear();
}

void AheadRasteriser::prepareFor(const PixelFormats& formats) {
  std::lock_guard lock(shared_->mutex);
  shared_->formats = formats;
}

void AheadRasteriser::makeTextsWith(TextMaker make) {
  std::lock_guard lock(shared_->mutex);
  shared_->texts = std::move(make);
}

void AheadRasteriser::submit(const Job& job) {
  if (!pending_.insert({job.symbol, job.key, job.angle}).second) return;
  std::lock_guard lock(shared_->mutex);
  auto& queue = shared_->queue;
  queue.insert(job.soon ? std::find_if(queue.begin(), queue.end(), [](const Job& j) { return !j.soon; })
                        : queue.end(),
               job);
  if (!shared_->scheduled) {
    shared_->scheduled = true;
    schedule(shared_, pool_, priority_, bandThreads_);
  }
}

void AheadRasteriser::schedule(const std::shared_ptr<Shared>& shared, WorkerPool& pool,
                               WorkerPool::Priority priority, unsigned bandThreads) {
  pool.post(priority, [shared, &pool, priority, bandThreads] {
    runOne(shared, pool, priority, bandThreads);
  });
}

bool AheadRasteriser::pending(const rt::Symbol* symbol, int key, int angle) const {
  return pending_.count({symbol, key, angle}) > 0;
}

void AheadRasteriser::dropQueued() {
  std::lock_guard lock(shared_->mutex);
  for (const Job& j : shared_->queue) pending_.erase({j.symbol, j.key, j.angle});
  shared_->queue.clear();
}

void AheadRasteriser::keepOnly(const std::set<std::pair<const rt::Symbol*, int>>& wanted) {
  std::lock_guard lock(shared_->mutex);
  std::erase_if(shared_->queue, [&](const Job& j) {
    if (j.angle == 0 && wanted.count({j.symbol, j.key})) return false;
    pending_.erase({j.symbol, j.key, j.angle});
    return true;
  });
}

std::vector<AheadRasteriser::Done> AheadRasteriser::takeFinished() {
  std::vector<Done> out;
  {
    std::lock_guard lock(shared_->mutex);
    out.swap(shared_->done);
  }
  for (const Done& d : out) pending_.erase({d.job.symbol, d.job.key, d.job.angle});
  return out;
}

void AheadRasteriser::runOne(const std::shared_ptr<Shared>& self, WorkerPool& pool,
                             WorkerPool::Priority priority, unsigned bandThreads) {
  Shared& shared = *self;
  Job job{};
  PixelFormats formats;
  TextMaker texts;
  {
    std::lock_guard lock(shared.mutex);
    if (shared.gone || shared.queue.empty()) {
      shared.scheduled = false;
      return;
    }
    job = shared.queue.front();
    shared.queue.pop_front();
    formats = shared.formats;
    texts = shared.texts;
  }
  Done done{job, {}, {}};
  if (job.symbol->kind == rt::Symbol::Kind::Text) {
    if (texts)
      done.raster = texts(*job.symbol, job.scale, done.error);
    else
      done.error = "no way to make texts here";
    prepareRaster(done.raster, formats);
  } else {
    std::vector<std::string> errors;
    std::vector<Raster> made = rasteriseShapes({{&job.symbol->shape, job.scale, job.angle / 100.0}},
                                               errors, &pool, priority, bandThreads, &formats);
    done.raster = std::move(made[0]);
    done.error = std::move(errors[0]);
  }
  {
    std::lock_guard lock(shared.mutex);
    if (!shared.gone) shared.done.push_back(std::move(done));
    // One picture at a time, as each holds its whole surface: the next is posted anew, so
    // that more urgent work waiting goes first.
    if (!shared.gone && !shared.queue.empty())
      schedule(self, pool, priority, bandThreads);
    else
      shared.scheduled = false;
  }
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
  // Textures, tiles and texts under 256 KB, the SVG parser's nodes and the fonts' glyphs
  // live in glibc's heaps, which give back only their top: what the pictures that come and
  // go leave free below it stays resident, 4 to 6 MB at the busiest times of a play. Handing
  // it back here, after each picture, keeps that off the loop (about 0.1 ms a time). Not
  // under AddressSanitizer: its allocator replaces glibc's, whose heaps a trim from a worker
  // thread then walks unguarded (it crashed there now and then).
  malloc_trim(0);
#endif
}

}  // namespace ssdl
