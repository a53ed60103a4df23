#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace ssdl {

// The work of each frame drawn (input, ticks, drawing and presenting; not the sleep between
// frames), gathered in 0.1 ms bins so that a run of any length takes the same memory. The
// median and the 99th percentile are read to the bin; the worst is exact.
class FrameStats {
 public:
  static constexpr double kBinMs = 0.1;
  static constexpr size_t kBins = 5000;  // up to 500 ms; longer frames count in the last bin

  // `atMs`: the game time of the frame, kept for the worst.
  void add(double ms, int64_t atMs = 0);
  uint64_t count() const { return count_; }
  double worstMs() const { return worst_; }
  int64_t worstAtMs() const { return worstAt_; }
  // The upper edge of the bin that holds the q-quantile (0 < q <= 1); 0 with no frames.
  double quantileMs(double q) const;
  // Frames whose work took longer than `ms` (read to the bin: ms is rounded to one).
  uint64_t countOver(double ms) const;
  // "N frames, work per frame: median A ms, 99th percentile B ms, K over 33 ms, worst C ms at
  // game time T ms": 33 ms is a frame at 30 per second.
  std::string summary() const;

 private:
  std::array<uint32_t, kBins> bins_{};
  uint64_t count_ = 0;
  double worst_ = 0;
  int64_t worstAt_ = 0;
};

// When to show an animation frame: a frame's work varies (new art, more layers), and each
// shown as soon as it is drawn passes that variation on to the intervals the player sees.
// Frames are held to about what the recent ones needed (the second slowest of the last 64,
// a little over; at most half a tick), so that nearly all of them are shown a steady time
// after their tick and the intervals keep to the ticks'.
class PresentPacer {
 public:
  static constexpr size_t kFrames = 64;
  static constexpr double kMarginMs = 0.5;

  // A tick's frame: its work from the start of the pass until drawn, not counting the hold.
  void add(double workMs);
  // How long after the start of its pass a tick's frame is shown, at most `capMs` (0 until
  // enough frames are known).
  double holdMs(double capMs) const;

 private:
  std::array<double, kFrames> recent_{};
  size_t count_ = 0;
};

}  // namespace ssdl
