#include "platform/sdl/compositor.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using ssdl::Compositor;

// Pixels as 0xAARRGGBB.
constexpr uint32_t kBlack = 0xFF000000, kWhite = 0xFFFFFFFF, kRed = 0xFFFF0000, kBlue = 0xFF0000FF;

struct Frame {
  int w, h;
  std::vector<uint32_t> px;
  Frame(int w_, int h_) : w(w_), h(h_), px(static_cast<size_t>(w_) * h_, 0) {}
  uint32_t at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
};

// Pixels set as they are drawn, premultiplied once first shown.
struct Picture {
  int w, h;
  std::vector<uint32_t> px;
  bool premultiplied = false;
  Picture(int w_, int h_, uint32_t colour)
      : w(w_), h(h_), px(static_cast<size_t>(w_) * h_, colour) {}
  Compositor::Picture view(bool opaque = false) {
    if (!opaque && !premultiplied) Compositor::premultiply(px.data(), w, w, h);
    premultiplied = true;
    return {px.data(), w, w, h, opaque};
  }
};

int channel(uint32_t p, int shift) {
  return static_cast<int>((p >> shift) & 0xFF);
}

// Each channel within `tolerance` of the other's.
::testing::AssertionResult near(uint32_t got, uint32_t want, int tolerance = 1) {
  for (int shift : {0, 8, 16, 24})
    if (std::abs(channel(got, shift) - channel(want, shift)) > tolerance)
      return ::testing::AssertionFailure() << std::hex << "got 0x" << got << ", want 0x" << want;
  return ::testing::AssertionSuccess();
}

TEST(CompositorTest, BlendsFadedAndTranslucentPixelsOverTheFrame) {
  struct Case {
    const char* what;
    uint32_t under, pixel;
    bool opaque;
    int fade;
    uint32_t want;
  } cases[] = {
      {"opaque copied", kBlack, kRed, true, 255, kRed},
      {"an opaque picture's top byte is not read", kBlack, 0x00FF0000, true, 255, kRed},
      {"opaque faded by half", kBlack, kWhite, true, 128, 0xFF808080},
      {"half alpha", kBlue, 0x80FF0000, false, 255, 0xFF80007F},
      {"half alpha faded by half", kBlack, 0x80FFFFFF, false, 128, 0xFF404040},
      {"clear over anything", kBlue, 0x00FFFFFF, false, 255, kBlue},
      {"full alpha", kBlue, kRed, false, 255, kRed},
  };
  for (bool library : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (library ? ", by the library" : ", by hand"));
      Frame f(4, 4);
      Picture p(2, 2, c.pixel);
      Compositor comp;
      comp.setLibrary(library);
      comp.begin(f.px.data(), f.w, f.w, f.h, c.under);
      comp.copy(p.view(c.opaque), 1, 1, c.fade);
      comp.finish();
      EXPECT_TRUE(near(f.at(1, 1), c.want));
      EXPECT_TRUE(near(f.at(2, 2), c.want));
      EXPECT_EQ(f.at(0, 0), c.under);
      EXPECT_EQ(f.at(3, 3), c.under);
    }
  }
}

