#include "platform/sdl/draw_list_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/sdl/pixel_range.hpp"
#include "platform/sdl/quad_plan.hpp"
#include "platform/sdl/svg_raster.hpp"

namespace ssdl {

namespace {

// Art whose scale changes from frame to frame is drawn from textures at these steps
// (powers of 1.25, rounded up so it is never magnified by more than a step).
double quantisedScale(double scale) {
  constexpr double kStep = 1.25;
  return std::pow(kStep, std::ceil(std::log(scale) / std::log(kStep) - 1e-9));
}

// How many threads each kind of work may spread over, from the cores this process may use
// (the pool's workers and the loop). A frame's new pictures take them all; art made ahead a
// few, beside the loop and the frames; compositing half, as memory bandwidth runs out first.
unsigned aheadBandThreads() {
  return std::clamp(usableCores() / 4, 1u, 4u);
}
// A frame's bands go before the pool's other work (art made ahead, stand-ins made exact), so
// they take every core: with half of them a full frame at 2560 x 1440 on four cores took
// 35-45 ms, with all of them under 33.
unsigned compositorThreads() {
  return std::clamp(usableCores(), 1u, 8u);
}
unsigned frameRasterThreads() {
  return std::min(usableCores(), kMaxRasterThreads);
}

void tally(const QuadPlan& plan, DrawListRenderer::Stats& stats) {
  switch (plan.method) {
    case QuadPlan::Method::Skip:
      return;
    case QuadPlan::Method::Copy:
      ++(plan.scaled ? stats.scaled : stats.copies);
      return;
    case QuadPlan::Method::CopyEx:
      ++stats.rotated;
      if (plan.scaled) ++stats.scaled;
      return;
    case QuadPlan::Method::Geometry:
      ++stats.geometry;
      return;
  }
}

}  // namespace

DrawListRenderer::DrawListRenderer(SDL_Renderer* renderer, const rt::Library& library, rt::Log& log,
                                   SoftwareTarget softwareTarget, TextureBudget budget)
    : softwareTarget_(std::move(softwareTarget)),
      budget_(budget),
      renderer_(renderer),
      library_(library),
      log_(log),
      text_(std::make_shared<TextRasteriser>(log)),
      cache_(renderer),
      worker_(pool_, WorkerPool::Priority::Ahead, aheadBandThreads()),
      exact_(pool_, WorkerPool::Priority::Refine, aheadBandThreads()) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) == 0 && info.max_texture_width > 0 &&
      info.max_texture_height > 0)
    maxTexture_ = std::min(info.max_texture_width, info.max_texture_height);
  else
    maxTexture_ = 8192;  // the software renderer has no limit of its own
  SDL_Surface* target = softwareTarget_ ? softwareTarget_() : nullptr;
  if (target && suitsCompositing(*target) && cache_.setForCompositing())
    compositor_ = std::make_unique<Compositor>(&pool_, compositorThreads());
  // New pictures are made ready for the cache on the pool, with their rasterising.
  cache_.freeOn(&pool_);
  worker_.prepareFor(cache_.pixelFormats());
  // Texts made ahead or made exact are made there too (the rasteriser lives as long as a
  // job that uses it).
  auto texts = [text = text_, &library = library_](const rt::Symbol& s, double scale,
                                                   std::string& error) {
    return textOf(library, *text, s, scale, &error);
  };
  worker_.makeTextsWith(texts);
  exact_.prepareFor(cache_.pixelFormats());
  exact_.makeTextsWith(texts);
}

void DrawListRenderer::reportFrame(const std::string& why) {
  if (!frameReported_) log_.line("draw: " + why);
  frameReported_ = true;
}

bool DrawListRenderer::suitsCompositing(const SDL_Surface& target) const {
  // Red, green and blue in the same bytes of the target's pixels as of the textures'.
  auto sameColours = [&](Uint32 format) {
    int bpp = 0;
    Uint32 r = 0, g = 0, b = 0, a = 0;
    return SDL_PixelFormatEnumToMasks(format, &bpp, &r, &g, &b, &a) && bpp == 32 &&
           r == target.format->Rmask && g == target.format->Gmask && b == target.format->Bmask;
  };
  return target.format->BytesPerPixel == 4 && target.pitch % 4 == 0 &&
         (target.format->Amask == 0 || target.format->Amask == 0xFF000000u) &&
         sameColours(cache_.alphaFormat()) && sameColours(cache_.opaqueFormat());
}

void DrawListRenderer::reportOnce(const rt::Symbol& symbol, const std::string& why) {
  if (reported_.insert(symbol.className).second)
    log_.line("draw: " + symbol.className + ": " + why);
}

Raster DrawListRenderer::textOf(const rt::Library& library, TextRasteriser& text,
                                const rt::Symbol& symbol, double scale, std::string* error) {
  auto font = library.fonts().find(symbol.text.font);
  if (font == library.fonts().end()) {
    if (error) *error = "unknown font " + symbol.text.font;
    return {};
  }
  return text.render(symbol.text, font->second, scale, error);
}

Raster DrawListRenderer::rasteriseText(const rt::Symbol& symbol, double scale) {
  if (library_.fonts().count(symbol.text.font) == 0) {
    reportOnce(symbol, "unknown font " + symbol.text.font);
    return {};
  }
  return textOf(library_, *text_, symbol, scale, nullptr);
}

bool DrawListRenderer::scaleKeepsChanging(const rt::Symbol& symbol, int key) {
  ScaleHistory& hist = history_[&symbol];
  if (hist.frame != frame_) {
    // A scale other than the last frame's counts; the same one still missing (its exact
    // picture under way) neither counts nor breaks the streak.
    bool next = hist.frame + 1 == frame_;
    hist.streak = !next ? 1 : hist.streak + (hist.key != key ? 1 : 0);
    hist.frame = frame_;
    hist.key = key;
  }
  return hist.streak >= 2;
}

