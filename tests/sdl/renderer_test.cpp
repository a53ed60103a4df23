#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <tuple>

#include "platform/sdl/draw_list_renderer.hpp"
#include "sdl_fixture.hpp"

namespace {

using sdl_test::near;
using sdl_test::pixelAt;
using sdl_test::Rgba;

// A software renderer on a surface, drawing fixture art: with SDL's own calls, as on a GPU,
// or composited by the game into the surface, as in software rendering.
class RendererTest : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override { setOutput(800, 480); }
  void setOutput(int w, int h) {
    drawer.reset();
    renderer.reset();
    surface.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    renderer.reset(SDL_CreateSoftwareRenderer(surface.get()));
    ASSERT_TRUE(renderer) << SDL_GetError();
    ssdl::DrawListRenderer::SoftwareTarget target;
    if (GetParam()) target = [s = surface.get()] { return s; };
    drawer =
        std::make_unique<ssdl::DrawListRenderer>(renderer.get(), library, log, target, kBudget);
  }
  // The cases weigh the fixture's art against a budget of 16 MB, the floor at these small
  // outputs, and a headroom of one screen.
  static constexpr ssdl::TextureBudget kBudget{3, 16u << 20};
  rt::DrawItem shape(const char* name, rt::Affine m, float alpha = 1) {
    const rt::Symbol* s = library.find(name);
    EXPECT_NE(s, nullptr) << name;
    return {rt::DrawItem::Kind::Shape, s, nullptr, m, alpha};
  }
  ssdl::DrawListRenderer::Stats draw(const rt::DrawList& list, bool exact = false) {
    auto stats = drawer->render(list, ssdl::Letterbox::fit(surface->w, surface->h), exact);
    EXPECT_EQ(stats.composited, GetParam());
    return stats;
  }
  rt::DrawItem text(const char* name, rt::Affine m) {
    return {rt::DrawItem::Kind::Text, library.find(name), nullptr, m, 1};
  }
  // Calls prepare until all the stand-ins are made exact; how many pictures that made.
  int prepareAll() {
    int made = 0;
    for (int i = 0; i < 2500 && drawer->wantsPreparation(); ++i) {
      made += drawer->prepare(UINT64_MAX);
      if (drawer->wantsPreparation()) SDL_Delay(2);
    }
    return made;
  }
  // Calls makeAhead until all it can make is made (false if that takes over five seconds).
  // `naming`: as ComingSoon::naming, which changes whenever the game names other art.
  bool makeAheadUntilDone(const rt::DrawList& art, const ssdl::Letterbox& box,
                          uint64_t naming = 0) {
    for (int i = 0; i < 2500; ++i) {
      if (drawer->makeAhead(named(art), box, naming) == 0) return true;
      SDL_Delay(2);
    }
    return false;
  }
  // Art as the game names it coming, the most wanted first.
  static std::vector<ssdl::Coming> named(const rt::DrawList& art) {
    std::vector<ssdl::Coming> out;
    for (const rt::DrawItem& item : art) out.push_back({item, ssdl::Coming::Source::Named});
    return out;
  }
  Rgba at(double x, double y) {
    return pixelAt(*surface, static_cast<int>(x), static_cast<int>(y));
  }

  sdl_test::TtfSession ttf;
  rt::Library library = sdl_test::fixtureLibrary();
  rt::MemoryLog log;
  ssdl::SurfacePtr surface;
  ssdl::RendererPtr renderer;
  std::unique_ptr<ssdl::DrawListRenderer> drawer;
};

constexpr Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kYellow{255, 255, 0, 255};

enum class Via { Copy, Scaled, Rotated, Geometry };

struct TransformCase {
  const char* name;
  rt::Affine m;
  Via via;
};

// The quad fixture is 40 x 40 units: red, green / blue, yellow. Wherever a transform puts a
// quadrant's centre, that quadrant's colour must be drawn, through the cheapest exact call.
TEST_P(RendererTest, EveryTransformPutsEachQuadrantWhereItMaps) {
  const TransformCase cases[] = {
      {"identity", rt::Affine::fromParts(100, 100, 1, 1, 0), Via::Copy},
      {"fractional position snaps", rt::Affine::fromParts(100.4, 90.6, 1, 1, 0), Via::Copy},
      {"34.5 pixels wide is drawn as 35", rt::Affine::fromParts(150, 20, 0.8625, 0.8625, 0),
       Via::Copy},
      {"uniform scale is rasterised at that scale", rt::Affine::fromParts(200, 100, 2, 2, 0),
       Via::Copy},
      {"non-uniform scale", rt::Affine::fromParts(300, 100, 2, 1, 0), Via::Scaled},
      {"quarter turn", rt::Affine::fromParts(500, 100, 1, 1, 90), Via::Rotated},
      {"thirty degrees, scaled", rt::Affine::fromParts(600, 150, 1.5, 1.5, 30), Via::Rotated},
      {"half turn", rt::Affine::fromParts(700, 100, 1, 1, 180), Via::Rotated},
      {"mirrored left-right", rt::Affine::fromParts(100, 300, -1, 1, 0), Via::Rotated},
      {"mirrored top-bottom", rt::Affine::fromParts(200, 300, 1, -1, 0), Via::Rotated},
      {"mirrored and turned", rt::Affine::fromParts(300, 300, -1, 1, 45), Via::Rotated},
      {"shear", rt::Affine{1, 0, 0.6, 1, 400, 300}, Via::Geometry},
      {"turned non-uniform scale", rt::Affine::fromParts(600, 320, 2, 1, 30), Via::Geometry},
  };
  for (const auto& c : cases) {
    setOutput(800, 480);  // each case on its own, not as frames of one animation
    auto stats = draw({shape("f_quad", c.m)});
    switch (c.via) {
      case Via::Copy:
        EXPECT_EQ(stats.copies, 1) << c.name;
        EXPECT_EQ(stats.scaled, 0) << c.name;
        break;
      case Via::Scaled:
        EXPECT_EQ(stats.scaled, 1) << c.name;
        EXPECT_EQ(stats.rotated + stats.geometry, 0) << c.name;
        break;
      case Via::Rotated:
        EXPECT_EQ(stats.rotated, 1) << c.name;
        break;
      case Via::Geometry:
        EXPECT_EQ(stats.geometry, 1) << c.name;
        break;
    }
    const std::pair<rt::Point, Rgba> samples[] = {
        {{10, 10}, kRed}, {{30, 10}, kGreen}, {{10, 30}, kBlue}, {{30, 30}, kYellow}};
    for (const auto& [p, colour] : samples) {
      rt::Point q = c.m.apply(p);
      Rgba got = at(q.x, q.y);
      EXPECT_TRUE(near(got, colour)) << c.name << " at art (" << p.x << "," << p.y << "): got "
                                     << got.r << "," << got.g << "," << got.b;
    }
  }
}

