#include "platform/sdl/frame_stats.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ssdl {

void FrameStats::add(double ms, int64_t atMs) {
  ms = std::max(0.0, ms);
  if (count_ == 0 || ms > worst_) worstAt_ = atMs;
  auto bin = static_cast<size_t>(ms / kBinMs);
  ++bins_[std::min(bin, kBins - 1)];
  ++count_;
  worst_ = std::max(worst_, ms);
}

double FrameStats::quantileMs(double q) const {
  if (count_ == 0) return 0;
  auto rank = static_cast<uint64_t>(std::ceil(q * static_cast<double>(count_)));
  rank = std::clamp<uint64_t>(rank, 1, count_);
  uint64_t seen = 0;
  for (size_t i = 0; i < kBins; ++i) {
    seen += bins_[i];
    // The last bin holds everything longer: only the worst is known there.
    if (seen >= rank) return i + 1 == kBins ? worst_ : std::min(worst_, (i + 1) * kBinMs);
  }
  return worst_;
}

uint64_t FrameStats::countOver(double ms) const {
  auto first = static_cast<size_t>(std::max(0.0, std::round(ms / kBinMs)));
  uint64_t n = 0;
  for (size_t i = std::min(first, kBins); i < kBins; ++i) n += bins_[i];
  return n;
}

std::string FrameStats::summary() const {
  char text[200];
  std::snprintf(text, sizeof text,
                "%llu frames, work per frame: median %.1f ms, 99th percentile %.1f ms, %llu over "
                "33 ms, worst "
                "%.1f ms at game time %lld ms",
                static_cast<unsigned long long>(count_), quantileMs(0.5), quantileMs(0.99),
                static_cast<unsigned long long>(countOver(33)), worst_,
                static_cast<long long>(worstAt_));
  return text;
}

void PresentPacer::add(double workMs) {
  recent_[count_ % kFrames] = std::max(0.0, workMs);
  ++count_;
}

double PresentPacer::holdMs(double capMs) const {
  size_t n = std::min(count_, kFrames);
  if (n < kFrames / 4) return 0;
  std::array<double, kFrames> sorted = recent_;
  // The second slowest: one frame in 64 may be shown late, and a single slow one (new art
  // made in its frame) does not hold back the ones after it.
  std::nth_element(sorted.begin(), sorted.begin() + static_cast<ptrdiff_t>(n - 2),
                   sorted.begin() + static_cast<ptrdiff_t>(n));
  return std::min(capMs, sorted[n - 2] + kMarginMs);
}

}  // namespace ssdl