SharedTexture DrawListRenderer::artTexture(const rt::DrawItem& item, const rt::Affine& m,
                                           bool exact, Stats& stats) {
  const rt::Symbol& symbol = *item.symbol;
  bool shape = symbol.kind == rt::Symbol::Kind::Shape;
  double w = shape ? symbol.shape.width : symbol.text.width;
  double h = shape ? symbol.shape.height : symbol.text.height;
  // A shape that keeps its turn from one frame to the next is rasterised turned: a rotated
  // copy in software rendering costs as much as several plain ones, on every frame. A turn in
  // motion rotates the upright picture, as rasterising every angle it passes would cost more.
  double degrees = shape ? turnOf(m) : 0;
  int angle = degrees != 0 ? TextureCache::angleKey(degrees) : 0;
  if (angle != 0) {
    turnsNow_.insert({&symbol, angle});
    if (!exact && !turnsBefore_.count({&symbol, angle})) angle = 0;
  }
  double shown = rasterScaleOf(m);
  if (!(shown > 1e-4)) return nullptr;  // too small to see
  // The picture of the art at a scale and turn; past the largest texture the renderer takes,
  // the art is drawn magnified.
  auto at = [&](double scale, int turn) {
    double limit = maxTexture_ / std::max({w, h, 1.0}) * (turn != 0 ? 0.65 : 0.95);
    Wanted p{&symbol, 0, std::min(scale, limit), turn};
    p.key = TextureCache::scaleKey(p.scale);
    return p;
  };
  auto find = [&](const Wanted& p) { return cache_.findArt(&symbol, p.key, frame_, p.angle); };
  auto nearest = [&](const Wanted& p) {
    return cache_.nearestArt(&symbol, p.key, frame_, p.angle);
  };

  Wanted asked = at(shown, angle);
  // Counted on every frame that draws the art, also when its picture is found: a zoom that
  // passes a scale made before would otherwise seem to start anew there, and have the next
  // scales it passes made exact, each for one frame.
  bool changing = scaleKeepsChanging(symbol, asked.key);
  if (SharedTexture hit = find(asked)) {
    if (hit->reduced && deferred_) want(asked);  // made smaller for the budget
    return hit;
  }
  // The stand-ins of a window's frames (the pool makes the exact picture meanwhile). At rest
  // at a turn: the upright picture, turned as it is drawn.
  bool standIns = deferred_ && !exact;
  if (standIns && asked.angle != 0) {
    want(asked);
    asked = at(shown, 0);
    if (SharedTexture hit = find(asked)) return hit;
  }
  // While the window is resized: what was made for the old size, until the size settles
  // (made anew in the frame on every step, the resizing would stall). With deferral the
  // pool makes the new size meanwhile, so that the frame once the size settles has it.
  if (resizing_ && !exact) {
    if (SharedTexture near = nearest(asked)) {
      if (deferred_) want(asked);
      stats.approximate = true;
      return near;
    }
  }
  double newPixels = picturePixels(w, h, asked.scale);
  // Texts are not stood in for past what the frame makes: a small one costs as much as the
  // exact one, two fonts opened at a new size.
  bool large =
      newPixels > kQuickMinPixels || (shape && madeInFrame_ + newPixels > kFrameMakesPixels);
  // Being made ahead on the pool, not finished: stood in for as a large picture is, and not
  // made a second time to be exact (prepare).
  bool underWay = worker_.pending(&symbol, asked.key, asked.angle);
  // First asked for at this scale: a picture within twice it (made ahead at the scale a
  // screen's art comes to rest at), any for a large picture, so that a screen opening with
  // its art in motion costs its first frame no rasterising.
  if (standIns && !changing) {
    if (SharedTexture near = nearest(asked);
        near && (large || underWay || near->scale >= quickScale(symbol, asked.scale) * 0.9) &&
        near->scale <= asked.scale * 2) {
      want(asked);
      stats.approximate = true;
      return near;
    }
  }
  // A scale that changes from frame to frame is drawn from pictures at steps (in a window,
  // the nearest step made stands in for one not made yet).
  if (!exact && changing) {
    asked = at(quantisedScale(asked.scale), asked.angle);
    stats.approximate = true;
    if (SharedTexture hit = find(asked)) return hit;
    if (deferred_) {
      if (SharedTexture near = nearest(asked)) {
        want(asked);
        return near;
      }
    }
  }
  // A large picture with nothing to stand in for it (a screen the look-ahead could not make
  // in time), one under way ahead, or a shape past what a frame makes exact itself
  // (kFrameMakesPixels), is first made at a sixteenth of its pixels or less, drawn scaled
  // up: the frame that first shows it does not wait for it.
  if (standIns && (large || underWay) && !changing) {
    want(asked);
    stats.approximate = true;
    asked.scale = quickScale(symbol, asked.scale);
    asked.key = TextureCache::scaleKey(asked.scale);
  }
  ++stats.rasterised;
  madeInFrame_ += picturePixels(w, h, asked.scale);
  if (double pixels = w * h * asked.scale * asked.scale; pixels > stats.largestPixels) {
    stats.largest = &symbol;
    stats.largestPixels = pixels;
  }
  // Made once every item of the frame is looked up (shapes side by side), so that making
  // room for it never pushes out art this frame has yet to draw; the entry waits empty, and
  // is filled in place.
  batch_.push_back(asked);
  return cache_.addArt(&symbol, asked.key, Raster{}, frame_, asked.angle);
}