// Rotation in software rendering costs as much as several copies on every frame: art that
// rests at a turn is rasterised turned and copied; a turn in motion rotates an upright texture.
TEST_P(RendererTest, ArtAtRestAtATurnIsRasterisedTurnedAndCopied) {
  const rt::Affine m = rt::Affine::fromParts(600, 150, 1.5, 1.5, 30);
  auto moving = draw({shape("f_quad", m)});
  EXPECT_EQ(moving.rotated, 1);
  auto resting = draw({shape("f_quad", m)});
  EXPECT_EQ(resting.turned, 1);
  EXPECT_EQ(resting.rotated, 0);
  EXPECT_EQ(resting.copies, 1);
  const std::pair<rt::Point, Rgba> samples[] = {
      {{10, 10}, kRed}, {{30, 10}, kGreen}, {{10, 30}, kBlue}, {{30, 30}, kYellow}};
  for (const auto& [p, colour] : samples) {
    rt::Point q = m.apply(p);
    EXPECT_TRUE(near(at(q.x, q.y), colour)) << "art (" << p.x << "," << p.y << ")";
  }
  EXPECT_EQ(draw({shape("f_quad", m)}).rasterised, 0) << "cached";
  for (int i = 1; i <= 10; ++i) {
    auto f = draw({shape("f_quad", rt::Affine::fromParts(600, 150, 1.5, 1.5, 30 + i * 2))});
    EXPECT_EQ(f.turned, 0) << i;
    EXPECT_EQ(f.rasterised, 0) << i << ": turning draws from the upright texture";
  }
}

TEST_P(RendererTest, NothingUnderAnOpaqueFullStagePictureIsRasterisedOrDrawn) {
  rt::Image backdrop{800, 480, std::vector<uint8_t>(800 * 480 * 4, 0)};
  for (size_t i = 0; i < backdrop.rgba.size(); i += 4) {
    backdrop.rgba[i + 2] = 200;  // blue
    backdrop.rgba[i + 3] = 255;
  }
  rt::DrawList list = {shape("b_orb", rt::Affine::fromParts(10, 10, 1, 1, 0)),
                       {rt::DrawItem::Kind::Bitmap, nullptr, &backdrop, {}, 1},
                       shape("f_quad", rt::Affine::fromParts(100, 100, 1, 1, 0))};
  auto stats = draw(list);
  EXPECT_EQ(stats.rasterised, 1) << "the orb beneath is never needed";
  EXPECT_EQ(stats.copies, 2);
  EXPECT_TRUE(near(at(400, 300), {0, 0, 200, 255}, 0));
  EXPECT_TRUE(near(at(110, 110), kRed));
  list[1].alpha = 0.5f;  // see-through: everything is drawn again
  EXPECT_EQ(draw(list).copies, 3);
}

// In a window, art that has a stand-in is drawn from it and made exact in idle time: a frame
// costs no more when art comes to rest at a turn, or its scale keeps changing.
TEST_P(RendererTest, WithDeferralStandInsAreDrawnAndTheExactArtIsMadeInIdleTime) {
  drawer->setDeferred(true);
  const rt::Affine turned = rt::Affine::fromParts(600, 150, 1.5, 1.5, 30);
  EXPECT_EQ(draw({shape("f_quad", turned)}).rasterised, 1) << "first seen: made at once";
  auto resting = draw({shape("f_quad", turned)});
  EXPECT_EQ(resting.rasterised, 0);
  EXPECT_EQ(resting.rotated, 1) << "the upright texture turned stands in";
  EXPECT_TRUE(drawer->wantsPreparation());
  EXPECT_EQ(prepareAll(), 1);
  auto prepared = draw({shape("f_quad", turned)});
  EXPECT_EQ(prepared.turned, 1);
  EXPECT_EQ(prepared.copies, 1);
  EXPECT_FALSE(drawer->wantsPreparation());

  int made = 0;
  for (double scale : {1.0, 1.1, 1.2}) {
    auto f = draw({shape("star", rt::Affine::fromParts(100, 100, scale, scale, 0))});
    made += f.rasterised + prepareAll();
  }
  EXPECT_EQ(made, 2) << "scale 1, then the step that 1.1 and 1.2 are drawn from";

  // First shown at a new scale at most twice one it is made at (the scale made ahead for
  // where a screen's art comes to rest) and at least its quick stand-in's (a quarter: made
  // ahead where the art found no room at its own): drawn from that one, then made exact.
  const auto orb = [&](double scale) {
    return draw({shape("b_orb", rt::Affine::fromParts(100, 100, scale, scale, 0))});
  };
  EXPECT_EQ(orb(1).rasterised, 1);
  draw({});
  auto near = orb(1.6);
  EXPECT_EQ(near.rasterised, 0);
  EXPECT_TRUE(near.approximate);
  EXPECT_EQ(prepareAll(), 1);
  EXPECT_EQ(orb(1.6).rasterised, 0) << "made exact";
  draw({});
  EXPECT_EQ(orb(6).rasterised, 0) << "from the picture at 1.6, past its quick stand-in's scale";
  EXPECT_EQ(prepareAll(), 1);
  draw({});
  EXPECT_EQ(orb(0.4).rasterised, 1) << "under half of any scale made: made at once";
}

// A large picture the timelines will show soon is made ahead once it has been asked for at
// the same scale twice; its first frame then rasterises nothing. Small art is left to its
// frame.
// With deferral, a large new picture with nothing to stand in for it is first made small
// and drawn scaled, so the frame that first shows it does not wait; idle time makes it exact.
TEST_P(RendererTest, ALargeNewPictureIsFirstDrawnFromASmallOneUntilMadeExact) {
  drawer->setDeferred(true);
  rt::DrawList list{shape("f_quad", rt::Affine::fromParts(-200, -200, 30, 30, 0))};  // 1200 px
  auto first = draw(list);
  EXPECT_EQ(first.rasterised, 1);
  EXPECT_TRUE(first.approximate);
  EXPECT_LT(drawer->cache().bytes(), 1200u * 1200 * 4 / 16);
  EXPECT_TRUE(near(at(100, 100), kRed));
  EXPECT_TRUE(near(at(500, 100), kGreen));
  EXPECT_EQ(prepareAll(), 1);
  auto exact = draw(list);
  EXPECT_EQ(exact.rasterised, 0);
  EXPECT_FALSE(exact.approximate);
  EXPECT_GE(drawer->cache().bytes(), 1200u * 1200 * 4);
  EXPECT_TRUE(near(at(500, 400), kYellow));
}

