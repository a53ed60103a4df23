#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "platform/sdl/svg_raster.hpp"
#include "platform/sdl/text_raster.hpp"
#include "sdl_fixture.hpp"

namespace {

using sdl_test::near;
using sdl_test::pixelAt;

struct Extent {
  int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
};

Extent opaqueExtent(SDL_Surface& s) {
  Extent e;
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w; ++x)
      if (pixelAt(s, x, y).a > 128) {
        e.left = std::min(e.left, x);
        e.right = std::max(e.right, x);
        e.top = std::min(e.top, y);
        e.bottom = std::max(e.bottom, y);
      }
  return e;
}

class TextTest : public testing::Test {
 protected:
  ssdl::Raster render(const char* name, double scale) {
    const rt::Symbol* s = library.find(name);
    EXPECT_NE(s, nullptr);
    auto r = text.render(s->text, library.fonts().at(s->text.font), scale);
    EXPECT_TRUE(r.surface) << name;
    return r;
  }
  sdl_test::TtfSession ttf;
  rt::Library library = sdl_test::fixtureLibrary();
  rt::MemoryLog log;
  ssdl::TextRasteriser text{log};
};

struct AlignCase {
  const char* symbol;
  double scale;
};

TEST_F(TextTest, LinesAreAlignedInTheBoxAndCentredVertically) {
  const AlignCase cases[] = {
      {"left_label", 1}, {"right_label", 1}, {"c_label", 1}, {"left_label", 2.5}, {"c_label", 2}};
  for (const auto& c : cases) {
    auto r = render(c.symbol, c.scale);
    if (!r.surface) continue;
    const rt::TextArt& t = library.find(c.symbol)->text;
    Extent e = opaqueExtent(*r.surface);
    double ox = -r.originX * c.scale, oy = -r.originY * c.scale;  // box corner in the surface
    double boxW = t.width * c.scale, boxH = t.height * c.scale;
    double slack = 4 * c.scale + t.outline * c.scale;
    double want = t.align == rt::Align::Left ? 0 : t.align == rt::Align::Right ? boxW : boxW / 2;
    double got = t.align == rt::Align::Left    ? e.left - ox
                 : t.align == rt::Align::Right ? e.right - ox
                                               : (e.left + e.right) / 2.0 - ox;
    EXPECT_NEAR(got, want, slack) << c.symbol;
    // Glyph ink sits a little off the line box's centre; a few pixels at this size.
    EXPECT_NEAR((e.top + e.bottom) / 2.0 - oy, boxH / 2, 4 * c.scale + 2) << c.symbol;
  }
}

TEST_F(TextTest, TwoLinesAtTwiceTheScaleAreTwiceAsLarge) {
  auto one = render("c_label", 1), two = render("c_label", 2);
  Extent a = opaqueExtent(*one.surface), b = opaqueExtent(*two.surface);
  EXPECT_NEAR(b.right - b.left, 2 * (a.right - a.left), 6);
  EXPECT_NEAR(b.bottom - b.top, 2 * (a.bottom - a.top), 6);
  EXPECT_GT(a.bottom - a.top, 40) << "two lines of 24-unit text";
}

TEST_F(TextTest, TheOutlineIsDrawnUnderTheFill) {
  auto r = render("c_label", 2);
  int fill = 0, outline = 0;
  for (int y = 0; y < r.surface->h; ++y)
    for (int x = 0; x < r.surface->w; ++x) {
      auto p = pixelAt(*r.surface, x, y);
      if (p.a < 250) continue;
      fill += near(p, {255, 255, 255, 255}, 10);
      outline += near(p, {0x6a, 0x1b, 0x7e, 255}, 10);
    }
  EXPECT_GT(fill, 300) << "white fill on top";
  EXPECT_GT(outline, 300) << "purple outline around it";
}

bool samePixels(const SDL_Surface& a, const SDL_Surface& b) {
  if (a.w != b.w || a.h != b.h) return false;
  for (int y = 0; y < a.h; ++y)
    if (std::memcmp(static_cast<const uint8_t*>(a.pixels) + static_cast<ptrdiff_t>(y) * a.pitch,
                    static_cast<const uint8_t*>(b.pixels) + static_cast<ptrdiff_t>(y) * b.pitch,
                    static_cast<size_t>(a.w) * 4) != 0)
      return false;
  return true;
}