namespace {

// At most the bytes of the picture of `w`.
double pictureBytes(const rt::Symbol& symbol, double scale, int angle) {
  if (symbol.kind != rt::Symbol::Kind::Shape) return picturePixels(symbol, scale) * 4;
  const rt::ShapeArt& s = symbol.shape;
  // Turned, the picture spans at most the box's diagonal on each side.
  double across = std::hypot(s.width, s.height);
  return (angle != 0 ? picturePixels(across, across, scale)
                     : picturePixels(s.width, s.height, scale)) *
         4;
}

// The factor, at most 1, by which pictures of `bytes` must shrink (each side) to take no
// more than `room`; never so small that nothing is left to see.
double shrinkToFit(double bytes, double room) {
  constexpr double kLeast = 1.0 / 64;
  if (bytes <= room) return 1;
  return std::max(kLeast, std::sqrt(std::max(room, 0.0) / bytes));
}

}  // namespace

double DrawListRenderer::quickScale(const rt::Symbol& symbol, double scale) {
  return scale * std::min(0.25, std::sqrt(kQuickMinPixels / 16 / picturePixels(symbol, scale)));
}

size_t DrawListRenderer::refineBytes(const AheadRasteriser::Job& job) {
  return static_cast<size_t>(pictureBytes(*job.symbol, job.scale, job.angle));
}

size_t DrawListRenderer::heldByFrame() const {
  std::set<const CachedTexture*> seen;
  size_t held = 0;
  for (const Prepared& p : prepared_)
    if (p.tex && seen.insert(p.tex.get()).second) held += p.tex->bytes;
  return held;
}

void DrawListRenderer::rasteriseBatch() {
  double wanted = 0;
  for (const Wanted& w : batch_) wanted += pictureBytes(*w.symbol, w.scale, w.angle);
  // The frame keeps to the texture budget: new pictures that would pass it beside what the
  // frame draws already are all made smaller by one factor, and drawn scaled up.
  size_t held = heldByFrame();
  double shrink = shrinkToFit(wanted, static_cast<double>(cache_.budget()) - held);
  std::vector<ShapeRequest> requests;
  size_t bytes = 0;
  for (Wanted& w : batch_) {
    w.scale *= shrink;
    bytes += static_cast<size_t>(pictureBytes(*w.symbol, w.scale, w.angle));
    if (w.symbol->kind == rt::Symbol::Kind::Shape)
      requests.push_back({&w.symbol->shape, w.scale, w.angle / 100.0});
  }
  // What the last screen showed goes before the new pictures are made, not after.
  cache_.reserve(bytes, frame_);
  std::vector<std::string> shapeErrors;
  PixelFormats formats = cache_.pixelFormats();
  std::vector<Raster> shapes =
      rasteriseShapes(requests, shapeErrors, &pool_, WorkerPool::Priority::FrameRaster,
                      frameRasterThreads(), &formats);
  size_t nextShape = 0;
  for (const Wanted& w : batch_) {
    Raster raster;
    if (w.symbol->kind == rt::Symbol::Kind::Shape) {
      if (!shapes[nextShape].made()) reportOnce(*w.symbol, shapeErrors[nextShape]);
      raster = std::move(shapes[nextShape++]);
    } else {
      raster = rasteriseText(*w.symbol, w.scale);  // on the loop: its fonts belong to it
    }
    raster.reduced = shrink < 1;
    // Fills the entry in place: the frame holds on to it.
    cache_.addArt(w.symbol, w.key, std::move(raster), frame_, w.angle);
  }
  batch_.clear();
}

void DrawListRenderer::want(const Wanted& picture) {
  for (const Wanted& w : wanted_)
    if (w.symbol == picture.symbol && w.key == picture.key && w.angle == picture.angle) return;
  wanted_.push_back(picture);
}

int DrawListRenderer::prepare(uint64_t untilTicks) {
  // Without workers, the pictures are made here, in the loop's idle time.
  pool_.runPosted([&] { return SDL_GetTicks64() < untilTicks; });
  int made = 0;
  for (AheadRasteriser::Done& d : exact_.takeFinished()) {
    cache_.releaseUnderWay(refineBytes(d.job));
    if (!d.raster.made()) reportOnce(*d.job.symbol, d.error);
    SharedTexture there = cache_.findArt(d.job.symbol, d.job.key, frame_, d.job.angle);
    if (!there || there->reduced) {
      d.raster.reduced = TextureCache::scaleKey(d.job.scale) < d.job.key;
      cache_.addArt(d.job.symbol, d.job.key, std::move(d.raster), frame_, d.job.angle);
    } else {
      cache_.letGo(std::move(d.raster));
    }
    ++made;
  }
  // While the window is resized, one size at a time: the steps of a drag that pass while
  // the pool makes one are skipped, not made one after the other.
  if (resizing_ && exact_.busy()) return made;
  // Being made ahead: taken in from there (makeAhead), waited for, not made a second time.
  std::vector<Wanted> waiting;
  for (const Wanted& w : wanted_) {
    SharedTexture there = cache_.findArt(w.symbol, w.key, frame_, w.angle);
    if ((there && !there->reduced) || exact_.pending(w.symbol, w.key, w.angle)) continue;
    if (worker_.pending(w.symbol, w.key, w.angle)) {
      waiting.push_back(w);
      continue;
    }
    // Within what the budget leaves beside the rest of the frame that asked for it, where
    // the picture it replaces leaves room too: made past it, it would push out the picture
    // standing in for it (art between two steps of its scale, a zoom's), which would then
    // be made again in its turn. One made smaller for the budget is made again only at full
    // size.
    double room = static_cast<double>(cache_.budget()) - static_cast<double>(frameBytes_) +
                  static_cast<double>(there ? there->bytes : 0);
    double shrink = shrinkToFit(pictureBytes(*w.symbol, w.scale, w.angle), room);
    if (there && shrink < 1) continue;
    // Texts too are made on the pool: a large one took the loop 20 ms and more.
    AheadRasteriser::Job job{w.symbol, w.key, w.scale * shrink, w.angle};
    // Its room is made now and held until it arrives: a picture under way is memory too.
    cache_.reserve(refineBytes(job), frame_);
    cache_.holdUnderWay(refineBytes(job));
    exact_.submit(job);
  }
  wanted_ = std::move(waiting);
  return made;
}