// With deferral, a frame makes only so many pixels of new pictures exact itself (a dialog
// opened on a screen whose room went to what comes next): the rest are drawn from small
// stand-ins, and idle time makes them exact.
TEST_P(RendererTest, AFrameMakesAFewNewPicturesExactAndStandsInForTheRest) {
  drawer->setDeferred(true);
  // Four pictures of the quad (40 units square) at scales of 260-290 pixels, overlapping a
  // little: together past what a frame makes itself.
  rt::DrawList list;
  double pixels = 0;
  for (auto [x, y, scale] :
       {std::tuple{0, 0, 6.5}, {260, 0, 6.75}, {0, 200, 7.0}, {280, 200, 7.25}}) {
    list.push_back(shape("f_quad", rt::Affine::fromParts(x, y, scale, scale, 0)));
    pixels += 40 * scale * 40 * scale;
  }
  ASSERT_GT(pixels, ssdl::DrawListRenderer::kFrameMakesPixels);
  auto first = draw(list);
  EXPECT_EQ(first.rasterised, 4);
  EXPECT_TRUE(first.approximate);
  EXPECT_LT(drawer->cache().bytes(), pixels * 4 * 0.8) << "not all made whole";
  EXPECT_TRUE(near(at(500, 420), kYellow)) << "the last drawn from its stand-in";
  EXPECT_GE(prepareAll(), 1);
  auto exact = draw(list);
  EXPECT_EQ(exact.rasterised, 0);
  EXPECT_FALSE(exact.approximate);
  EXPECT_GE(drawer->cache().bytes(), pixels * 4);
}

// What the game names as coming is made off the loop, large or small, without waiting to be
// asked twice, from before the first frame on; its first frame then rasterises nothing.
TEST_P(RendererTest, WhatTheGameAnticipatesIsMadeAhead) {
  const auto box = ssdl::Letterbox::fit(surface->w, surface->h);
  rt::DrawList coming = {shape("g_sparse", {}), shape("star", {}), text("c_label", {})};
  EXPECT_EQ(drawer->makeAhead(named(coming), box), 1) << "under way before the first frame";
  EXPECT_TRUE(makeAheadUntilDone(coming, box));
  EXPECT_EQ(draw(coming).rasterised, 0);
  EXPECT_EQ(drawer->makeAhead(named(coming), ssdl::Letterbox::fit(1600, 960)), -1)
      << "resized: not until a frame is drawn at the new size";

  // Art that cannot be made is tried once, not on every turn.
  rt::Symbol broken = *library.find("c_label");
  broken.text.font = "no such font";
  const rt::DrawList brokenText{{rt::DrawItem::Kind::Text, &broken, nullptr, {}, 1}};
  EXPECT_EQ(drawer->makeAhead(named(brokenText), box), 1) << "texts too are made on the pool";
  EXPECT_TRUE(makeAheadUntilDone(brokenText, box));
  EXPECT_EQ(drawer->makeAhead(named(brokenText), box), 0) << "not begun again";
}

// A picture the pool is still making ahead when a frame first shows it is drawn from a small
// stand-in, and not made a second time to be exact: the one under way is taken in.
TEST_P(RendererTest, APictureUnderWayAheadIsDrawnFromAStandInNotMadeTwice) {
  drawer->setDeferred(true);
  const auto box = ssdl::Letterbox::fit(surface->w, surface->h);
  const rt::DrawList list{shape("f_quad", rt::Affine::fromParts(0, 0, 15, 15, 0))};  // 600 px
  ASSERT_EQ(drawer->makeAhead(named(list), box), 1);
  auto first = draw(list);  // nothing taken in yet: it is still under way for the frame
  EXPECT_EQ(first.rasterised, 1);
  EXPECT_TRUE(first.approximate);
  EXPECT_TRUE(near(at(100, 100), kRed));
  EXPECT_EQ(drawer->prepare(UINT64_MAX), 0) << "not made again to be exact";
  EXPECT_TRUE(drawer->wantsPreparation()) << "waited for";
  ASSERT_TRUE(makeAheadUntilDone(list, box));
  EXPECT_EQ(prepareAll(), 0);
  auto exact = draw(list);
  EXPECT_EQ(exact.rasterised, 0);
  EXPECT_FALSE(exact.approximate);
  EXPECT_TRUE(near(at(500, 400), kYellow));
}

// Made-ahead art keeps to the texture budget, the most wanted first; what is on screen is
// never pushed out for it, and drawing new art pushes out art nobody wants before it.
TEST_P(RendererTest, ArtMadeAheadKeepsToTheBudgetTheMostWantedFirst) {
  const auto box = ssdl::Letterbox::fit(surface->w, surface->h);
  // About 10 MB each at these scales, against a budget of 16 MB.
  const rt::DrawItem quad = shape("f_quad", rt::Affine::fromParts(0, 0, 40, 40, 0));
  const rt::DrawItem panel = shape("a_panel", rt::Affine::fromParts(0, 0, 12, 12, 0));
  for (bool quadFirst : {true, false}) {
    setOutput(800, 480);
    draw({});
    rt::DrawList coming = quadFirst ? rt::DrawList{quad, panel} : rt::DrawList{panel, quad};
    ASSERT_TRUE(makeAheadUntilDone(coming, box));
    EXPECT_LE(drawer->cache().bytes(), drawer->cache().budget());
    EXPECT_EQ(drawer->cache().size(), 1u) << "only the most wanted fits";
    EXPECT_EQ(draw({coming[0]}).rasterised, 0) << "quad first: " << quadFirst;
  }
  // On screen now: the panel. Made ahead, the quad finds no room and the panel stays.
  ASSERT_TRUE(makeAheadUntilDone({quad}, box));
  EXPECT_EQ(draw({panel}).rasterised, 0);
  // A star drawn while the quad is claimed: the panel, wanted by nobody, is what goes.
  draw({shape("star", {})});
  ASSERT_TRUE(makeAheadUntilDone({quad}, box));
  EXPECT_EQ(draw({quad}).rasterised, 0);
  // Made and kept, the quad is wanted less than the panel now, named anew: it gives the
  // panel its room (the stage after a break before the exit dialog, named for the whole run).
  draw({shape("star", {})});
  ASSERT_TRUE(makeAheadUntilDone({panel, quad}, box, 1));
  EXPECT_EQ(drawer->cache().size(), 2u) << "the star and the panel";
  EXPECT_EQ(draw({panel}).rasterised, 0);
}

