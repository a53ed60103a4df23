/*
 * Gathers changed rectangles into a coarse cover of the frame that may take in unchanged pixels
 * but misses no changed one. A rectangle is clipped to the frame, cut at band edges and merged
 * into each band's one row range and sorted spans; rects() and area() then read the bands back.
 * The size comes from reset(), and until that is called the frame is 0 x 0 and whatever is added
 * is clipped away.
 */
#include "platform/sdl/damage.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace ssdl {

void Damage::reset(int w, int h) {
  w_ = std::max(w, 0);
  h_ = std::max(h, 0);
  // Rounded up, so a short last band is kept: 100 rows in bands of 16 give 7, the last holding 4.
  bands_.resize(static_cast<size_t>((h_ + bandRows_ - 1) / bandRows_));
  for (Band& b : bands_) {
    b.y0 = b.y1 = 0;
    b.spans.clear();
  }
}

void Damage::add(const Rect& r) {
  // In 64 bits: a rectangle near int's limits must not overflow at its far edge.
  auto clamp = [](int64_t v, int hi) { return static_cast<int>(std::clamp<int64_t>(v, 0, hi)); };
  int x0 = clamp(r.x, w_), x1 = clamp(int64_t{r.x} + std::max(r.w, 0), w_);
  int y0 = clamp(r.y, h_), y1 = clamp(int64_t{r.y} + std::max(r.h, 0), h_);
  if (x0 >= x1 || y0 >= y1) return;
  for (int b = y0 / bandRows_; b * bandRows_ < y1; ++b) {
    Band& band = bands_[static_cast<size_t>(b)];
    int top = std::max(y0, b * bandRows_), bottom = std::min(y1, (b + 1) * bandRows_);
    // All spans of a band share its rows: columns 0-10 on rows 2-4 and columns 50-60 on rows 12-14
    // both become rows 2-14.
    if (band.y1 > band.y0) {
      band.y0 = std::min(band.y0, top);
      band.y1 = std::max(band.y1, bottom);
    } else {
      band.y0 = top;
      band.y1 = bottom;
    }
    // Sorted, apart: what the new span overlaps or touches joins it.
    std::vector<Span>& spans = band.spans;
    Span s{x0, x1};
    auto first =
        std::find_if(spans.begin(), spans.end(), [&](const Span& o) { return o.x1 >= s.x0; });
    auto last = first;
    while (last != spans.end() && last->x0 <= s.x1) {
      s.x0 = std::min(s.x0, last->x0);
      s.x1 = std::max(s.x1, last->x1);
      ++last;
    }
    // erase() returns the place after what it removed, so the insertion keeps the order, also when
    // nothing was joined.
    spans.insert(spans.erase(first, last), s);
    // One add leaves at most one span too many, so a single join restores the limit.
    if (spans.size() > static_cast<size_t>(kSpans)) {
      size_t nearest = 0;
      int gap = std::numeric_limits<int>::max();
      for (size_t i = 0; i + 1 < spans.size(); ++i)
        if (spans[i + 1].x0 - spans[i].x1 < gap) gap = spans[i + 1].x0 - spans[i].x1, nearest = i;
      spans[nearest].x1 = spans[nearest + 1].x1;
      spans.erase(spans.begin() + static_cast<ptrdiff_t>(nearest) + 1);
    }
  }
}

void Damage::add(const Damage& other) {
  if (other.w_ != w_ || other.h_ != h_ || other.bandRows_ != bandRows_) {
    // Another frame size: what changed in the old one is gone with it.
    reset(other.w_, other.h_);
    addAll();
    return;
  }
  // These pieces already lie within one band each, as both sides are cut alike.
  for (const Band& b : other.bands_)
    for (const Span& s : b.spans) add({s.x0, b.y0, s.x1 - s.x0, b.y1 - b.y0});
}

bool Damage::empty() const {
  return std::all_of(bands_.begin(), bands_.end(), [](const Band& b) { return b.y1 <= b.y0; });
}

std::vector<Damage::Rect> Damage::rects() const {
  std::vector<Rect> out;
  std::vector<size_t> above, here;  // rects still open at the bottom of the band before
  for (const Band& b : bands_) {
    here.clear();
    if (b.y1 <= b.y0) {
      above.clear();
      continue;
    }
    for (const Span& s : b.spans) {
      auto joins = std::find_if(above.begin(), above.end(), [&](size_t i) {
        const Rect& r = out[i];
        return r.x == s.x0 && r.w == s.x1 - s.x0 && r.y + r.h == b.y0;
      });
      if (joins != above.end()) {
        out[*joins].h = b.y1 - out[*joins].y;
        here.push_back(*joins);
      } else {
        out.push_back({s.x0, b.y0, s.x1 - s.x0, b.y1 - b.y0});
        here.push_back(out.size() - 1);
      }
    }
    std::swap(above, here);
  }
  return out;
}

long long Damage::area() const {
  long long sum = 0;
  // Spans in a band never overlap, so no pixel counts twice.
  for (const Band& b : bands_)
    for (const Span& s : b.spans) sum += static_cast<long long>(s.x1 - s.x0) * (b.y1 - b.y0);
  return sum;
}

}  // namespace ssdl