std::optional<DrawListRenderer::Ahead> DrawListRenderer::aheadOf(const rt::DrawItem& item,
                                                                 const rt::Affine& toOutput) {
  // A fill is never a picture.
  if (!item.symbol || asFill(item, toOutput * item.transform)) return std::nullopt;
  const rt::Symbol& symbol = *item.symbol;
  bool shape = symbol.kind == rt::Symbol::Kind::Shape;
  double w = shape ? symbol.shape.width : symbol.text.width;
  double h = shape ? symbol.shape.height : symbol.text.height;
  // As its first frame on screen will ask for it: upright, at the scale it is shown at.
  double shown = rasterScaleOf(toOutput * item.transform);
  if (!(shown > 1e-4)) return std::nullopt;
  double wanted = std::min(shown, maxTexture_ / std::max({w, h, 1.0}) * 0.95);
  return Ahead{wanted, TextureCache::scaleKey(wanted), picturePixels(w, h, wanted)};
}

void DrawListRenderer::aheadArrived(const rt::Symbol* symbol, int key) {
  auto it = aheadUnderWay_.find({symbol, key});
  if (it == aheadUnderWay_.end()) return;
  cache_.releaseUnderWay(it->second, true);
  aheadUnderWay_.erase(it);
}

void DrawListRenderer::forgetAheadNotPending() {
  for (auto it = aheadUnderWay_.begin(); it != aheadUnderWay_.end();) {
    auto next = std::next(it);
    if (!worker_.pending(it->first.first, it->first.second))
      aheadArrived(it->first.first, it->first.second);
    it = next;
  }
}

size_t DrawListRenderer::recentPeak(uint64_t naming, size_t kept) {
  if (naming != recentNaming_) recentKept_.clear();
  recentNaming_ = naming;
  if (recentKept_.empty() || recentKept_.back().first != frame_)
    recentKept_.push_back({frame_, kept});
  while (recentKept_.front().first + kRecentFrames <= frame_) recentKept_.pop_front();
  size_t peak = kept;
  for (const auto& [frame, bytes] : recentKept_) peak = std::max(peak, bytes);
  return peak;
}