// A font file's fonts are set to each size asked for. Text scaled over time keeps them two
// (fill and outline), and a size set again, after others with and without outlines, draws
// what a font opened at that size draws.
TEST_F(TextTest, TextAtManySizesIsDrawnAsByFontsOpenedAtEachSize) {
  const char* symbols[] = {"left_label", "c_label"};  // plain, outlined
  const double sizes[] = {0.8, 1, 2.5, 1, 3.7, 0.8, 2.5};
  for (int round = 0; round < 2; ++round)
    for (double scale : sizes)
      for (const char* symbol : symbols) {
        auto r = render(symbol, scale);
        ASSERT_TRUE(r.surface) << symbol << " at " << scale;
        ssdl::TextRasteriser fresh{log};
        const rt::TextArt& t = library.find(symbol)->text;
        auto want = fresh.render(t, library.fonts().at(t.font), scale);
        ASSERT_TRUE(want.surface);
        EXPECT_TRUE(samePixels(*r.surface, *want.surface)) << symbol << " at " << scale;
        EXPECT_LE(text.openFonts(), 2u);
      }
  EXPECT_EQ(log.lines().size(), 0u);
}

// A font stays open for the next text only while it is set to kMaxKeptFontPixels or less: a
// large one is closed once its render returns, whole, with its outline font, and the next
// text opens it again.
TEST_F(TextTest, FontsOfLargeTextAreClosedOnceTheRenderReturns) {
  constexpr int kKept = ssdl::TextRasteriser::kMaxKeptFontPixels;
  struct Case {
    const char* symbol;  // left_label is plain, c_label outlined
    int pixels;
    size_t open;  // fonts open after it
  };
  const Case cases[] = {
      {"left_label", kKept, 1},  {"c_label", kKept, 2},     {"left_label", kKept + 1, 0},
      {"c_label", kKept + 1, 0}, {"c_label", 4 * kKept, 0},
  };
  const rt::TextArt& other = library.find("left_label")->text;
  for (const auto& c : cases) {
    ssdl::TextRasteriser fresh{log};
    const rt::TextArt& t = library.find(c.symbol)->text;
    fresh.render(other, library.fonts().at(other.font), 30 / other.size);  // its fill font
    auto r = fresh.render(t, library.fonts().at(t.font), c.pixels / t.size);
    ASSERT_TRUE(r.surface) << c.symbol << " at " << c.pixels << " px";
    EXPECT_GT(opaqueExtent(*r.surface).right, 0) << c.symbol << " at " << c.pixels << " px";
    EXPECT_EQ(fresh.openFonts(), c.open) << c.symbol << " at " << c.pixels << " px";
    auto after = fresh.render(other, library.fonts().at(other.font), 30 / other.size);
    EXPECT_GT(opaqueExtent(*after.surface).right, 0) << "after " << c.symbol;
  }
}

// Art at a size that would take gigabytes at the scale asked for is rasterised smaller, within
// the bounds, and says at which scale.
TEST_F(TextTest, ArtTooLargeForTheRasterBoundsIsRasterisedSmaller) {
  rt::TextArt big = library.find("c_label")->text;
  big.width = big.height = rt::Library::kMaxSide;
  big.size = rt::Library::kMaxTextSize;
  rt::TextArt longLine = library.find("left_label")->text;
  longLine.text = std::string(rt::Library::kMaxTextLength, 'W');
  const std::filesystem::path font = library.fonts().at(big.font);

  rt::ShapeArt hugeShape;
  hugeShape.width = hugeShape.height = rt::Library::kMaxSide;
  hugeShape.svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="4096" height="4096">)"
                  R"(<rect width="4096" height="4096" fill="#f6a"/></svg>)";
  std::string error;
  struct Case {
    const char* what;
    double asked;
    std::function<ssdl::Raster(double)> rasterise;
  };
  const Case cases[] = {
      {"text box", 4, [&](double s) { return text.render(big, font, s); }},
      {"long line", 2, [&](double s) { return text.render(longLine, font, s); }},
      {"shape", 3, [&](double s) { return ssdl::rasteriseShape(hugeShape, s, error); }},
      {"turned shape", 3,
       [&](double s) { return ssdl::rasteriseShapeTurned(hugeShape, s, 30, error); }},
  };
  for (const Case& c : cases) {
    ssdl::Raster raster = c.rasterise(c.asked);
    ASSERT_TRUE(raster.surface) << c.what << " " << error;
    double pixels = static_cast<double>(raster.surface->w) * raster.surface->h;
    EXPECT_LE(pixels, ssdl::kMaxRasterPixels * 1.01) << c.what;
    EXPECT_LE(std::max(raster.surface->w, raster.surface->h), ssdl::kMaxRasterSide) << c.what;
    EXPECT_LT(raster.scale, c.asked) << c.what;
  }
}

}  // namespace