// Where room is short, what a frame would have to make whole is made ahead first: a large
// picture past the budget (its frame draws it from a small stand-in made at once) waits for
// smaller art down the list, which shares the headroom past the budget with it; art on screen
// at a scale within twice its own is kept to stand in for it rather than made again.
TEST_P(RendererTest, WhereRoomIsShortWhatAFrameWouldMakeWholeComesFirst) {
  const auto box = ssdl::Letterbox::fit(surface->w, surface->h);
  const rt::DrawItem panel = shape("a_panel", rt::Affine::fromParts(0, 0, 12, 12, 0));
  const rt::DrawItem star = shape("star", rt::Affine::fromParts(0, 0, 4, 4, 0));
  ASSERT_EQ(draw({panel, star}).rasterised, 2);
  drawer->setDeferred(true);
  size_t onScreen = drawer->cache().bytes();
  const size_t quadBytes = 1140u * 1140 * 4;  // over a million pixels
  const rt::DrawItem quad = shape("f_quad", rt::Affine::fromParts(0, 0, 28.5, 28.5, 0));
  const rt::DrawItem orb = shape("b_orb", rt::Affine::fromParts(0, 0, 3, 3, 0));
  const rt::DrawItem largerPanel = shape("a_panel", rt::Affine::fromParts(0, 0, 16, 16, 0));
  ASSERT_GT(onScreen + quadBytes, drawer->cache().budget());
  ASSERT_LT(onScreen + quadBytes + (1u << 20),
            drawer->cache().budget() + drawer->cache().headroom());
  ASSERT_TRUE(makeAheadUntilDone({quad, orb, largerPanel}, box));
  EXPECT_EQ(drawer->cache().size(), 4u)
      << "the panel (standing in for the larger one, 20 MB), the star, the orb and the quad";
  // Placed so that neither covers the stage (what lies under such a picture is not looked up).
  rt::DrawItem cornerPanel = largerPanel, cornerQuad = quad;
  cornerPanel.transform = rt::Affine::fromParts(700, 400, 16, 16, 0);
  cornerQuad.transform = rt::Affine::fromParts(-1100, 0, 28.5, 28.5, 0);
  auto next = draw({cornerPanel, orb, cornerQuad});
  EXPECT_EQ(next.rasterised, 0);
  EXPECT_TRUE(next.approximate) << "the larger panel from the one at three quarters its scale";
}

// In a window, art that finds no room ahead at its scale (the exit dialog, named at every
// screen, least wanted) is made ahead as the quick stand-in its frame would make, shapes and
// texts alike: the frame that shows it makes nothing, and it is made exact after. Headless,
// frames draw exactly at once, and no stand-in is made.
TEST_P(RendererTest, ArtWithoutRoomAheadIsMadeAheadAsItsQuickStandIn) {
  const auto box = ssdl::Letterbox::fit(surface->w, surface->h);
  const rt::DrawItem orb = shape("b_orb", rt::Affine::fromParts(0, 0, 8, 8, 0));  // 0.9 MB
  const rt::DrawItem label = text("c_label", rt::Affine::fromParts(300, 0, 4, 4, 0));
  for (bool window : {true, false}) {
    setOutput(800, 480);
    draw({});
    drawer->setDeferred(window);
    // Four quads of 3-4 MB and a panel that leave half a megabyte of the room, wanted more:
    // the orb and the label (0.8 MB) do not fit at their scales.
    rt::DrawList coming;
    double left = static_cast<double>(drawer->cache().budget() + drawer->cache().headroom());
    for (double scale : {25, 24, 23, 22}) {
      coming.push_back(shape("f_quad", rt::Affine::fromParts(0, 0, scale, scale, 0)));
      left -= ssdl::picturePixels(40, 40, scale) * 4;
    }
    const double scale = std::sqrt((left - (512 << 10)) / 80000) - 0.02;
    coming.push_back(shape("a_panel", rt::Affine::fromParts(0, 0, scale, scale, 0)));
    coming.push_back(orb);
    coming.push_back(label);
    ASSERT_TRUE(makeAheadUntilDone(coming, box));
    EXPECT_EQ(drawer->cache().size(), window ? 7u : 5u) << "window: " << window;
    if (!window) continue;
    auto first = draw({orb, label});
    EXPECT_EQ(first.rasterised, 0) << "drawn from the stand-ins made ahead";
    EXPECT_TRUE(first.approximate);
    const Rgba standIn = at(240, 240);
    EXPECT_EQ(prepareAll(), 2);
    auto exact = draw({orb, label});
    EXPECT_EQ(exact.rasterised, 0);
    EXPECT_FALSE(exact.approximate);
    EXPECT_TRUE(near(standIn, at(240, 240))) << "the orb's middle, as its stand-in drew it";
    EXPECT_FALSE(near(standIn, Rgba{255, 255, 255, 255})) << "not the bare stage";
  }
}

// The large pictures put off where room is short come before what may show (small pictures,
// hidden elements): after those, a screen's backdrop found no room and its first frame made
// it.
TEST_P(RendererTest, ALargePicturePutOffComesBeforeWhatMayShow) {
  const auto box = ssdl::Letterbox::fit(surface->w, surface->h);
  ASSERT_EQ(draw({shape("a_panel", rt::Affine::fromParts(0, 0, 12, 12, 0)),
                  shape("star", rt::Affine::fromParts(0, 0, 4, 4, 0))})
                .rasterised,
            2);
  drawer->setDeferred(true);
  const size_t room =
      drawer->cache().budget() + drawer->cache().headroom() - drawer->cache().bytes();
  const size_t quadBytes = 1140u * 1140 * 4;  // over a million pixels, past the budget
  const rt::DrawItem quad = shape("f_quad", rt::Affine::fromParts(-1100, 0, 28.5, 28.5, 0));
  ASSERT_GT(drawer->cache().bytes() + quadBytes, drawer->cache().budget());
  ASSERT_LT(quadBytes + (1u << 20), room);
  // A panel (200 x 100 units) that fits alone, not beside the quad.
  const double scale = std::sqrt(static_cast<double>(room - quadBytes + (512u << 10)) / 80000);
  const rt::DrawItem maybe = shape("a_panel", rt::Affine::fromParts(0, 0, scale, scale, 0));
  const std::vector<ssdl::Coming> coming{{quad, ssdl::Coming::Source::Named},
                                         {maybe, ssdl::Coming::Source::Hidden}};
  for (int i = 0; drawer->makeAhead(coming, box) != 0 && i < 2500; ++i) SDL_Delay(2);
  EXPECT_EQ(draw({quad}).rasterised, 0) << "the quad was made ahead";
}