int DrawListRenderer::makeAhead(const std::vector<Coming>& coming, const Letterbox& box,
                                uint64_t naming) {
  // Before the first frame the output's size is the one it starts at: its art is begun
  // while the first frames are drawn. After a resize, not until a frame is drawn at the new
  // size (a window dragged bigger would begin every screen's art at every step).
  if (box.scale != stageScale_ && stageScale_ == 0) useScale(box);
  if (box.scale != stageScale_) {
    worker_.dropQueued();
    forgetAheadNotPending();
    return -1;  // not drawn at this size yet: later
  }
  // Without workers, one picture a call is made here, in the loop's idle time.
  int ran = 0;
  pool_.runPosted([&] { return ran++ == 0; });
  // What the worker made is taken in at its place in the pass below; what is no longer
  // wanted is let go.
  std::map<std::pair<const rt::Symbol*, int>, Raster> finished;
  for (AheadRasteriser::Done& d : worker_.takeFinished()) {
    if (!d.raster.made()) reportOnce(*d.job.symbol, d.error);
    aheadArrived(d.job.symbol, d.job.key);
    aheadBytes_[{d.job.symbol, d.job.key}] = d.raster.bytes();
    finished[{d.job.symbol, d.job.key}] = std::move(d.raster);
  }
  rt::Affine toOutput = box.stageToOutput();
  cache_.beginAheadPass();
  aheadWanted_.clear();
  // Down the list, each picture takes its room beside what the last frame drew and what is
  // under way, within the cache's claim limit (the budget and the headroom past it: the next
  // screen made while a full screen is on), the one count by which the cache keeps claimed
  // art too: made, it is kept (claimed); missing, it is made. Art made already that no
  // longer fits gives its room to art wanted more: the next stage before the exit dialog,
  // which is named for the whole run. What does not fit waits, and smaller art less wanted
  // may still fit. The same list gives the same choice on the next pass, so nothing is made
  // only to be pushed out. (Made-ahead art under way is counted below, at its place in the
  // list.)
  const size_t kept = cache_.keptFor(frame_);
  size_t used = kept + cache_.underWayExact();
  const size_t roomEnd = cache_.claimLimit(frame_);
  // Art made ahead before and gone since is begun again only where it fits beside the most
  // that the recent frames held: begun beside a frame that held less, it was pushed out by
  // the next that held more and begun again when that one had passed, at every rise and
  // fall (the art at the end of the list, hundreds of times a round). Art never made is
  // begun at once, and what the game names anew starts the count again, so that the next
  // screen's art is not held back by the screen before.
  const size_t beginSlack = recentPeak(naming, kept) - kept;
  // What the cache keeps for the last frame is counted already; art made ahead since is not
  // drawn yet, and is counted at its place in the list.
  auto drawn = [&](const CachedTexture* t) { return t && TextureCache::drawnIn(*t, frame_); };
  // Large pictures that would pass the budget, looked at after the rest of the list.
  std::vector<const Coming*> later;
  // What the pass takes in and begins, once it has claimed all it keeps.
  struct Arrived {
    std::pair<const rt::Symbol*, int> art;
    size_t rank;
  };
  std::vector<Arrived> arrived;
  struct Missing {
    const rt::Symbol* symbol;
    int key;
    double scale;
    size_t bytes;
    bool standIn;
  };
  std::vector<Missing> missing;
  // What the pass claims or begins: the picture `a` of the item, if it fits beside `reserve`
  // bytes kept for what comes after it. `made` is the picture there (on screen, it is counted
  // already), `again` whether it was made before and is gone since. A quick stand-in
  // (`standIn`) is pushed out last: the least wanted art's are what a frame's new pictures
  // would otherwise push out first, and they cost little room.
  auto place = [&](const rt::Symbol* symbol, const Ahead& a, const CachedTexture* made,
                   int madeKey, size_t bytes, bool again, size_t reserve, bool standIn) {
    bool onScreen = drawn(made);
    // Made ahead before and gone: begun again only beside the recent frames' most (but for
    // what playing timelines surely show next).
    if (again && used + bytes + beginSlack + reserve > roomEnd) return false;
    if (!onScreen) {
      if (used + bytes + reserve > roomEnd) return false;
      used += bytes;
    }
    aheadWanted_.insert({symbol, a.key});
    // Its place among what the pass keeps.
    size_t rank = standIn ? 0 : aheadWanted_.size();
    if (made) {
      cache_.claimAhead(symbol, madeKey, rank);
      return true;
    }
    if (finished.count({symbol, a.key})) {
      arrived.push_back({{symbol, a.key}, rank});
      return true;
    }
    if (!worker_.pending(symbol, a.key))
      missing.push_back({symbol, a.key, a.scale, bytes, standIn});
    return true;
  };
  // Missing, a picture counts what it came to when it was made before (cropped, in tiles),
  // else its whole box: counted larger while missing than once made, art low in the list
  // fitted and did not by turns, and was let go and made again.
  auto bytesOf = [&](const rt::Symbol* symbol, const Ahead& a, const CachedTexture* made) {
    auto size = aheadBytes_.find({symbol, a.key});
    return made                        ? made->bytes
           : size != aheadBytes_.end() ? size->second
                                       : static_cast<size_t>(a.pixels * 4);
  };
  auto madeBefore = [&](const rt::Symbol* symbol, const Ahead& a, const CachedTexture* made) {
    return !made && aheadBytes_.count({symbol, a.key}) && !finished.count({symbol, a.key}) &&
           !worker_.pending(symbol, a.key);
  };
  // In a window, art that finds no room at its scale is made as the quick stand-in its first
  // frame would make at once (quickScale), and the frame draws from it: that room is kept,
  // down the list, for all that has not had its turn (`tinyLeft`, each entry's share in
  // `tinyShare`), so that what is wanted least (the exit dialog, named at every screen)
  // costs the frame that opens it no picture either.
  std::map<std::pair<const rt::Symbol*, int>, size_t> tinyShare;
  size_t tinyLeft = 0;
  auto tinyOf = [&](const rt::Symbol& symbol, const Ahead& a) {
    double scale = quickScale(symbol, a.scale);
    return Ahead{scale, TextureCache::scaleKey(scale), picturePixels(symbol, scale)};
  };
  // What the timelines show next comes first and is made whole; the rest each keep room for
  // a stand-in, on screen or not (counted so, the room changes only with the list: counted
  // only for what was not on screen, it rose and fell from frame to frame, and art at the
  // end of the list was made, let go and made again).
  if (deferred_) {
    for (const Coming& c : coming) {
      auto ahead = aheadOf(c.item, toOutput);
      if (!ahead || c.source == Coming::Source::Timeline ||
          tinyShare.count({c.item.symbol, ahead->key}))
        continue;
      Ahead tiny = tinyOf(*c.item.symbol, *ahead);
      size_t share = tiny.key == ahead->key
                         ? 0
                         : bytesOf(c.item.symbol, tiny, cache_.peekArt(c.item.symbol, tiny.key));
      tinyShare[{c.item.symbol, ahead->key}] = share;
      tinyLeft += share;
    }
  }
  auto consider = [&](const Coming& c, bool last) {
    const rt::DrawItem& item = c.item;
    auto ahead = aheadOf(item, toOutput);
    if (!ahead || aheadWanted_.count({item.symbol, ahead->key})) return;  // named twice
    int key = ahead->key;
    const CachedTexture* made = cache_.peekArt(item.symbol, key);
    // Where it does not fit, art on screen at a scale within twice its own stands in for it in
    // the frame that shows it (artTexture), which has it made exact after: that picture is
    // kept for it instead.
    if (auto nearKey = cache_.nearestArtKey(item.symbol, key);
        !made && deferred_ && nearKey && used + static_cast<size_t>(ahead->pixels * 4) > roomEnd) {
      const CachedTexture* near = cache_.peekArt(item.symbol, *nearKey);
      if (drawn(near) && near->scale >= ahead->scale / 2 && near->scale <= ahead->scale * 2) {
        made = near;
        key = *nearKey;
      }
    }
    bool onScreen = drawn(made);
    size_t bytes = bytesOf(item.symbol, *ahead, made);
    // Where room is short, what the frame showing it would make whole comes first: a large
    // picture is drawn there from a small stand-in made at once, and made exact after.
    if (!onScreen && !last && ahead->pixels > kQuickMinPixels && used + bytes > cache_.budget()) {
      later.push_back(&c);
      return;
    }
    // Its turn: its share of the stand-ins' room is its own now.
    if (auto it = tinyShare.find({item.symbol, ahead->key}); it != tinyShare.end()) {
      tinyLeft -= std::min(it->second, tinyLeft);
      tinyShare.erase(it);
    }
    // A stand-in made before is kept beside the exact picture, which must leave it its room:
    // the exact one goes once the screen showing it is gone (a dialog closed), and the
    // stand-in is there when it comes again.
    Ahead tiny = tinyOf(*item.symbol, *ahead);
    bool standIn = deferred_ && c.source != Coming::Source::Timeline && tiny.key != ahead->key &&
                   !aheadWanted_.count({item.symbol, tiny.key});
    const CachedTexture* tinyMade = standIn ? cache_.peekArt(item.symbol, tiny.key) : nullptr;
    size_t tinyBytes = standIn ? bytesOf(item.symbol, tiny, tinyMade) : 0;
    bool again = c.source != Coming::Source::Timeline && madeBefore(item.symbol, *ahead, made);
    bool whole = place(item.symbol, *ahead, made, key, bytes, again,
                       tinyLeft + (tinyMade ? tinyBytes : 0), false);
    if (!standIn || (whole && !tinyMade)) return;
    again = madeBefore(item.symbol, tiny, tinyMade);
    place(item.symbol, tiny, tinyMade, tiny.key, tinyBytes, again, tinyLeft, true);
  };
  // The large pictures put off come after the rest of what is surely wanted, before what may
  // show (small pictures, hidden elements): after those, the title's backdrop found no room
  // and the title's first frame made it.
  size_t laterDone = 0;
  auto considerLater = [&] {
    for (; laterDone < later.size(); ++laterDone) consider(*later[laterDone], true);
  };
  for (const Coming& c : coming) {
    if (c.source == Coming::Source::Small || c.source == Coming::Source::Hidden) considerLater();
    consider(c, false);
  }
  considerLater();
  // Only once every picture kept has been claimed is room made for the new ones: made
  // earlier, room made down the list pushed out art further down that this pass keeps, which
  // was then made again without end.
  for (const Arrived& a : arrived) {
    auto done = finished.find(a.art);
    if (cache_.addAhead(a.art.first, a.art.second, std::move(done->second), frame_, a.rank))
      ++aheadCounts_.takenIn;
    finished.erase(done);
  }
  for (const Missing& m : missing) {
    // The picture the worker makes is memory too: it counts from now until it arrives, and
    // its room is made now.
    aheadUnderWay_[{m.symbol, m.key}] = m.bytes;
    cache_.holdUnderWay(m.bytes, true);
    cache_.reserveAhead(frame_);
    // Quick stand-ins first: a dialog opened a few seconds after the screen before it
    // found its own still queued behind that screen's large art on a busy machine.
    worker_.submit({m.symbol, m.key, m.scale, 0, m.standIn});
    ++aheadCounts_.begun;
  }
  for (auto& [art, raster] : finished) cache_.letGo(std::move(raster));  // no longer wanted
  // What the worker has queued and is no longer wanted is not begun.
  worker_.keepOnly(aheadWanted_);
  forgetAheadNotPending();
  return worker_.busy() ? 1 : 0;
}

