#pragma once

#include <optional>

#include "platform/geometry.hpp"

namespace ssdl {

// Where the fixed 800 x 480 stage sits in the output: scaled uniformly to fit, centred, with
// black bars on the two sides that are left over.
struct Letterbox {
  double scale = 1;     // output pixels per stage unit
  double x = 0, y = 0;  // top-left of the stage, in output pixels
  int outputW = 0, outputH = 0;

  // For an output (drawable) of w x h pixels.
  static Letterbox fit(int outputW, int outputH);

  // Stage units to output pixels.
  rt::Affine stageToOutput() const { return {scale, 0, 0, scale, x, y}; }
  // The stage's rectangle in whole output pixels (what is cleared and clipped to).
  struct PixelRect {
    int x, y, w, h;
  };
  PixelRect stagePixels() const;

  // A point in window coordinates (which differ from output pixels on HiDPI screens) to
  // stage units; nullopt when it falls in a bar or outside the window.
  std::optional<rt::Point> windowToStage(double wx, double wy, int windowW, int windowH) const;
  // An output pixel position to stage units; nullopt in a bar.
  std::optional<rt::Point> outputToStage(double px, double py) const;
};

// Where the stage lies in a window: its letterbox in the drawable's pixels, and the window's
// size in its own coordinates, in which mouse events come (they differ on HiDPI screens).
struct WindowPlacement {
  Letterbox box;
  int windowW = 0, windowH = 0;

  // A point in window coordinates as a stage point; nullopt in the bars or off the window.
  std::optional<rt::Point> stagePoint(double windowX, double windowY) const {
    return box.windowToStage(windowX, windowY, windowW, windowH);
  }
  // A finger's point (0 to 1 across the window) as a stage point.
  std::optional<rt::Point> fingerPoint(double x, double y) const {
    return stagePoint(x * windowW, y * windowH);
  }
};

}  // namespace ssdl