// A made-ahead picture counts against the budget from when the worker is asked for it until
// it is taken in, or let go unmade, so that what frames draw meanwhile leaves it its room;
// once nothing is under way, nothing is counted (a count left over would shrink the budget
// for good).
TEST_P(RendererTest, ArtMadeAheadCountsAgainstTheBudgetWhileUnderWay) {
  const auto box = ssdl::Letterbox::fit(surface->w, surface->h);
  // About 10 and 6 MB, against a budget of 16 MB.
  const rt::DrawItem quad = shape("f_quad", rt::Affine::fromParts(0, 0, 40, 40, 0));
  const rt::DrawItem panel = shape("a_panel", rt::Affine::fromParts(0, 0, 9, 9, 0));
  draw({});
  ASSERT_EQ(drawer->makeAhead(named({quad}), box), 1);
  EXPECT_GT(drawer->cache().underWay(), 8u << 20);
  EXPECT_LE(drawer->cache().bytes() + drawer->cache().underWay(), drawer->cache().budget());
  ASSERT_TRUE(makeAheadUntilDone({quad}, box));
  EXPECT_EQ(drawer->cache().underWay(), 0u) << "taken in";
  // Asked for, then named no more: made or dropped before it was begun, it is let go.
  ASSERT_EQ(drawer->makeAhead(named({panel}), box), 1);
  ASSERT_TRUE(makeAheadUntilDone({}, box));
  EXPECT_EQ(drawer->cache().underWay(), 0u) << "let go";
}

// On a still screen (no frame drawn between the passes) art made ahead is counted as made
// ahead, not as art on screen: the passes come to an end with the budget kept, instead of
// making, refusing and making again what does not fit, without end.
TEST_P(RendererTest, ArtMadeAheadOnAStillScreenKeepsToTheBudgetAndComesToAnEnd) {
  const auto box = ssdl::Letterbox::fit(surface->w, surface->h);
  // About 6, 10 and 8 MB, against a budget of 16 MB and a headroom of 1.5.
  const rt::DrawList coming = {shape("a_panel", rt::Affine::fromParts(0, 0, 9, 9, 0)),
                               shape("f_quad", rt::Affine::fromParts(0, 0, 40, 40, 0)),
                               shape("f_quad", rt::Affine::fromParts(0, 0, 35, 35, 0))};
  draw({shape("star", {})});
  ASSERT_TRUE(makeAheadUntilDone(coming, box));
  EXPECT_LE(drawer->cache().bytes(), drawer->cache().budget() + drawer->cache().headroom());
  EXPECT_EQ(draw({coming[0]}).rasterised, 0) << "the most wanted was made";
}

// Room made for a picture begun ahead pushes out nothing the same pass keeps further down
// the list (it did: the art pushed out was made again, and on a busy screen without end).
TEST_P(RendererTest, ArtBegunAheadPushesOutNothingFurtherDownTheList) {
  const auto box = ssdl::Letterbox::fit(surface->w, surface->h);
  // About 6 and 11 MB, against a budget of 16 MB and a headroom of 1.5: both fit, in the
  // headroom.
  const rt::DrawList coming = {shape("a_panel", rt::Affine::fromParts(0, 0, 9, 9, 0)),
                               shape("f_quad", rt::Affine::fromParts(0, 0, 42, 42, 0))};
  draw({shape("star", {})});
  ASSERT_TRUE(makeAheadUntilDone({coming[1]}, box));
  const size_t quad = drawer->cache().bytes();
  ASSERT_GT(quad, size_t{8} << 20);
  EXPECT_EQ(drawer->makeAhead(named(coming), box), 1) << "the panel is begun";
  EXPECT_GE(drawer->cache().bytes(), quad) << "the quad made already is kept";
  ASSERT_TRUE(makeAheadUntilDone(coming, box));
  EXPECT_EQ(draw(coming).rasterised, 0);
}

// What the look-ahead claims beside a frame that holds more than the budget (art made ahead
// in the headroom, now on screen beside the screen before) is kept after that frame: the
// look-ahead and the cache count by one limit. (They did not: the pass claimed up to the
// frame's bytes and the headroom, the cache kept claimed art within the budget and the
// headroom, and the picture was pushed out after each frame and made again.)
TEST_P(RendererTest, ArtClaimedBesideAFrameOverTheBudgetIsKeptAfterTheFrame) {
  const auto box = ssdl::Letterbox::fit(surface->w, surface->h);
  // About 6.5 and 11.3 MB together, over a budget of 16 MB, within its headroom of 1.5; the
  // orb, about 0.9 MB, fits past the frame's bytes, not past the budget and headroom.
  const rt::DrawItem panel = shape("a_panel", rt::Affine::fromParts(0, 0, 9, 9, 0));
  const rt::DrawItem quad = shape("f_quad", rt::Affine::fromParts(-1600, 0, 42, 42, 0));
  const rt::DrawItem orb = shape("b_orb", rt::Affine::fromParts(0, 0, 8, 8, 0));
  draw({panel});
  ASSERT_TRUE(makeAheadUntilDone({quad}, box));
  ASSERT_EQ(draw({panel, quad}).rasterised, 0);
  ASSERT_GT(drawer->cache().bytes(), drawer->cache().budget()) << "a frame over the budget";
  ASSERT_TRUE(makeAheadUntilDone({orb}, box)) << "made once, kept";
  for (int frame = 0; frame < 2; ++frame) {
    EXPECT_EQ(draw({panel, quad}).rasterised, 0);
    EXPECT_EQ(drawer->makeAhead(named({orb}), box), 0) << "kept: nothing to make again";
  }
  EXPECT_EQ(draw({panel, quad, orb}).rasterised, 0);
}