namespace {
int alphaByte(float alpha) {
  return static_cast<int>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255));
}
}  // namespace

rt::Affine DrawListRenderer::texelsToOutput(const CachedTexture& tex,
                                            const rt::Affine& artToOutput) {
  if (tex.angle != 0) {
    // The turn is in the pixels: place them so the art's centre lands where it belongs.
    rt::Point c = artToOutput.apply({tex.artCentreX, tex.artCentreY});
    return {1, 0, 0, 1, c.x - tex.centreX, c.y - tex.centreY};
  }
  return artToOutput * rt::Affine{1 / tex.scale, 0, 0, 1 / tex.scale, tex.originX, tex.originY};
}

bool DrawListRenderer::covers(const CachedTexture& tex, const rt::Affine& m, float alpha,
                              const SDL_Rect& area) {
  if (!tex.image || !tex.opaque || alphaByte(alpha) != 255) return false;  // tiles never cover
  QuadPlan plan = planQuad(texelsToOutput(tex, m), tex.w, tex.h);
  if (plan.method != QuadPlan::Method::Copy || plan.scaled) return false;
  const SDL_Rect& r = plan.rect;
  return r.x <= area.x && r.y <= area.y && r.x + r.w >= area.x + area.w &&
         r.y + r.h >= area.y + area.h;
}

template <typename Part>
bool DrawListRenderer::forEachPart(const CachedTexture& tex, const rt::Affine& artToOutput,
                                   Stats& stats, Part part) {
  rt::Affine texels = texelsToOutput(tex, artToOutput);
  if (tex.angle != 0) ++stats.turned;
  if (tex.image) return part(tex.image, tex.w, tex.h, tex.opaque, texels);
  for (const auto& tile : tex.tiles) {
    rt::Affine at{1, 0, 0, 1, static_cast<double>(tile.x), static_cast<double>(tile.y)};
    if (!part(tile.image, tile.w, tile.h, tile.opaque, texels * at)) return false;
  }
  return true;
}

void DrawListRenderer::draw(const CachedTexture& tex, const rt::Affine& artToOutput, float alpha,
                            bool rough, Stats& stats) {
  int a = alphaByte(alpha);
  if (a == 0 || !tex.drawable()) return;
  forEachPart(tex, artToOutput, stats,
              [&](const CachedPixels& image, int w, int h, bool opaque, const rt::Affine& texels) {
                if (image.texture)
                  drawPart(image.texture.get(), w, h, opaque, texels, a, rough, stats);
                return true;
              });
}