// Rows long enough to be blended several pixels at a time, and their ends one by one: every
// way of drawing a picture by hand blends each pixel as `over` says, whatever its alpha and
// whatever lies under it.
TEST(CompositorTest, EveryPixelOfARowBlendsAsOneAlone) {
  constexpr int kW = 13, kH = 3;  // 13: groups of four and a tail
  Picture under(kW, kH, 0), picture(kW, kH, 0);
  for (int i = 0; i < kW * kH; ++i) {
    auto n = static_cast<uint32_t>(i);
    under.px[static_cast<size_t>(i)] = 0xFF000000u | (n * 0x0B1D07u & 0xFFFFFFu);
    // Alphas from clear to opaque, colours that differ in each channel.
    uint32_t alpha = n * 255 / (kW * kH - 1);
    picture.px[static_cast<size_t>(i)] = alpha << 24 | (n * 0x2F5B13u & 0xFFFFFFu);
  }
  std::vector<uint32_t> straight = picture.px;  // before premultiplying
  Picture opaque = picture;
  Compositor::Picture opaqueView = opaque.view(true);
  Compositor::Picture translucent = picture.view();
  // The wanted pixel, in real numbers.
  auto want = [&](int i, bool opaque, int fade) {
    uint32_t s = straight[static_cast<size_t>(i)], d = under.px[static_cast<size_t>(i)];
    double a = (opaque ? 255 : channel(s, 24)) / 255.0 * fade / 255.0;
    uint32_t out = kBlack;
    for (int shift : {0, 8, 16}) {
      double c = channel(s, shift) * a + channel(d, shift) * (1 - a);
      out |= static_cast<uint32_t>(std::lround(c)) << shift;
    }
    return out;
  };
  enum class How { Copy, Nearest, Bilinear };
  struct Case {
    const char* what;
    How how;
    bool opaque;
    int fade;
  } cases[] = {
      {"copied", How::Copy, false, 255},
      {"copied, faded", How::Copy, false, 200},
      {"copied, faded nearly out", How::Copy, false, 26},
      {"opaque, faded", How::Copy, true, 90},
      {"mapped, nearest", How::Nearest, false, 255},
      {"mapped, nearest, faded", How::Nearest, false, 130},
      {"opaque, mapped nearest, faded", How::Nearest, true, 130},
      {"mapped, bilinear", How::Bilinear, false, 255},
      {"mapped, bilinear, faded", How::Bilinear, false, 77},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Frame f(kW, kH);
    Compositor comp;
    comp.setLibrary(false);
    comp.begin(f.px.data(), f.w, f.w, f.h, kBlack);
    comp.copy(under.view(true), 0, 0, 255);
    const Compositor::Picture& p = c.opaque ? opaqueView : translucent;
    if (c.how == How::Copy)
      comp.copy(p, 0, 0, c.fade);
    else
      comp.map(p, {1, 0, 0, 1, 0, 0}, c.fade, c.how == How::Nearest);
    comp.finish();
    for (int i = 0; i < kW * kH; ++i)
      ASSERT_TRUE(near(f.px[static_cast<size_t>(i)], want(i, c.opaque, c.fade), 2))
          << std::dec << i;
  }
}

TEST(CompositorTest, FillsBlendByTheirAlphaAndKeepToTheClip) {
  Frame f(8, 8);
  Compositor comp;
  comp.begin(f.px.data(), f.w, f.w, f.h, kBlack);
  comp.setClip({2, 2, 4, 4});
  comp.fill({0, 0, 8, 8}, kWhite, 255);  // clipped to the inner square
  comp.fill({0, 0, 4, 8}, kRed, 128);    // half red over the left half of it
  Picture p(8, 8, kBlue);
  comp.copy(p.view(true), -3, 5, 255);  // one row of it lands inside the clip
  comp.finish();
  EXPECT_EQ(f.at(1, 1), kBlack);
  EXPECT_EQ(f.at(6, 6), kBlack);
  EXPECT_TRUE(near(f.at(3, 3), 0xFFFF7F7F));
  EXPECT_EQ(f.at(4, 3), kWhite);
  EXPECT_EQ(f.at(4, 5), kBlue);
  EXPECT_EQ(f.at(5, 5), kWhite);  // the picture ends at x = 4
  EXPECT_EQ(f.at(4, 6), kBlack);
}

// Magnified, rotated or not, a picture's pixels land where the map puts them, and its edges
// fade to what is under it, never through another colour: sampling blends premultiplied
// pixels.
TEST(CompositorTest, MappedPicturesLandWhereTheMapPutsThemWithoutFringes) {
  struct Case {
    const char* what;
    rt::Affine m;
    int insideX, insideY, outsideX, outsideY;
  } cases[] = {
      {"magnified four times", {4, 0, 0, 4, 8, 8}, 10, 10, 30, 30},
      {"a quarter turn", {0, 4, -4, 0, 24, 8}, 20, 10, 2, 2},
      {"turned 30 degrees", rt::Affine::fromParts(16, 4, 4, 4, 30), 15, 12, 2, 30},
      {"mirrored", {-4, 0, 0, 4, 24, 8}, 20, 10, 30, 30},
  };
  for (bool nearest : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (nearest ? ", nearest" : ", bilinear"));
      Frame f(32, 32);
      Picture p(4, 4, 0xFFFFFFFF);
      // A clear texel (its colour must not show) and a translucent one: the white around them
      // must stay white.
      p.px[0] = 0x00FF0000;
      p.px[5] = 0x80FFFFFF;
      Compositor comp;
      comp.begin(f.px.data(), f.w, f.w, f.h, kWhite);
      comp.map(p.view(), c.m, 255, nearest);
      comp.finish();
      for (uint32_t px : f.px) ASSERT_EQ(px, kWhite) << std::hex << px;
      // The same picture in red over black: inside is red, outside stays black.
      Picture red(4, 4, kRed);
      comp.begin(f.px.data(), f.w, f.w, f.h, kBlack);
      comp.map(red.view(), c.m, 255, nearest);
      comp.finish();
      EXPECT_EQ(f.at(c.insideX, c.insideY), kRed);
      EXPECT_EQ(f.at(c.outsideX, c.outsideY), kBlack);
    }
}

