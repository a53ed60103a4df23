#include "platform/sdl/compositor.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/sdl/pixel_range.hpp"

#ifdef SS_HAVE_PIXMAN
#include <pixman.h>
#endif

namespace ssdl {

namespace {

constexpr uint32_t kAlpha = 0xFF000000u;
constexpr uint32_t kRB = 0x00FF00FFu;
// Bilinear samples reach half a texel past a picture's edges, where they fade it out.
constexpr double kPad = 0.5;

// x * a / 255, rounded, for two channels at once (bits 0-7 and 16-23), a in 0..255.
inline uint32_t scalePair(uint32_t pair, uint32_t a) {
  uint32_t t = pair * a + 0x00800080u;
  return ((t + ((t >> 8) & kRB)) >> 8) & kRB;
}

// All four channels of `p` times a / 255.
inline uint32_t scaleAll(uint32_t p, uint32_t a) {
  return scalePair(p & kRB, a) | (scalePair((p >> 8) & kRB, a) << 8);
}

// A pixel that is not premultiplied, premultiplied by its alpha times `fade` / 255.
inline uint32_t premultiplied(uint32_t p, uint32_t fade) {
  uint32_t a = (p >> 24) * fade;
  a = (a + 1 + (a >> 8)) >> 8;  // / 255
  return (a << 24) | scalePair(p & kRB, a) | (scalePair((p >> 8) & 0xFFu, a) << 8);
}

// A premultiplied pixel over an opaque one.
inline uint32_t over(uint32_t s, uint32_t d) {
  uint32_t sa = s >> 24;
  if (sa == 255) return s | kAlpha;
  if (sa == 0) return d | kAlpha;
  uint32_t keep = 255 - sa;
  uint32_t rest = scalePair(d & kRB, keep) | (scalePair((d >> 8) & 0xFFu, keep) << 8);
  return ((s & ~kAlpha) + rest) | kAlpha;
}

// Between two premultiplied pixels, f / 256 of the way from p to q.
inline uint32_t lerp(uint32_t p, uint32_t q, uint32_t f) {
  uint32_t g = 256 - f;
  uint32_t rb = (((p & kRB) * g + (q & kRB) * f) >> 8) & kRB;
  uint32_t ag = (((p >> 8) & kRB) * g + ((q >> 8) & kRB) * f) & ~kRB;
  return rb | ag;
}

// Four pixels at a time, in the compiler's vector extensions: SSE2 on x86-64, NEON on ARM,
// plain code where there is neither (the browser build). A pixel's channels are blended as
// two pairs, 0x00RR00BB and 0x00AA00GG, each channel in a 16-bit lane: the same arithmetic
// as scalePair, on eight channels at once.
using Px4 = uint32_t __attribute__((vector_size(16)));
using Lanes = uint16_t __attribute__((vector_size(16)));
constexpr int kVector = 4;

inline Px4 load4(const uint32_t* p) {
  Px4 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline void store4(uint32_t* p, Px4 v) {
  std::memcpy(p, &v, sizeof v);
}

// Pairs (each channel in a 16-bit lane) times k / 255, rounded; k has a factor for each lane.
inline Px4 scalePairs4(Px4 pairs, Px4 k) {
  Lanes t = __builtin_bit_cast(Lanes, pairs) * __builtin_bit_cast(Lanes, k) + 0x80;
  t = (t + (t >> 8)) >> 8;
  return __builtin_bit_cast(Px4, t);
}

// A factor for both lanes of each pixel's pairs.
inline Px4 bothLanes(Px4 k) {
  return k | (k << 16);
}

// As scaleAll, four pixels.
inline Px4 scaleAll4(Px4 p, Px4 k) {
  return scalePairs4(p & kRB, k) | (scalePairs4((p >> 8) & kRB, k) << 8);
}

// As over, four premultiplied pixels over four opaque ones. Premultiplied colours are no
// larger than their alpha, so no channel overflows, and a clear or opaque pixel needs no
// case of its own.
inline Px4 over4(Px4 s, Px4 d) {
  Px4 keep = bothLanes(255 - (s >> 24));
  return (s + scaleAll4(d, keep)) | kAlpha;
}

inline bool allClear4(Px4 s) {
  Px4 a = s >> 24;
  return (a[0] | a[1] | a[2] | a[3]) == 0;
}

// n pixels of `colour`.
void fillRow(uint32_t* dst, int n, uint32_t colour) {
  int i = 0;
  for (Px4 c = Px4{} + colour; i + kVector <= n; i += kVector) store4(dst + i, c);
  for (; i < n; ++i) dst[i] = colour;
}

// As lerp, four pixels, each with its own f.
inline Px4 lerp4(Px4 p, Px4 q, Px4 f) {
  Px4 g2 = bothLanes(256 - f), f2 = bothLanes(f);
  auto mix = [&](Px4 a, Px4 b) {
    Lanes t = __builtin_bit_cast(Lanes, a) * __builtin_bit_cast(Lanes, g2) +
              __builtin_bit_cast(Lanes, b) * __builtin_bit_cast(Lanes, f2);
    return __builtin_bit_cast(Px4, t);
  };
  return ((mix(p & kRB, q & kRB) >> 8) & kRB) | (mix((p >> 8) & kRB, (q >> 8) & kRB) & ~kRB);
}

// out[i] = lerp(p[i], q[i], f[i]), for n pixels.
void lerpRow(uint32_t* out, const uint32_t* p, const uint32_t* q, const uint32_t* f, int n) {
  int i = 0;
  for (; i + kVector <= n; i += kVector)
    store4(out + i, lerp4(load4(p + i), load4(q + i), load4(f + i)));
  for (; i < n; ++i) out[i] = lerp(p[i], q[i], f[i]);
}

// out[i] = lerp(a[x + i] | set, b[x + i] | set, f) for n texels of two rows, a missing row
// (above or below the picture) clear.
void mixRows(uint32_t* out, const uint32_t* a, const uint32_t* b, int x, int n, uint32_t f,
             uint32_t set) {
  if (a) a += x;
  if (b) b += x;
  int i = 0;
  for (Px4 f4 = Px4{} + f; i + kVector <= n; i += kVector)
    store4(out + i, lerp4(a ? load4(a + i) | set : Px4{}, b ? load4(b + i) | set : Px4{}, f4));
  for (; i < n; ++i) out[i] = lerp(a ? a[i] | set : 0, b ? b[i] | set : 0, f);
}

// dst[i] = (src[i] | set) faded by `fade` over dst[i], for n pixels; `set` is kAlpha for an
// opaque picture's pixels, whose top byte is not read, 0 for premultiplied ones.
void overRow(uint32_t* dst, const uint32_t* src, int n, uint32_t fade, uint32_t set) {
  int i = 0;
  Px4 k = bothLanes(Px4{} + fade);
  for (; i + kVector <= n; i += kVector) {
    Px4 s = load4(src + i) | set;
    if (allClear4(s)) continue;
    if (fade != 255) s = scaleAll4(s, k);
    store4(dst + i, over4(s, load4(dst + i)));
  }
  for (; i < n; ++i) {
    uint32_t s = src[i] | set;
    if (fade != 255) s = scaleAll(s, fade);
    dst[i] = over(s, dst[i]);
  }
}

// 16.16 fixed point, rounded half away from zero (as std::lround, without the call).
inline int32_t fixed(double v) {
  double scaled = v * 65536;
  return static_cast<int32_t>(static_cast<int64_t>(scaled + (scaled < 0 ? -0.5 : 0.5)));
}

// In 64 bits: a box near int's limits must not overflow at its far edge.
Compositor::Rect intersect(const Compositor::Rect& a, const Compositor::Rect& b) {
  auto end = [](int at, int size) { return int64_t{at} + std::max(size, 0); };
  int64_t x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  int64_t x1 = std::min(end(a.x, a.w), end(b.x, b.w)), y1 = std::min(end(a.y, a.h), end(b.y, b.h));
  if (x1 <= x0 || y1 <= y0) return {};
  return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
          static_cast<int>(y1 - y0)};
}

// Where lo < k * px + c < hi along a row: narrows [from, to) of px.
void narrow(double k, double c, double lo, double hi, double& from, double& to) {
  if (std::abs(k) < 1e-12) {
    if (!(c > lo && c < hi)) to = from;
    return;
  }
  double p = (lo - c) / k, q = (hi - c) / k;
  if (p > q) std::swap(p, q);
  from = std::max(from, p);
  to = std::min(to, q);
}

}  // namespace

void Compositor::premultiply(uint32_t* pixels, int pitch, int w, int h) {
  for (int y = 0; y < h; ++y) {
    uint32_t* row = pixels + static_cast<ptrdiff_t>(y) * pitch;
    int x = 0;
    for (; x + kVector <= w; x += kVector) {
      Px4 p = load4(row + x), a = p >> 24;
      if (((a[0] & a[1] & a[2] & a[3]) == 255)) continue;  // opaque
      Px4 k = bothLanes(a);
      store4(row + x,
             (a << 24) | scalePairs4(p & kRB, k) | (scalePairs4((p >> 8) & 0xFFu, k) << 8));
    }
    for (; x < w; ++x)
      if (uint32_t a = row[x] >> 24; a != 255) row[x] = premultiplied(row[x], 255);
  }
}

void Compositor::begin(uint32_t* target, int pitch, int w, int h, uint32_t colour) {
  target_ = target;
  pitch_ = pitch;
  w_ = w;
  h_ = h;
  ops_.clear();
  clip_ = {0, 0, w, h};
  Op clear{Op::Kind::Fill, clip_};
  clear.colour = colour;
  ops_.push_back(clear);
}

void Compositor::setClip(const Rect& clip) {
  clip_ = intersect(clip, {0, 0, w_, h_});
}

void Compositor::fill(const Rect& r, uint32_t colour, int alpha) {
  Op op{Op::Kind::Fill, intersect(r, clip_)};
  if (op.box.w == 0 || op.box.h == 0 || alpha <= 0) return;
  op.colour = colour;
  op.alpha = std::min(alpha, 255);
  if (op.alpha == 255) op.covers = op.box;
  ops_.push_back(op);
}

void Compositor::copy(const Picture& p, int x, int y, int alpha) {
  Op op{Op::Kind::Copy, intersect({x, y, p.w, p.h}, clip_)};
  if (op.box.w == 0 || op.box.h == 0 || alpha <= 0 || !p.pixels) return;
  op.picture = p;
  op.alpha = std::min(alpha, 255);
  op.x = x;
  op.y = y;
  if (p.opaque && op.alpha == 255) op.covers = op.box;
  ops_.push_back(op);
}

void Compositor::map(const Picture& p, const rt::Affine& m, int alpha, bool nearest) {
  if (alpha <= 0 || !p.pixels || p.w <= 0 || p.h <= 0 || !m.invertible()) return;
  rt::Rect bounds = m.mapRect({-kPad, -kPad, p.w + 2 * kPad, p.h + 2 * kPad});
  if (!(std::isfinite(bounds.x) && std::isfinite(bounds.y) && std::isfinite(bounds.w) &&
        std::isfinite(bounds.h)))
    return;
  int x0 = saturatedFloor(bounds.x), y0 = saturatedFloor(bounds.y);
  Op op{Op::Kind::Map,
        intersect({x0, y0, saturatedCeil(bounds.right()) - x0, saturatedCeil(bounds.bottom()) - y0},
                  clip_)};
  if (op.box.w == 0 || op.box.h == 0) return;
  op.picture = p;
  op.alpha = std::min(alpha, 255);
  op.inverse = m.inverse();
  op.nearest = nearest;
  if (p.opaque && op.alpha == 255 && m.b == 0 && m.c == 0) {
    // Upright, it is opaque where every sample is of texels inside the picture (bilinear
    // samples reach half a texel further): the pixels whose centres lie within that, less
    // one on each side for the rounding of the steps along a row.
    double inside = nearest ? 0 : kPad;
    rt::Rect solid = m.mapRect({inside, inside, p.w - 2 * inside, p.h - 2 * inside});
    auto first = [](double at) { return saturatedCeil(at - 0.5) + 1; };
    auto end = [](double at) { return saturatedFloor(at - 0.5); };
    int sx = first(solid.x), sy = first(solid.y);
    op.covers = intersect({sx, sy, end(solid.right()) - sx, end(solid.bottom()) - sy}, op.box);
  }
  ops_.push_back(op);
}

bool Compositor::Op::operator==(const Op& o) const {
  const Picture &p = picture, &q = o.picture;
  bool samePicture = kind == Kind::Fill ||
                     (p.id != 0 && p.id == q.id && p.pixels == q.pixels && p.pitch == q.pitch &&
                      p.w == q.w && p.h == q.h && p.opaque == q.opaque);
  return kind == o.kind && box.x == o.box.x && box.y == o.box.y && box.w == o.box.w &&
         box.h == o.box.h && alpha == o.alpha && samePicture &&
         (kind != Kind::Fill || colour == o.colour) &&
         (kind != Kind::Copy || (x == o.x && y == o.y)) &&
         (kind != Kind::Map || (inverse == o.inverse && nearest == o.nearest));
}

// A pixel looks the same in both frames when the operations that touch it are the same, in
// the same order: the boxes of those without a match in the other frame cover every pixel
// that may differ. Matches are taken in order, each looked for a little way past the last.
void Compositor::diff(const std::vector<Op>& before, const std::vector<Op>& now, Damage& damage) {
  std::vector<bool> kept(before.size(), false);
  size_t next = 0;
  for (const Op& op : now) {
    size_t end = std::min(before.size(), next + kMatchReach), j = next;
    while (j < end && !(before[j] == op)) ++j;
    if (j < end) {
      kept[j] = true;
      next = j + 1;
    } else {
      damage.add(op.box);
    }
  }
  for (size_t i = 0; i < before.size(); ++i)
    if (!kept[i]) damage.add(before[i].box);
}

void Compositor::finish() {
  if (target_) {
    damage_.reset(w_, h_);
    if (forgotten_ || target_ != shownTarget_ || pitch_ != shownPitch_ || w_ != shownW_ ||
        h_ != shownH_)
      damage_.addAll();
    else
      diff(shown_, ops_, damage_);
    todo_.clear();
    for (const Damage::Band& b : damage_.bands())
      if (b.y1 > b.y0) todo_.push_back(&b);
    auto band = [&](size_t i) { this->band(*todo_[i]); };
    if (pool_)
      pool_->forEach(todo_.size(), WorkerPool::Priority::FrameComposite, maxThreads_, band);
    else
      for (size_t i = 0; i < todo_.size(); ++i) band(i);
    changed_.add(damage_);
    std::swap(shown_, ops_);
    shownTarget_ = target_;
    shownPitch_ = pitch_;
    shownW_ = w_;
    shownH_ = h_;
    forgotten_ = false;
  }
  discard();
}

std::vector<Compositor::Rect> Compositor::takeChanged() {
  std::vector<Rect> rects = changed_.rects();
  changed_.clear();
  return rects;
}

void Compositor::discard() {
  ops_.clear();
  target_ = nullptr;
}

void Compositor::band(const Damage::Band& b) const {
  int y0 = b.y0, y1 = b.y1;
  // What opaque pictures above cover across the whole band is not drawn beneath them: per op,
  // the columns [first, second) hidden by those above it.
  thread_local std::vector<std::pair<int, int>> hidden;
  hidden.assign(ops_.size(), {0, 0});
  int h0 = 0, h1 = 0;
  for (size_t i = ops_.size(); i-- > 0;) {
    const Op& op = ops_[i];
    hidden[i] = {h0, h1};
    const Rect& cover = op.covers;
    if (cover.w <= 0 || cover.y > y0 || cover.y + cover.h < y1) continue;
    int a = cover.x, c = cover.x + cover.w;
    if (h1 > h0 && a <= h1 && c >= h0)  // touching: one span
      h0 = std::min(h0, a), h1 = std::max(h1, c);
    else if (c - a > h1 - h0)
      h0 = a, h1 = c;
  }
#ifdef SS_HAVE_PIXMAN
  pixman_image_t* rows =
      library_ ? pixman_image_create_bits(PIXMAN_a8r8g8b8, w_, y1 - y0,
                                          target_ + static_cast<ptrdiff_t>(y0) * pitch_, pitch_ * 4)
               : nullptr;
#else
  void* rows = nullptr;
#endif
  for (const Damage::Span& span : b.spans) {
    for (size_t i = 0; i < ops_.size(); ++i) {
      const Op& op = ops_[i];
      int top = std::max(y0, op.box.y), bottom = std::min(y1, op.box.y + op.box.h);
      int left = std::max(span.x0, op.box.x), right = std::min(span.x1, op.box.x + op.box.w);
      if (top >= bottom || left >= right) continue;
      auto [c0, c1] = hidden[i];
      // What shows of [left, right): before the hidden span and after it.
      int beforeEnd = c1 > c0 ? std::min(right, c0) : right;
      int afterStart = c1 > c0 ? std::max(left, c1) : right;
      if (rows && byLibrary(op)) {
        if (left < beforeEnd) drawRect(rows, y0, op, left, top, beforeEnd - left, bottom - top);
        if (afterStart < right)
          drawRect(rows, y0, op, afterStart, top, right - afterStart, bottom - top);
        continue;
      }
      // A turned map walks its picture aslant: a row of output crosses hundreds of rows of
      // texels, each on a page of its own. Blocks of columns down the band keep to a small
      // patch of the picture, which the next row of the block reads again from the cache.
      int block = op.kind == Op::Kind::Map && op.inverse.b != 0 ? kTurnedColumns : right - left;
      auto columns = [&](int from, int to) {
        for (int x = from; x < to; x += block)
          for (int y = top; y < bottom; ++y) drawRow(op, y, x, std::min(to, x + block));
      };
      if (left < beforeEnd) columns(left, beforeEnd);
      if (afterStart < right) columns(afterStart, right);
    }
  }
#ifdef SS_HAVE_PIXMAN
  if (rows) pixman_image_unref(rows);
#endif
}

#ifdef SS_HAVE_PIXMAN
void Compositor::drawRect(void* band, int y0, const Op& op, int x, int y, int w, int h) const {
  auto* rows = static_cast<pixman_image_t*>(band);
  // Channels in whatever order, alpha on top: pixman blends the three colours alike.
  auto colour = [](uint32_t p) {
    auto wide = [](uint32_t c) { return static_cast<uint16_t>((c & 0xFF) * 257); };
    return pixman_color_t{wide(p >> 16), wide(p >> 8), wide(p), wide(p >> 24)};
  };
  pixman_image_t* src = nullptr;
  pixman_image_t* mask = nullptr;
  pixman_op_t how = PIXMAN_OP_OVER;
  int sx = 0, sy = 0;
  if (op.kind == Op::Kind::Copy) {
    const Picture& p = op.picture;
    src = pixman_image_create_bits(p.opaque ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8, p.w, p.h,
                                   const_cast<uint32_t*>(p.pixels), p.pitch * 4);
    if (op.alpha < 255) {
      pixman_color_t fade = colour(static_cast<uint32_t>(op.alpha) << 24);
      mask = pixman_image_create_solid_fill(&fade);
    } else if (p.opaque) {
      how = PIXMAN_OP_SRC;
    }
    sx = x - op.x, sy = y - op.y;
  } else {
    pixman_color_t c = colour(premultiplied(op.colour | kAlpha, static_cast<uint32_t>(op.alpha)));
    src = pixman_image_create_solid_fill(&c);
  }
  if (src) pixman_image_composite32(how, src, mask, rows, sx, sy, 0, 0, x, y - y0, w, h);
  if (mask) pixman_image_unref(mask);
  if (src) pixman_image_unref(src);
}
#else
void Compositor::drawRect(void*, int, const Op&, int, int, int, int) const {}
#endif

void Compositor::drawNearest(const Op& op, uint32_t* row, int x0, int x1, double u0,
                             double v0) const {
  const Picture& p = op.picture;
  const rt::Affine& inv = op.inverse;
  int32_t u = fixed(u0), v = fixed(v0), du = fixed(inv.a), dv = fixed(inv.b);
  uint32_t set = p.opaque ? kAlpha : 0;
  // The texels are gathered first, then blended: loads that do not wait on one another's
  // branches overlap, and the blend runs four pixels at a time.
  constexpr int kChunk = 256;
  uint32_t texels[kChunk];
  for (int x = x0; x < x1; x += kChunk) {
    int n = std::min(kChunk, x1 - x);
    for (int i = 0; i < n; ++i, u += du, v += dv) {
      int tx = u >> 16, ty = v >> 16;
      bool inside = tx >= 0 && ty >= 0 && tx < p.w && ty < p.h;  // rounding at the edges
      texels[i] = inside ? p.pixels[static_cast<ptrdiff_t>(ty) * p.pitch + tx] | set : 0;
    }
    overRow(row + x, texels, n, static_cast<uint32_t>(op.alpha), 0);
  }
}

void Compositor::drawRow(const Op& op, int y, int left, int right) const {
  const Picture& p = op.picture;
  uint32_t* row = target_ + static_cast<ptrdiff_t>(y) * pitch_;
  switch (op.kind) {
    case Op::Kind::Fill: {
      if (op.alpha == 255) {
        fillRow(row + left, right - left, op.colour | kAlpha);
        break;
      }
      uint32_t s = premultiplied(op.colour | kAlpha, static_cast<uint32_t>(op.alpha));
      int x = left;
      for (Px4 s4 = Px4{} + s; x + kVector <= right; x += kVector)
        store4(row + x, over4(s4, load4(row + x)));
      for (; x < right; ++x) row[x] = over(s, row[x]);
      break;
    }
    case Op::Kind::Copy: {
      const uint32_t* src = p.pixels + static_cast<ptrdiff_t>(y - op.y) * p.pitch + (left - op.x);
      uint32_t* dst = row + left;
      int n = right - left;
      auto fade = static_cast<uint32_t>(op.alpha);
      if (p.opaque && fade == 255) {
        for (int i = 0; i < n; ++i) dst[i] = src[i] | kAlpha;
      } else {
        overRow(dst, src, n, fade, p.opaque ? kAlpha : 0);
      }
      break;
    }
    case Op::Kind::Map: {
      const rt::Affine& inv = op.inverse;
      double py = y + 0.5;
      double cu = inv.c * py + inv.tx, cv = inv.d * py + inv.ty;
      double pad = op.nearest ? 0 : kPad;
      double from = left, to = right;  // bounds of pixel centres px = x + 0.5
      narrow(inv.a, cu, -pad, p.w + pad, from, to);
      narrow(inv.b, cv, -pad, p.h + pad, from, to);
      int x0 = std::max(left, static_cast<int>(std::floor(from - 0.5)) + 1);
      int x1 = std::min(right, static_cast<int>(std::ceil(to - 0.5)));
      if (x0 >= x1) break;
      if (op.nearest) {
        drawNearest(op, row, x0, x1, inv.a * (x0 + 0.5) + cu, inv.b * (x0 + 0.5) + cv);
        break;
      }
      // Texel coordinates in 16.16 fixed point, stepped along the row; bilinear samples
      // are taken half a texel up and left, so that the integer part is the first texel.
      double px = x0 + 0.5;
      int32_t u = fixed(inv.a * px + cu - kPad), v = fixed(inv.b * px + cv - kPad);
      int32_t du = fixed(inv.a), dv = fixed(inv.b);
      auto fade = static_cast<uint32_t>(op.alpha);
      auto texel = [&](int tx, int ty) -> uint32_t {
        if (tx < 0 || ty < 0 || tx >= p.w || ty >= p.h) return 0;
        uint32_t t = p.pixels[static_cast<ptrdiff_t>(ty) * p.pitch + tx];
        return p.opaque ? t | kAlpha : t;
      };
      constexpr int kChunk = 256;  // pixels sampled, then blended four at a time
      uint32_t sampled[kChunk];
      if (dv == 0) {
        // Upright (the row keeps to one row of texels, as a picture scaled is): the two rows
        // of texels are mixed once for the row, then each pixel mixes two of those.
        int ty = v >> 16;
        auto fy = static_cast<uint32_t>((v >> 8) & 0xFF);
        int first = u >> 16;
        auto last = static_cast<int>((int64_t{u} + int64_t{du} * (x1 - 1 - x0)) >> 16);
        int lo = std::min(first, last), hi = std::max(first, last) + 1;
        thread_local std::vector<uint32_t> mixed;
        mixed.assign(static_cast<size_t>(hi - lo + 1), 0);  // clear past the picture's sides
        auto texelRow = [&](int at) {
          return at >= 0 && at < p.h ? p.pixels + static_cast<ptrdiff_t>(at) * p.pitch : nullptr;
        };
        int from = std::max(lo, 0), to = std::min(hi, p.w - 1);
        if (from <= to)
          mixRows(mixed.data() + (from - lo), texelRow(ty), texelRow(ty + 1), from, to - from + 1,
                  fy, p.opaque ? kAlpha : 0);
        uint32_t left[kChunk], right[kChunk], along[kChunk];
        for (int x = x0; x < x1; x += kChunk) {
          int n = std::min(kChunk, x1 - x);
          for (int i = 0; i < n; ++i, u += du) {
            const uint32_t* m = mixed.data() + ((u >> 16) - lo);
            left[i] = m[0], right[i] = m[1], along[i] = static_cast<uint32_t>((u >> 8) & 0xFF);
          }
          lerpRow(sampled, left, right, along, n);
          overRow(row + x, sampled, n, fade, 0);
        }
        break;
      }
      for (int x = x0; x < x1; x += kChunk) {
        int n = std::min(kChunk, x1 - x);
        for (int i = 0; i < n; ++i, u += du, v += dv) {
          int tx = u >> 16, ty = v >> 16;
          auto fx = static_cast<uint32_t>((u >> 8) & 0xFF);
          auto fy = static_cast<uint32_t>((v >> 8) & 0xFF);
          uint32_t a, b, c, d;
          if (tx >= 0 && ty >= 0 && tx + 1 < p.w && ty + 1 < p.h) {
            const uint32_t* t = p.pixels + static_cast<ptrdiff_t>(ty) * p.pitch + tx;
            a = t[0], b = t[1], c = t[p.pitch], d = t[p.pitch + 1];
            if (p.opaque) {
              a |= kAlpha, b |= kAlpha, c |= kAlpha, d |= kAlpha;
            } else if (((a | b | c | d) >> 24) == 0) {
              sampled[i] = 0;  // all clear
              continue;
            }
          } else {
            a = texel(tx, ty), b = texel(tx + 1, ty);
            c = texel(tx, ty + 1), d = texel(tx + 1, ty + 1);
          }
          sampled[i] = lerp(lerp(a, b, fx), lerp(c, d, fx), fy);
        }
        overRow(row + x, sampled, n, fade, 0);
      }
      break;
    }
  }
}

}  // namespace ssdl