void DrawListRenderer::drawPart(SDL_Texture* t, int w, int h, bool opaque, const rt::Affine& texels,
                                int a, bool rough, Stats& stats) {
  QuadPlan plan = planQuad(texels, w, h);
  // A turn in motion is sampled nearest: software rendering rotates the whole texture on
  // every frame, and bilinear sampling costs it a third more for edges that are only seen
  // moving. At rest the art is rasterised turned and copied, crisp.
  SDL_SetTextureScaleMode(t, rough ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  // Modulation is a slow path in software rendering: only for what is partly transparent.
  SDL_SetTextureAlphaMod(t, static_cast<Uint8>(a));
  // Opaque pixels copied straight need no blending, which software rendering does per pixel.
  // Rotated and resampled draws blend their edges, so they always blend.
  bool straight = opaque && a == 255 && plan.method == QuadPlan::Method::Copy && !plan.scaled;
  SDL_SetTextureBlendMode(t, straight ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  tally(plan, stats);
  switch (plan.method) {
    case QuadPlan::Method::Skip:
      return;
    case QuadPlan::Method::Copy:
      if (plan.scaled)
        SDL_RenderCopyF(renderer_, t, nullptr, &plan.frect);
      else
        SDL_RenderCopy(renderer_, t, nullptr, &plan.rect);
      return;
    case QuadPlan::Method::CopyEx:
      SDL_RenderCopyExF(renderer_, t, nullptr, &plan.frect, plan.angle, nullptr, plan.flip);
      return;
    case QuadPlan::Method::Geometry: {
      SDL_Color c{255, 255, 255, static_cast<Uint8>(a)};
      SDL_Vertex v[4] = {{plan.corners[0], c, {0, 0}},
                         {plan.corners[1], c, {1, 0}},
                         {plan.corners[2], c, {1, 1}},
                         {plan.corners[3], c, {0, 1}}};
      static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
      SDL_RenderGeometry(renderer_, t, v, 4, kIndices, 6);
      return;
    }
  }
}

std::optional<DrawListRenderer::Prepared> DrawListRenderer::asFill(const rt::DrawItem& item,
                                                                   const rt::Affine& m) {
  if (item.kind != rt::DrawItem::Kind::Shape || !item.symbol || m.b != 0 || m.c != 0 ||
      !(m.a > 0) || !(m.d > 0))
    return std::nullopt;
  auto found = fills_.find(item.symbol);
  if (found == fills_.end())
    found = fills_.emplace(item.symbol, solidFillOf(item.symbol->shape)).first;
  if (!found->second) return std::nullopt;
  const rt::ShapeArt& shape = item.symbol->shape;
  // Held within the far bounds, so that what lies past them cannot wrap onto the output.
  auto held = [](double v) { return static_cast<float>(std::clamp(v, -kFarPixels, kFarPixels)); };
  float x0 = held(m.tx), y0 = held(m.ty);
  float x1 = held(m.tx + m.a * shape.width), y1 = held(m.ty + m.d * shape.height);
  if (!(x1 > x0 && y1 > y0)) return std::nullopt;
  SDL_FRect rect{x0, y0, x1 - x0, y1 - y0};
  return Prepared{nullptr, m, item.alpha, true, *found->second, rect};
}

bool DrawListRenderer::turning(const Prepared& p, bool exact) {
  return !exact && p.shape && p.tex->angle == 0 && turnOf(p.m) != 0;
}

void DrawListRenderer::drawWithSdl(const SDL_Rect& stage, bool covered, bool exact, Stats& stats) {
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderSetClipRect(renderer_, &stage);
  if (!covered) {
    SDL_SetRenderDrawColor(renderer_, kStageColour[0], kStageColour[1], kStageColour[2], 255);
    SDL_RenderFillRect(renderer_, &stage);
  }
  for (auto it = prepared_.rbegin(); it != prepared_.rend(); ++it) {
    if (!it->tex) {
      ++stats.fills;
      int a = alphaByte(it->alpha);
      SDL_SetRenderDrawBlendMode(renderer_, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(renderer_, it->fill.r, it->fill.g, it->fill.b, static_cast<Uint8>(a));
      SDL_RenderFillRectF(renderer_, &it->rect);
      continue;
    }
    draw(*it->tex, it->m, it->alpha, turning(*it, exact), stats);
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
}

bool DrawListRenderer::composite(const SDL_Rect& stage, bool covered, bool exact, Stats& stats) {
  SDL_Surface* target = softwareTarget_();
  if (!target || !suitsCompositing(*target)) return false;
  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return false;
  compositor_->begin(static_cast<uint32_t*>(target->pixels), target->pitch / 4, target->w,
                     target->h, SDL_MapRGB(target->format, 0, 0, 0));
  compositor_->setClip({stage.x, stage.y, stage.w, stage.h});
  if (!covered)
    compositor_->fill({stage.x, stage.y, stage.w, stage.h},
                      SDL_MapRGB(target->format, kStageColour[0], kStageColour[1], kStageColour[2]),
                      255);
  Stats counted = stats;
  bool ok = true;
  for (auto it = prepared_.rbegin(); it != prepared_.rend() && ok; ++it) {
    int a = alphaByte(it->alpha);
    if (!it->tex) {
      ++counted.fills;
      int x0 = saturatedPixel(it->rect.x), y0 = saturatedPixel(it->rect.y);
      int x1 = saturatedPixel(it->rect.x + it->rect.w);
      int y1 = saturatedPixel(it->rect.y + it->rect.h);
      compositor_->fill({x0, y0, x1 - x0, y1 - y0},
                        SDL_MapRGB(target->format, it->fill.r, it->fill.g, it->fill.b), a);
      continue;
    }
    if (a == 0 || !it->tex->drawable()) continue;
    bool rough = turning(*it, exact);
    ok = forEachPart(
        *it->tex, it->m, counted,
        [&](const CachedPixels& image, int w, int h, bool opaque, const rt::Affine& texels) {
          return compositePart(image, w, h, opaque, texels, a, rough, counted);
        });
  }
  if (ok) {
    compositor_->finish();
    stats = counted;
    stats.composited = true;
    stats.changedShare = compositor_->lastShare();
  } else {
    compositor_->discard();
  }
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  return ok;
}

std::optional<std::vector<SDL_Rect>> DrawListRenderer::takeChanged() {
  if (!compositor_) return std::nullopt;
  std::vector<SDL_Rect> rects;
  for (const Compositor::Rect& r : compositor_->takeChanged())
    rects.push_back({r.x, r.y, r.w, r.h});
  return rects;
}

bool DrawListRenderer::compositePart(const CachedPixels& image, int w, int h, bool opaque,
                                     const rt::Affine& texels, int a, bool rough, Stats& stats) {
  QuadPlan plan = planQuad(texels, w, h);
  tally(plan, stats);
  if (plan.method == QuadPlan::Method::Skip) return true;
  // The cache's own pixels, in the output's channel order.
  const SDL_Surface* s = image.pixels.get();
  if (!s ||
      (s->format->format != cache_.alphaFormat() && s->format->format != cache_.opaqueFormat()))
    return false;
  Compositor::Picture picture{static_cast<const uint32_t*>(s->pixels), s->pitch / 4, w, h,
                              opaque || s->format->format == cache_.opaqueFormat()};
  picture.id = image.serial;
  if (plan.method == QuadPlan::Method::Copy && !plan.scaled)
    compositor_->copy(picture, plan.rect.x, plan.rect.y, a);
  else
    compositor_->map(picture, texels, a, rough);
  return true;
}

bool DrawListRenderer::covers(const Prepared& p, const SDL_Rect& area) {
  if (p.tex) return covers(*p.tex, p.m, p.alpha, area);
  return alphaByte(p.alpha) == 255 && p.rect.x <= static_cast<float>(area.x) &&
         p.rect.y <= static_cast<float>(area.y) &&
         p.rect.x + p.rect.w >= static_cast<float>(area.x + area.w) &&
         p.rect.y + p.rect.h >= static_cast<float>(area.y + area.h);
}

SharedTexture DrawListRenderer::texture(const rt::DrawItem& item, const rt::Affine& m, bool exact,
                                        Stats& stats) {
  if (item.kind == rt::DrawItem::Kind::Bitmap)
    return item.image ? cache_.bitmap(*item.image, frame_) : nullptr;
  return item.symbol ? artTexture(item, m, exact, stats) : nullptr;
}

void DrawListRenderer::useScale(const Letterbox& box) {
  resizing_ = stageScale_ != 0;
  history_.clear();
  stageScale_ = box.scale;
  // Memory for the art scales with the output: a few screens' worth of pictures.
  Letterbox::PixelRect px = box.stagePixels();
  size_t screen = static_cast<size_t>(px.w) * static_cast<size_t>(px.h) * 4;
  auto screens = static_cast<size_t>(budget_.screens * static_cast<double>(screen));
  cache_.setBudget(std::max(budget_.minBytes, screens), screen);
}

DrawListRenderer::Stats DrawListRenderer::render(const rt::DrawList& list, const Letterbox& box,
                                                 bool exact) {
  Stats stats;
  ++frame_;
  madeInFrame_ = 0;
  // What this frame wants made in idle time; the last frame's wishes are stale.
  wanted_.clear();
  std::swap(turnsBefore_, turnsNow_);
  turnsNow_.clear();
  if (box.scale != stageScale_) useScale(box);
  Letterbox::PixelRect px = box.stagePixels();
  SDL_Rect stage{px.x, px.y, px.w, px.h};

  rt::Affine toOutput = box.stageToOutput();
  // From the top down until an opaque picture covers the stage: nothing under it shows, so it
  // is neither rasterised nor drawn.
  prepared_.clear();
  bool covered = false;
  for (auto it = list.rbegin(); it != list.rend() && !covered; ++it) {
    if (it->alpha <= 0) continue;
    rt::Affine m = toOutput * it->transform;
    if (auto fill = asFill(*it, m)) {
      prepared_.push_back(*fill);
    } else {
      SharedTexture tex = texture(*it, m, exact, stats);
      if (!tex) continue;
      prepared_.push_back({std::move(tex), m, it->alpha, it->kind == rt::DrawItem::Kind::Shape});
    }
    covered = covers(prepared_.back(), stage);
  }
  if (!batch_.empty()) {
    rasteriseBatch();
    // Now that the new pictures are known, the first to cover the stage hides the rest.
    for (size_t i = 0; i < prepared_.size() && !covered; ++i) {
      if (covers(prepared_[i], stage)) {
        prepared_.resize(i + 1);
        covered = true;
      }
    }
  }
  frameBytes_ = heldByFrame();
  if (!compositor_)
    drawWithSdl(stage, covered, exact, stats);
  else if (!composite(stage, covered, exact, stats))
    reportFrame("the frame cannot be composited: " + std::string(SDL_GetError()));
  if (resizing_ && (exact || !stats.approximate)) {
    // Art is at the new size now; textures for the old one will not be drawn again.
    cache_.dropArtUnusedIn(frame_);
    resizing_ = false;
  }
  cache_.trim(frame_);
  return stats;
}

}  // namespace ssdl