// Threads composite the same frame as one; the library (where built with it) the same as
// the hand-written loops, to within rounding.
TEST(CompositorTest, ThreadsCompositeTheSameFrameAsOne) {
  auto compose = [](unsigned threads, bool library = true) {
    Frame f(97, 131);  // bands that do not divide it evenly
    Picture p(40, 30, 0x80FF8040);
    for (int i = 0; i < 40 * 30; i += 7) p.px[static_cast<size_t>(i)] = 0xFF2080FF;
    ssdl::WorkerPool pool(threads - 1);
    Compositor comp(&pool, threads);
    comp.setLibrary(library);
    for (int frame = 0; frame < 3; ++frame) {  // the pool is used again
      comp.begin(f.px.data(), f.w, f.w, f.h, kBlack);
      comp.fill({5, 5, 80, 120}, kWhite, 200);
      comp.map(p.view(), rt::Affine::fromParts(50, 10, 2.2, 2.2, 37 + frame), 230);
      comp.copy(p.view(), 30, 90, 180);
      comp.finish();
    }
    return f.px;
  };
  std::vector<uint32_t> one = compose(1);
  EXPECT_EQ(compose(4), one);
  EXPECT_EQ(compose(8), one);
  std::vector<uint32_t> byHand = compose(1, false);
  for (size_t i = 0; i < one.size(); ++i) ASSERT_TRUE(near(one[i], byHand[i])) << i;
}

// Beneath an opaque picture nothing is drawn, and beside it everything is: a translucent
// fill wider than it, a picture partly under it, in bands it covers wholly or in part.
TEST(CompositorTest, AnOpaquePictureHidesOnlyWhatLiesBeneathIt) {
  Frame f(64, 40);
  Picture cover(32, 20, kRed), under(40, 8, 0x80FFFFFF);
  Compositor comp;
  comp.begin(f.px.data(), f.w, f.w, f.h, kBlack);
  comp.fill({0, 0, 64, 40}, kBlue, 128);
  comp.copy(under.view(), 20, 4, 255);
  comp.copy(cover.view(true), 16, 5, 255);
  comp.finish();
  struct Point {
    int x, y;
    uint32_t want;
  } points[] = {
      {20, 10, kRed},       {47, 24, kRed},       {16, 5, kRed},       {15, 10, 0xFF000080},
      {48, 10, 0xFF8080BF}, {30, 30, 0xFF000080}, {30, 4, 0xFF8080BF}, {50, 6, 0xFF8080BF},
      {59, 11, 0xFF8080BF}, {60, 6, 0xFF000080},
  };
  for (const Point& p : points) EXPECT_TRUE(near(f.at(p.x, p.y), p.want)) << p.x << ", " << p.y;
}

