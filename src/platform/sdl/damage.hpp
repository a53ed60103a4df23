#pragma once

#include <vector>

namespace ssdl {

// The part of a frame that changed, kept in bands of rows as the compositor cuts the frame:
// per band the rows it touches and a few spans of columns. Far-apart changes in one band stay
// apart (up to kSpans of them; past that the two nearest are joined), so a small change at
// each end of the frame does not repaint what lies between.
class Damage {
 public:
  struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
  };
  struct Span {
    int x0, x1;  // columns [x0, x1)
  };
  struct Band {
    int y0 = 0, y1 = 0;  // rows [y0, y1) of it that changed; none when equal
    std::vector<Span> spans;
  };
  static constexpr int kSpans = 4;

  explicit Damage(int bandRows) : bandRows_(bandRows) {}

  // Nothing changed over a w x h frame.
  void reset(int w, int h);
  // Nothing changed, over the same frame.
  void clear() { reset(w_, h_); }
  // All of it changed.
  void addAll() { add({0, 0, w_, h_}); }
  void add(const Rect& r);
  void add(const Damage& other);
  bool empty() const;
  int bandRows() const { return bandRows_; }
  const std::vector<Band>& bands() const { return bands_; }
  // The changed part as rectangles, a band's span joined with the same span of the band
  // below where the rows meet.
  std::vector<Rect> rects() const;
  // Changed pixels (as rects() covers them).
  long long area() const;

 private:
  int bandRows_;
  int w_ = 0, h_ = 0;
  std::vector<Band> bands_;
};

}  // namespace ssdl
