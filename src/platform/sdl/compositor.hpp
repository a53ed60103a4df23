#pragma once

#include <cstdint>
#include <vector>

#include "platform/geometry.hpp"
#include "platform/sdl/damage.hpp"
#include "platform/sdl/worker_pool.hpp"

namespace ssdl {

// Composites a frame in memory: pictures copied, or placed by any affine map and sampled
// bilinear, faded by an alpha, over solid fills. The frame is cut into bands of
// rows that the pool's threads composite side by side, each band all the way up from the
// bottom, so a frame costs a fraction of what one thread blending it would.
//
// Pixels are 32 bits with alpha in the top byte and the three colours in the others, in
// whatever order, the same for pictures and target (the colours are blended alike). Pictures
// with alpha are premultiplied (see premultiply); an opaque picture's top byte is not read.
// The target's top byte is written 255: the frame is opaque.
//
// Only what changed since the last frame into the same target is composited: an operation
// that matches one of the last frame's (the same picture, place, map, alpha, in the same
// order among those that match) leaves its pixels as they are; the boxes of the others, and
// of the last frame's operations that are gone, are the frame's damage, and only the bands'
// rows and spans of columns inside it are composited again (Damage).
class Compositor {
 public:
  struct Picture {
    const uint32_t* pixels = nullptr;
    int pitch = 0;  // in pixels
    int w = 0, h = 0;
    bool opaque = false;
    // Pictures with the same id have the same pixels; 0 promises nothing (never unchanged).
    uint64_t id = 0;
  };
  using Rect = Damage::Rect;

  // Multiplies each pixel's colours by its alpha, in place.
  static void premultiply(uint32_t* pixels, int pitch, int w, int h);

  // The bands are shared with the pool's workers (at most `maxThreads` threads, this one
  // included); without a pool they are composited here.
  explicit Compositor(WorkerPool* pool = nullptr, unsigned maxThreads = 1)
      : pool_(pool), maxThreads_(maxThreads) {}
  Compositor(const Compositor&) = delete;
  Compositor& operator=(const Compositor&) = delete;

  // Begins a frame into w x h pixels (pitch in pixels), all of it `colour`. Until finish(),
  // the target must stay, and so must every picture drawn.
  void begin(uint32_t* target, int pitch, int w, int h, uint32_t colour);
  // Later operations draw only inside `clip` (and the target).
  void setClip(const Rect& clip);
  void fill(const Rect& r, uint32_t colour, int alpha);
  // The picture's top-left pixel at (x, y), unscaled.
  void copy(const Picture& p, int x, int y, int alpha);
  // The picture placed by `texelsToOutput`: texel (u, v) lands at that map of it.
  // Sampled bilinear, its edges fade out over the half texel past them; `nearest` takes the
  // texel under each pixel's centre instead (less work, for art in motion).
  void map(const Picture& p, const rt::Affine& texelsToOutput, int alpha, bool nearest = false);
  // Built with pixman (SS_HAVE_PIXMAN), copies and translucent fills are composited by it,
  // several times faster than by hand (SIMD); the hand-written loops do the rest, and all of
  // it in a build without it. Off, the hand-written loops do everything.
  static constexpr bool kHasLibrary =
#ifdef SS_HAVE_PIXMAN
      true;
#else
      false;
#endif
  void setLibrary(bool on) {
    library_ = on && kHasLibrary;
  }

  // Composites everything since begin() (what changed of it).
  void finish();
  // Drops everything since begin(), compositing none of it.
  void discard();
  // The target no longer holds the last frame composited (it was shown anew, drawn over or
  // made again): the next frame is composited whole.
  void forget() {
    forgotten_ = true;
  }
  // The share of the target the last frame composited (0 to 1).
  double lastShare() const {
    return shownW_ > 0 && shownH_ > 0
               ? static_cast<double>(damage_.area()) / (double(shownW_) * shownH_)
               : 0;
  }
  // What the frames composited since the last call changed, in the last one's pixels.
  std::vector<Rect> takeChanged();

 private:
  static constexpr int kBandRows = 16;
  // A turned map is composited down its band in blocks of this many columns.
  static constexpr int kTurnedColumns = 64;
  // How far down the last frame's operations one of this frame's is looked for.
  static constexpr size_t kMatchReach = 64;
  struct Op {
    enum class Kind { Fill, Copy, Map } kind = Kind::Fill;
    Rect box;     // output pixels it may touch, clipped
    Rect covers;  // the pixels of it that are opaque, which nothing beneath shows through
    Op(Kind k, const Rect& b) : kind(k), box(b) {}
    Picture picture;
    uint32_t colour = 0;
    int alpha = 255;
    int x = 0, y = 0;  // copy
    rt::Affine inverse;
    bool nearest = false;  // map
    bool operator==(const Op& o) const;
  };
  // The boxes of what differs between the two frames' operations.
  static void diff(const std::vector<Op>& before, const std::vector<Op>& now, Damage& damage);
  // The changed rows and spans of one band.
  void band(const Damage::Band& b) const;
  // Columns [left, right) of row y of the op.
  void drawRow(const Op& op, int y, int left, int right) const;
  // Columns [x0, x1) of a map sampled nearest into `row`; (u0, v0) the texel at x0's centre.
  void drawNearest(const Op& op, uint32_t* row, int x0, int x1, double u0, double v0) const;
  // Whether the library composites the op; then drawRect(band, op, rectangle) does.
  bool byLibrary(const Op& op) const {
    return library_ && (op.kind == Op::Kind::Copy || (op.kind == Op::Kind::Fill && op.alpha < 255));
  }
  void drawRect(void* band, int y0, const Op& op, int x, int y, int w, int h) const;
  bool library_ = kHasLibrary;

  uint32_t* target_ = nullptr;
  int pitch_ = 0, w_ = 0, h_ = 0;
  Rect clip_;
  std::vector<Op> ops_;
  // The last frame composited, and where.
  std::vector<Op> shown_;
  const uint32_t* shownTarget_ = nullptr;
  int shownPitch_ = 0, shownW_ = 0, shownH_ = 0;
  bool forgotten_ = true;
  Damage damage_{kBandRows};               // of the frame being composited
  Damage changed_{kBandRows};              // since takeChanged()
  std::vector<const Damage::Band*> todo_;  // the bands of damage_ with something in them

  WorkerPool* pool_;
  unsigned maxThreads_;
};

}  // namespace ssdl