// What an opaque picture covers is left out beneath it, and that changes no pixel: each frame
// is the same as with the cover's pixels given as translucent ones of full alpha, which hide
// nothing. Over bands it covers wholly and in part, its edges (which bilinear sampling fades
// into what lies under them) and what it does not cover at all.
TEST(CompositorTest, WhatAnOpaquePictureCoversIsLeftOutWithoutChangingAPixel) {
  Picture cover(9, 7, kRed), star(20, 14, 0x80FF8040), card(30, 6, kBlue);
  for (int i = 0; i < 9 * 7; i += 5) cover.px[static_cast<size_t>(i)] = 0xFF20C0E0u;
  Picture solid = cover;  // the same pixels, as translucent ones: they hide nothing
  struct Case {
    const char* what;
    rt::Affine m;
    int alpha;
    bool nearest;
  } cases[] = {
      {"scaled up, bilinear", {2.5, 0, 0, 3, 6.3, 4.6}, 255, false},
      {"scaled up, nearest", {2.5, 0, 0, 3, 6.3, 4.6}, 255, true},
      {"scaled down", {0.6, 0, 0, 0.5, 20, 30}, 255, false},
      {"mirrored", {-3, 0, 0, 2.2, 44, 9}, 255, false},
      {"over every band, wider than the frame", {6, 0, 0, 7, -3, -1}, 255, false},
      {"faded: covers nothing", {2.5, 0, 0, 3, 6.3, 4.6}, 200, false},
      {"turned: covers nothing", rt::Affine::fromParts(20, 20, 2.5, 3, 30), 255, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto compose = [&](bool opaque) {
      Frame f(47, 50);
      Compositor comp;
      comp.setLibrary(false);
      comp.begin(f.px.data(), f.w, f.w, f.h, kBlack);
      comp.fill({0, 0, 47, 50}, kWhite, 255);
      comp.fill({3, 2, 40, 45}, kBlue, 100);
      comp.copy(star.view(), 4, 3, 255);
      comp.copy(card.view(true), 12, 18, 255);
      comp.map(opaque ? cover.view(true) : solid.view(), c.m, c.alpha, c.nearest);
      comp.copy(star.view(), 25, 30, 140);  // above the cover
      comp.finish();
      return f.px;
    };
    std::vector<uint32_t> hidden = compose(true), drawn = compose(false);
    for (size_t i = 0; i < drawn.size(); ++i)
      ASSERT_EQ(hidden[i], drawn[i]) << std::dec << i % 47 << ", " << i / 47;
  }
}

TEST(CompositorTest, WhatCannotBeSeenDrawsNothing) {
  Frame f(16, 16);
  Picture p(4, 4, kRed);
  ssdl::WorkerPool pool(1);
  Compositor comp(&pool, 2);
  comp.begin(f.px.data(), f.w, f.w, f.h, kBlue);
  comp.map(p.view(), {0, 0, 0, 0, 4, 4}, 255);     // flattened to nothing
  comp.map(p.view(), {1, 0, 0, 1, 1e12, 4}, 255);  // far off the frame
  comp.map(p.view(), {1, 0, 0, 1, NAN, 4}, 255);
  comp.copy(p.view(), 40, 40, 255);
  comp.copy(p.view(), 4, 4, 0);  // faded out
  comp.fill({-20, -20, 10, 10}, kRed, 255);
  // Near int's limits: a box's far edge would overflow.
  comp.copy(p.view(), INT_MAX - 2, 4, 255);
  comp.copy(p.view(), 4, INT_MAX - 1, 255);
  comp.fill({INT_MAX - 5, 0, 100, 100}, kRed, 255);
  comp.fill({INT_MIN, 0, INT_MAX, 4}, kRed, 255);
  comp.map(p.view(), {1, 0, 0, 1, 2147483000.0, 4}, 255);
  comp.finish();
  for (uint32_t px : f.px) ASSERT_EQ(px, kBlue);
}

}  // namespace