// Art made ahead and pushed out by a frame that held more is not begun again as soon as a
// frame holds less, only once the frames have held less for a while, or at once when the
// game names other art (it was begun again at every rise and fall of what frames held:
// hundreds of times a round).
TEST_P(RendererTest, ArtPushedOutIsBegunAgainOnlyOnceFramesHoldLessForAWhile) {
  const auto box = ssdl::Letterbox::fit(surface->w, surface->h);
  // About 10 MB each, against a budget of 16 MB and a headroom of 1.5: not both at once.
  const rt::DrawItem quad = shape("f_quad", rt::Affine::fromParts(0, 0, 40, 40, 0));
  const rt::DrawItem panel = shape("a_panel", rt::Affine::fromParts(0, 0, 12, 12, 0));
  const rt::DrawItem star = shape("star", {});
  struct Case {
    const char* name;
    int framesAfter;  // small frames drawn before the next pass
    uint64_t naming;  // what the game names by then (0: as before)
    bool begunAgain;
  };
  const Case cases[] = {
      {"the next frame", 1, 0, false},
      {"two seconds on", 60, 0, false},
      {"three seconds on", 95, 0, true},
      {"other art named", 1, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setOutput(800, 480);
    draw({star});
    ASSERT_TRUE(makeAheadUntilDone({quad}, box));
    ASSERT_EQ(draw({panel}).rasterised, 1);  // no room for the quad beside it: pushed out
    ASSERT_EQ(drawer->makeAhead(named({quad}), box), 0);
    for (int i = 0; i < c.framesAfter; ++i) draw({star});
    EXPECT_EQ(drawer->makeAhead(named({quad}), box, c.naming), c.begunAgain ? 1 : 0);
  }
}

// A frame's new picture that needs the room of claimed art pushes out the least wanted of
// it, which the next pass, counting that picture, finds no room for either: nothing is made
// again. (Pushed out in the cache's own order, the most wanted could go, and the next pass
// made it again and let the least wanted go in its place.)
TEST_P(RendererTest, AFramesNewPicturePushesOutTheLeastWantedClaimedArt) {
  const auto box = ssdl::Letterbox::fit(surface->w, surface->h);
  struct Case {
    const char* name;
    rt::DrawItem mostWanted, leastWanted;  // about 10 MB, and 3 to 5
  };
  const Case cases[] = {
      {"the quad, then the panel", shape("f_quad", rt::Affine::fromParts(0, 0, 40, 40, 0)),
       shape("a_panel", rt::Affine::fromParts(0, 0, 6, 6, 0))},
      {"the panel, then the quad", shape("a_panel", rt::Affine::fromParts(0, 0, 11.3, 11.3, 0)),
       shape("f_quad", rt::Affine::fromParts(0, 0, 27, 27, 0))},
  };
  // About 6.4 MB: beside the most wanted it fits within the budget and its headroom of
  // 1.5 MB, beside both it does not.
  const rt::DrawItem orb = shape("b_orb", rt::Affine::fromParts(0, 0, 21, 21, 0));
  for (const Case& c : cases) {
    setOutput(800, 480);
    const rt::DrawList coming{c.mostWanted, c.leastWanted};
    draw({shape("star", {})});
    ASSERT_TRUE(makeAheadUntilDone(coming, box)) << c.name;
    ASSERT_EQ(drawer->cache().size(), 3u) << c.name;
    ASSERT_EQ(draw({shape("star", {}), orb}).rasterised, 1) << c.name;
    EXPECT_EQ(drawer->makeAhead(named(coming), box), 0) << c.name << ": nothing made again";
    EXPECT_EQ(draw({c.mostWanted}).rasterised, 0) << c.name;
  }
}

// A frame's new text is made once every item of the frame is looked up: making its room
// never pushes out art the frame before drew and this one draws again (it was, when texts
// were made as they were met, from the top down).
TEST_P(RendererTest, ANewTextPushesOutNothingTheFrameStillDraws) {
  // About 10 and 6 MB, against a budget of 16 MB.
  rt::DrawList list{shape("f_quad", rt::Affine::fromParts(0, 0, 40, 40, 0)),
                    shape("a_panel", rt::Affine::fromParts(0, 0, 9, 9, 0))};
  ASSERT_EQ(draw(list).rasterised, 2);
  ASSERT_LE(drawer->cache().bytes(), drawer->cache().budget());
  list.push_back(text("c_label", rt::Affine::fromParts(0, 0, 8, 8, 0)));  // on top, new
  EXPECT_EQ(draw(list).rasterised, 1) << "only the text";
  // It did need the room: at its own scale it would not fit beside them, so it was made
  // smaller to keep the frame within the budget.
  EXPECT_LE(drawer->cache().bytes(), drawer->cache().budget());
  EXPECT_EQ(draw(list).rasterised, 0) << "the art below it is still there";
}

// Art with wide transparent margins keeps only the part that has pixels, drawn where the
// whole would put it.
TEST_P(RendererTest, TransparentMarginsAreNotKept) {
  for (double scale : {1.0, 2.0}) {
    setOutput(800, 480);
    draw({shape("i_inset", rt::Affine::fromParts(100, 50, scale, scale, 0))});
    EXPECT_EQ(drawer->cache().bytes(), static_cast<size_t>(60 * 40 * 4 * scale * scale));
    EXPECT_TRUE(near(at(100 + 121 * scale, 50 + 41 * scale), kRed, 0)) << scale;
    EXPECT_TRUE(near(at(100 + 179 * scale, 50 + 79 * scale), kRed, 0)) << scale;
    EXPECT_TRUE(near(at(100 + 118 * scale, 50 + 41 * scale), {255, 255, 255, 255}, 0)) << scale;
    EXPECT_TRUE(near(at(100 + 121 * scale, 50 + 82 * scale), {255, 255, 255, 255}, 0)) << scale;
  }
}

// A shape that is one opaque rectangle filling its box is a fill: nothing is rasterised or
// kept, it fades like any art, covers what lies under it, and turned it is drawn as art.
TEST_P(RendererTest, ASolidRectangleIsFilledNotRasterised) {
  constexpr Rgba kBackdrop{0x20, 0x40, 0x60, 255};
  auto solid = draw({shape("f_quad", {}), shape("h_backdrop", {}),
                     shape("f_quad", rt::Affine::fromParts(100, 100, 1, 1, 0))});
  EXPECT_EQ(solid.fills, 1);
  EXPECT_EQ(solid.rasterised, 1) << "the quad under the backdrop is neither made nor drawn";
  EXPECT_TRUE(near(at(400, 240), kBackdrop, 0));
  EXPECT_TRUE(near(at(110, 110), kRed));
  auto faded = draw({shape("h_backdrop", {}, 0.5f)});
  EXPECT_EQ(faded.rasterised, 0);
  EXPECT_TRUE(near(at(400, 240), {0x90, 0xa0, 0xb0, 255}, 2)) << "half over the white stage";
  auto turned = draw({shape("h_backdrop", rt::Affine::fromParts(400, 0, 0.5, 0.5, 30))});
  EXPECT_EQ(turned.fills, 0);
  EXPECT_EQ(turned.rasterised, 1);
}

// A stage-sized picture of two small squares (red, and half-transparent green) keeps only
// the tiles they touch: a fraction of the memory, drawn and faded as the whole would be.
TEST_P(RendererTest, MostlyTransparentArtKeepsOnlyItsTilesWithPixels) {
  auto over = [](Rgba c, double a) {  // colour c at alpha a over the white stage
    auto mix = [a](int v) { return static_cast<int>(std::lround(255 * (1 - a) + v * a)); };
    return Rgba{mix(c.r), mix(c.g), mix(c.b), 255};
  };
  for (float alpha : {1.0f, 0.5f}) {
    draw({shape("g_sparse", {}, alpha)});
    ASSERT_EQ(drawer->cache().size(), 1u);
    EXPECT_LT(drawer->cache().bytes(), 800u * 480 * 4 / 20);
    EXPECT_TRUE(near(at(20, 20), over(kRed, alpha), 3)) << "alpha " << alpha;
    EXPECT_TRUE(near(at(715, 415), over(kGreen, alpha * 0.5), 3)) << "alpha " << alpha;
    EXPECT_TRUE(near(at(400, 240), {255, 255, 255, 255}, 0)) << "between the squares: the stage";
  }
}

// A position from a replayed input or the art may lie near or past int's limits: such art
// is off the stage and draws nothing, and it never wraps back onto it (2^32 + 100 would land
// at 100 once wrapped).
TEST_P(RendererTest, ArtFarOffTheStageDrawsNothing) {
  const double wraps = 4294967296.0 + 100;
  for (double x : {wraps, -wraps + 200, 2147483600.0, -2147483600.0, 1e300}) {
    for (const char* name : {"f_quad", "h_backdrop"}) {
      SCOPED_TRACE(std::string(name) + " at " + std::to_string(x));
      draw({shape(name, rt::Affine::fromParts(x, 100, 1, 1, 0))});
      draw({shape(name, rt::Affine::fromParts(x, 100, 1.5, 1.5, 0))});
      EXPECT_TRUE(near(at(110, 110), {255, 255, 255, 255}, 0));
      EXPECT_TRUE(near(at(130, 130), {255, 255, 255, 255}, 0));
    }
  }
}

// Art scaled far up (each picture within its own cap, all of them together far past the
// cache's budget) is rasterised smaller and drawn scaled: a frame never holds more than the
// budget, and still shows every picture where it belongs.
TEST_P(RendererTest, AFrameOfArtScaledFarUpKeepsToTheTextureBudget) {
  rt::DrawList list = {shape("b_orb", rt::Affine::fromParts(-500, -500, 30, 30, 0)),
                       shape("a_panel", rt::Affine::fromParts(-900, -300, 12, 12, 0)),
                       shape("f_quad", rt::Affine::fromParts(-800, -800, 40, 40, 0))};
  for (bool exact : {false, true}) {
    SCOPED_TRACE(exact ? "exact" : "first");
    drawer->dropTextures();
    draw(list, exact);
    EXPECT_LE(drawer->cache().bytes(), drawer->cache().budget());
    EXPECT_TRUE(near(at(100, 100), kYellow)) << "the quad's lower right, on top";
    EXPECT_TRUE(near(at(700, 100), kYellow));
  }
}

// With deferral, pictures made smaller to keep a frame within the budget are made again at
// the scale asked for once a frame leaves room for it (they stayed small while drawn).
TEST_P(RendererTest, ArtMadeSmallerForTheBudgetIsRemadeFullSizeOnceThereIsRoom) {
  drawer->setDeferred(true);
  rt::DrawList crowd;  // five pictures of about 3.5 MB against a budget of 16 MB
  for (double s : {22.0, 22.5, 23.0, 23.5, 24.0})
    crowd.push_back(shape("f_quad", rt::Affine::fromParts(s * 20 - 300, 200, s, s, 0)));
  auto first = draw(crowd);
  EXPECT_EQ(first.rasterised, 5);
  EXPECT_EQ(first.scaled, 5) << "made smaller, drawn scaled up";
  EXPECT_LE(drawer->cache().bytes(), drawer->cache().budget());
  rt::DrawList one{crowd.back()};
  EXPECT_EQ(draw(one).scaled, 1) << "the smaller one, until the full one is made";
  EXPECT_EQ(prepareAll(), 1);
  auto full = draw(one);
  EXPECT_EQ(full.rasterised, 0);
  EXPECT_EQ(full.scaled, 0);
  EXPECT_EQ(full.copies, 1);
  EXPECT_FALSE(drawer->wantsPreparation()) << "made once";
  EXPECT_TRUE(near(at(180 + 10 * 24, 210 + 10 * 24), kRed));
}

TEST_P(RendererTest, AlphaBlendsOverTheStage) {
  draw({shape("f_quad", rt::Affine::fromParts(100, 100, 1, 1, 0), 0.5f)});
  EXPECT_TRUE(near(at(110, 110), {255, 128, 128, 255}, 8));
  EXPECT_TRUE(near(at(90, 90), {255, 255, 255, 255}, 0)) << "the stage is white";
}

TEST_P(RendererTest, LetterboxesIntoATallOutputWithBlackBars) {
  setOutput(1000, 1000);  // scale 1.25, stage from y = 200 to 800
  auto stats = draw({shape("f_quad", rt::Affine::fromParts(0, 0, 1, 1, 0))});
  EXPECT_EQ(stats.copies, 1) << "drawn at the output's scale, not stretched";
  EXPECT_TRUE(near(at(500, 100), {0, 0, 0, 255}, 0)) << "top bar";
  EXPECT_TRUE(near(at(500, 900), {0, 0, 0, 255}, 0)) << "bottom bar";
  EXPECT_TRUE(near(at(500, 500), {255, 255, 255, 255}, 0)) << "stage";
  EXPECT_TRUE(near(at(12, 212), kRed));
  EXPECT_TRUE(near(at(37, 237), kYellow));
  EXPECT_TRUE(near(at(37, 195), {0, 0, 0, 255}, 0)) << "art is clipped to the stage";
}

TEST_P(RendererTest, ArtIsRasterisedOncePerScale) {
  rt::DrawList list = {shape("b_orb", rt::Affine::fromParts(10, 10, 1, 1, 0)),
                       shape("b_orb", rt::Affine::fromParts(100, 10, 1, 1, 0)),
                       shape("b_orb", rt::Affine::fromParts(200, 10, 0.5, 0.5, 0))};
  EXPECT_EQ(draw(list).rasterised, 2) << "two scales";
  auto again = draw(list);
  EXPECT_EQ(again.rasterised, 0) << "cached";
  EXPECT_EQ(again.copies, 3);
}

TEST_P(RendererTest, AResizedOutputDrawsFromOldTexturesUntilItSettles) {
  rt::DrawList list = {shape("b_orb", rt::Affine::fromParts(10, 10, 1, 1, 0)),
                       shape("a_panel", rt::Affine::fromParts(100, 10, 1, 1, 0)),
                       {rt::DrawItem::Kind::Text, library.find("c_label"), nullptr,
                        rt::Affine::fromParts(300, 10, 1, 1, 0), 1}};
  EXPECT_EQ(draw(list).rasterised, 3);
  for (int w : {1000, 1100, 1200}) {
    auto resizing = drawer->render(list, ssdl::Letterbox::fit(w, w * 3 / 5));
    EXPECT_EQ(resizing.rasterised, 0) << w;
    EXPECT_TRUE(resizing.approximate) << w;
    EXPECT_EQ(resizing.scaled, 3) << w;
  }
  auto settled = drawer->render(list, ssdl::Letterbox::fit(1200, 720), /*exact=*/true);
  EXPECT_EQ(settled.rasterised, 3) << "at the new size";
  EXPECT_FALSE(settled.approximate);
  EXPECT_EQ(settled.copies, 3);
  EXPECT_EQ(drawer->cache().size(), 3u) << "textures for the old size are gone";
}

// With deferral, the pool makes the art at the new size while the old size's stands in: the
// frame once the size settles rasterises nothing (it made all the art of a screen itself).
TEST_P(RendererTest, AResizedOutputHasItsArtMadeOnThePoolWhileItSettles) {
  drawer->setDeferred(true);
  rt::DrawList list = {shape("b_orb", rt::Affine::fromParts(10, 10, 1, 1, 0)),
                       shape("a_panel", rt::Affine::fromParts(100, 10, 1, 1, 0)),
                       text("c_label", rt::Affine::fromParts(300, 10, 1, 1, 0))};
  EXPECT_EQ(draw(list).rasterised, 3);
  auto resizing = drawer->render(list, ssdl::Letterbox::fit(1200, 720));
  EXPECT_EQ(resizing.rasterised, 0);
  EXPECT_TRUE(resizing.approximate);
  EXPECT_EQ(prepareAll(), 3);
  auto settled = drawer->render(list, ssdl::Letterbox::fit(1200, 720));
  EXPECT_EQ(settled.rasterised, 0);
  EXPECT_FALSE(settled.approximate);
  EXPECT_EQ(settled.copies, 3);
  EXPECT_EQ(drawer->cache().size(), 3u) << "textures for the old size are gone";
}

TEST_P(RendererTest, ArtWhoseScaleKeepsChangingUsesAFewScalesUntilItSettles) {
  auto frame = [&](double s, bool exact = false) {
    return draw({shape("b_orb", rt::Affine::fromParts(100, 100, s, s, 0))}, exact);
  };
  auto first = frame(1.0);
  EXPECT_EQ(first.rasterised, 1);
  EXPECT_FALSE(first.approximate);
  int rasterised = 0;
  for (int i = 1; i <= 30; ++i) {
    auto f = frame(1.003 + i * 0.01);
    EXPECT_TRUE(f.approximate) << i;
    rasterised += f.rasterised;
  }
  EXPECT_LE(rasterised, 2) << "1.013 .. 1.303 spans two steps of 1.25";
  auto settled = frame(1.3, /*exact=*/true);
  EXPECT_FALSE(settled.approximate);
  EXPECT_EQ(settled.rasterised, 1);
  EXPECT_EQ(settled.copies, 1) << "crisp: drawn at its own scale";
}

// Art whose scale swings between two steps (a zoom that bounces) beside a frame that holds
// close to the budget: each step is made once, where it fits beside the frame, not made,
// pushed out by its own stand-in's return and made again at every swing.
TEST_P(RendererTest, ArtSwingingBetweenTwoStepsBesideAFullFrameIsMadeOnce) {
  // An opaque 1920 x 1920 backdrop of 14.7 MB, against a budget of 16 MB.
  const rt::DrawItem backdrop = shape("f_quad", rt::Affine::fromParts(-700, -700, 48, 48, 0));
  for (bool isText : {true, false}) {
    SCOPED_TRACE(isText ? "a text" : "a shape");
    setOutput(800, 480);
    drawer->setDeferred(true);
    auto frame = [&](double s, bool exact = false) {
      rt::Affine m = rt::Affine::fromParts(300, 200, s, s, 0);
      return draw({backdrop, isText ? text("c_label", m) : shape("b_orb", m)}, exact);
    };
    frame(7.0, true);
    int made = 0;
    for (int i = 0; i < 20; ++i) {
      frame(i % 2 ? 7.0 : 8.5);  // each drawn from a step of 1.25 once its scale swings
      made += prepareAll();
    }
    EXPECT_LE(made, 2) << "at most each step once";
    EXPECT_LE(drawer->cache().bytes(), drawer->cache().budget());
  }
}

TEST_P(RendererTest, ABitmapAtAReusedAddressIsUploadedAfresh) {
  std::optional<rt::Image> slot;
  auto solid = [](uint8_t r, uint8_t g, uint8_t b) {
    rt::Image img;
    img.width = img.height = 16;
    for (int i = 0; i < 16 * 16; ++i) img.rgba.insert(img.rgba.end(), {r, g, b, 255});
    return img;
  };
  auto drawSlot = [&] {
    draw(
        {{rt::DrawItem::Kind::Bitmap, nullptr, &*slot, rt::Affine::fromParts(50, 50, 1, 1, 0), 1}});
    return at(58, 58);
  };
  slot.emplace(solid(255, 0, 0));
  EXPECT_TRUE(near(drawSlot(), kRed, 0));
  slot.reset();
  slot.emplace(solid(0, 0, 255));  // same address, other pixels
  EXPECT_TRUE(near(drawSlot(), kBlue, 0));
}

TEST_P(RendererTest, TextIsDrawnInItsBox) {
  const rt::Symbol* label = library.find("right_label");
  ASSERT_NE(label, nullptr);
  draw({{rt::DrawItem::Kind::Text, label, nullptr, rt::Affine::fromParts(100, 100, 1, 1, 0), 1}});
  int dark = 0;
  for (int y = 100; y < 140; ++y)
    for (int x = 100; x < 200; ++x) dark += at(x, y).r < 100;
  EXPECT_GT(dark, 50);
  EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

INSTANTIATE_TEST_SUITE_P(Drawing, RendererTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "Composited" : "WithSdl";
                         });

}  // namespace
