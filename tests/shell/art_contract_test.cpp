// The shell and screen code looks up these names in the shipped art; each must be there, on
// the frames where the code looks, with the frames the code sends it to.
#include <functional>

#include "shell/game_fixture.hpp"

namespace {

using testing_support::GameTest;
using testing_support::Harness;

struct Need {
  const char* symbol;
  const char* child;  // "" checks the symbol itself
  int onFrame;        // the frame of `symbol` where the child is looked up
  int minFrames;      // frames the child (or symbol) must have
};

const Need kNeeds[] = {
    {"Main", "", 0, 3},
    {"Main", "intro", 1, 301},
    {"Main", "container", 3, 1},
    {"Main", "songs_btn", 3, 2},
    {"Symbol3copy3_1", "", 0, 301},
    {"mc_sond", "", 0, 2},
    {"Exit_page", "Yes_btn", 1, 1},
    {"Exit_page", "No_btn", 1, 1},
    {"Exit_page", "moreGame1", 1, 1},
    {"Exit_page", "moreGame2", 1, 1},
    {"Exit_page", "moreGame3", 1, 1},
    {"Exit_page", "moreGame4", 1, 1},
    {"SplashScreen", "playBtn", 1, 2},
    {"SplashScreen", "Level_btn", 1, 1},
    {"SplashScreen", "Morebtn", 1, 2},
    {"SplashScreen", "yourLogoSmll", 1, 2},
    {"SplashScreen", "privacy_policy", 1, 1},
    {"LevelSelection", "Morebtn", 1, 1},
    {"LevelSelection", "yourLogoSmll", 1, 2},
    {"LevelSelection", "level1_btn", 1, 2},
    {"LevelSelection", "locked1", 1, 1},
    {"LevelSelection", "locked2", 1, 1},
    {"LevelSelection", "back_btn", 1, 2},
    {"Level_1", "Restart_btn", 1, 1},
    {"HouseBanner", "", 0, 1},
    {"HouseInterstitial", "promo", 1, 1},
    {"HouseInterstitial", "close_btn", 1, 2},
};

const rt::Placement* placedAt(const rt::Symbol& s, std::string_view name, int frame) {
  for (const auto& layer : s.layers) {
    int k = layer.keyframeAt(frame);
    if (k < 0) continue;
    const auto& p = layer.keyframes[static_cast<size_t>(k)].place;
    if (p && p->name == name) return &*p;
  }
  return nullptr;
}

TEST(ArtContract, EveryNameTheCodeLooksUpIsThere) {
  auto loaded = rt::Library::loadFolder(Harness::assetDir() / "art");
  for (const auto& e : loaded.errors) ADD_FAILURE() << e;
  const rt::Library& lib = loaded.library;
  for (const Need& n : kNeeds) {
    const rt::Symbol* s = lib.find(n.symbol);
    ASSERT_NE(s, nullptr) << n.symbol;
    const rt::Symbol* target = s;
    if (*n.child) {
      const rt::Placement* p = placedAt(*s, n.child, n.onFrame);
      ASSERT_NE(p, nullptr) << n.symbol << " has no " << n.child << " on frame " << n.onFrame;
      target = lib.find(p->symbol);
    }
    EXPECT_GE(target->frames, n.minFrames) << n.symbol << "." << n.child;
  }
  EXPECT_EQ(lib.find("HouseBanner")->layers.empty(), false);
  EXPECT_TRUE(lib.sounds().count("BgMusic"));
}

TEST(ArtContract, TheIntroIsOnTheRootsFirstFrameOnly) {
  auto lib = rt::Library::loadFolder(Harness::assetDir() / "art").library;
  const rt::Symbol& main = *lib.find("Main");
  EXPECT_NE(placedAt(main, "intro", 1), nullptr);
  EXPECT_EQ(placedAt(main, "intro", 2), nullptr);
  EXPECT_EQ(placedAt(main, "songs_btn", 1), nullptr);  // the toggle comes with the title
}

// The bottom banner covers 320 x 50 at the bottom centre; no control may lie under it.
TEST_F(GameTest, NoControlLiesUnderTheBanner) {
  ASSERT_NO_FATAL_FAILURE(startUp());
  const rt::Rect banner{240, 430, 320, 50};
  auto check = [&](rt::DisplayObject& page, std::initializer_list<const char*> controls) {
    for (const char* c : controls) {
      rt::DisplayObject* o = page.childByName(c);
      ASSERT_NE(o, nullptr) << c;
      EXPECT_FALSE(o->stageBounds().overlaps(banner)) << page.className() << "." << c;
    }
  };
  check(*screen(), {"playBtn", "Level_btn", "Morebtn", "yourLogoSmll", "privacy_policy"});
  h.key(rt::Key::Back);
  check(*root->exitDialog(),
        {"Yes_btn", "No_btn", "moreGame1", "moreGame2", "moreGame3", "moreGame4"});
  h.clickOn(*root->exitDialog()->childByName("No_btn"));
  h.clickOn(onScreen("Level_btn"));
  check(*screen(), {"Morebtn", "yourLogoSmll", "level1_btn", "back_btn"});
  EXPECT_FALSE(root->soundToggle()->stageBounds().overlaps(banner));
}

}  // namespace

namespace {

using testing_support::GameTest;

// Every clip the code names shows a state (a hover frame, the toggle, the dialog): its art must
// keep it where the code puts it instead of playing on by itself.
TEST_F(GameTest, NamedClipsRestWhereTheCodePutsThem) {
  ASSERT_NO_FATAL_FAILURE(startUp());
  std::function<void(rt::DisplayObject&, const std::string&)> check =
      [&](rt::DisplayObject& o, const std::string& where) {
        for (size_t i = 0; i < o.numChildren(); ++i) {
          rt::DisplayObject& c = *o.childAt(i);
          auto* clip = dynamic_cast<rt::Clip*>(&c);
          if (clip && !c.name().empty() && clip->totalFrames() > 1) {
            EXPECT_FALSE(clip->isPlaying()) << where << "." << c.name();
          }
          check(c, where + "." + c.name());
        }
      };
  for (const char* control : {"", "Level_btn", "back_btn", "playBtn"}) {
    if (*control) h.clickOn(onScreen(control));
    h.tick(30);
    check(*root, std::string(screenClass()));
  }
  h.key(rt::Key::Back);
  h.tick(30);
  check(*root, "dialog");
}

}  // namespace