// Frames composited one after another into the same target, drawing only what changed, hold
// the same pixels as each composited whole into a fresh one; what is left out of the changed
// rectangles is what the frame before showed there.
TEST(CompositorTest, FramesDrawnOnlyWhereTheyChangedMatchFramesDrawnWhole) {
  Picture star(6, 5, 0x80FF8040), card(12, 9, kBlue), cover(40, 30, kRed);
  for (int i = 0; i < 6 * 5; i += 4) star.px[static_cast<size_t>(i)] = 0xFF2080FF;
  auto view = [](Picture& p, bool opaque, uint64_t id) {
    Compositor::Picture v = p.view(opaque);
    v.id = id;
    return v;
  };
  using Draw = void (*)(Compositor&, int frame, Picture&, Picture&, Picture&, decltype(view)&);
  struct Case {
    const char* what;
    int frames;
    Draw draw;
    int w = 40, h = 30;
    int resizedFrom = -1;  // from this frame on, the target is 33 x 47
  } cases[] = {
      {"a picture that moves over one that stands", 4,
       [](Compositor& c, int f, Picture& s, Picture& k, Picture&, auto& v) {
         c.copy(v(k, true, 2), 3, 3, 255);
         c.copy(v(s, false, 1), 5 + 7 * f, 4 + 3 * f, 255);
       }},
      {"a picture turned a little more each frame", 3,
       [](Compositor& c, int f, Picture& s, Picture&, Picture&, auto& v) {
         c.fill({0, 0, 40, 30}, kWhite, 255);
         c.map(v(s, false, 1), rt::Affine::fromParts(20, 15, 2, 2, 10.0 * f), 255);
       }},
      {"a turn that comes to rest (sampled nearest, then bilinear)", 3,
       [](Compositor& c, int f, Picture& s, Picture&, Picture&, auto& v) {
         c.map(v(s, false, 1), rt::Affine::fromParts(20, 15, 3, 3, f < 1 ? 15.0 : 20.0), 255,
               f < 2);
       }},
      {"a picture that comes and goes under another", 4,
       [](Compositor& c, int f, Picture& s, Picture& k, Picture&, auto& v) {
         if (f % 2) c.copy(v(k, true, 2), 10, 8, 255);
         c.copy(v(s, false, 1), 12, 10, 255);
       }},
      {"a fading picture and a fading fill", 4,
       [](Compositor& c, int f, Picture& s, Picture&, Picture&, auto& v) {
         c.fill({2, 2, 20, 20}, kWhite, 250 - 60 * f);
         c.copy(v(s, false, 1), 20, 12, 60 * f);
       }},
      {"a cover over everything, then gone", 4,
       [](Compositor& c, int f, Picture& s, Picture& k, Picture& o, auto& v) {
         c.copy(v(k, true, 2), 1, 1, 255);
         c.copy(v(s, false, 1), 30, 20, 255);
         if (f == 1 || f == 2) c.copy(v(o, true, 3), 0, 0, 255);
       }},
      {"pixels that may have changed (no id)", 3,
       [](Compositor& c, int f, Picture& s, Picture&, Picture&, auto& v) {
         s.px[0] = 0xFF000000u | static_cast<uint32_t>(0x40 * f);
         c.copy(v(s, true, 0), 8, 8, 255);
       }},
      {"two pictures that change places", 3,
       [](Compositor& c, int f, Picture& s, Picture& k, Picture&, auto& v) {
         if (f == 1) {
           c.copy(v(s, false, 1), 6, 6, 255);
           c.copy(v(k, true, 2), 4, 4, 255);
         } else {
           c.copy(v(k, true, 2), 4, 4, 255);
           c.copy(v(s, false, 1), 6, 6, 255);
         }
       }},
      {"the target resized", 4,
       [](Compositor& c, int f, Picture& s, Picture& k, Picture&, auto& v) {
         c.copy(v(k, true, 2), 2, 2, 255);
         c.copy(v(s, false, 1), 20, 3 + f, 255);
       },
       40, 30, 2},
  };
  for (bool library : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (library ? ", by the library" : ", by hand"));
      std::vector<uint32_t> kept(64 * 64, 0), before;
      ssdl::WorkerPool pool(2);
      Compositor damaged(&pool, 3);
      damaged.setLibrary(library);
      for (int f = 0; f < c.frames; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        bool resized = c.resizedFrom >= 0 && f >= c.resizedFrom;
        int w = resized ? 33 : c.w, h = resized ? 47 : c.h;
        before = kept;
        damaged.begin(kept.data(), w, w, h, kBlack);
        c.draw(damaged, f, star, card, cover, view);
        damaged.finish();
        std::vector<Compositor::Rect> changed = damaged.takeChanged();

        Frame whole(w, h);
        Compositor fresh;
        fresh.setLibrary(library);
        fresh.begin(whole.px.data(), w, w, h, kBlack);
        c.draw(fresh, f, star, card, cover, view);
        fresh.finish();
        for (int y = 0; y < h; ++y) {
          for (int x = 0; x < w; ++x) {
            size_t at = static_cast<size_t>(y) * w + x;
            ASSERT_EQ(kept[at], whole.at(x, y)) << x << ", " << y;
            bool inChanged = std::any_of(changed.begin(), changed.end(), [&](const auto& r) {
              return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
            });
            if (!inChanged) {
              ASSERT_EQ(kept[at], before[at]) << x << ", " << y << " not shown";
            }
          }
        }
      }
    }
  }
}

// The changed part is what changed: nothing for a frame like the one before, and for a small
// picture that moves, its old and new places (in whole bands of rows at most), not the width
// between two that move far apart.
TEST(CompositorTest, WhatChangesIsOnlyWhereFramesDiffer) {
  Frame f(400, 64);
  Picture a(8, 8, kRed), b(8, 8, kBlue), back(400, 64, kWhite);
  auto frame = [&](Compositor& c, int ax, int bx) {
    c.begin(f.px.data(), f.w, f.w, f.h, kBlack);
    Compositor::Picture vb = back.view(true), va = a.view(true), vbb = b.view(true);
    vb.id = 1, va.id = 2, vbb.id = 3;
    c.copy(vb, 0, 0, 255);
    c.copy(va, ax, 20, 255);
    c.copy(vbb, bx, 20, 255);
    c.finish();
    long long area = 0;
    for (const Compositor::Rect& r : c.takeChanged()) area += static_cast<long long>(r.w) * r.h;
    return area;
  };
  Compositor comp;
  EXPECT_EQ(frame(comp, 10, 380), 400 * 64);  // the first frame is whole
  EXPECT_EQ(frame(comp, 10, 380), 0);
  long long moved = frame(comp, 12, 378);
  EXPECT_GT(moved, 0);
  EXPECT_LE(moved, 2 * 10 * 32);  // two spans of 10 columns over at most two bands
  comp.forget();
  EXPECT_EQ(frame(comp, 12, 378), 400 * 64);
}
