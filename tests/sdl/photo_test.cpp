/*
 * Tests ssdl::PhotoCamera at three levels: picking the pictures folder from the environment,
 * giving a file a name that is not taken, and photographing a whole scene. The tests that write
 * files do so inside a TempFolder, which is removed at the end. The scene tests share one order:
 * build the scene in a Harness, take the photo, check that the callback has not run yet, let
 * finish() or poll() deliver the result, and only then look at the file it names.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>

#include "platform/sdl/photo_camera.hpp"
#include "sdl_fixture.hpp"
#include "support/harness.hpp"

namespace {

namespace fs = std::filesystem;

// A directory for one test, removed with its contents when the object goes out of scope. Declared
// before a camera that writes into it, it is destroyed after that camera.
struct TempFolder {
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "ss-photo-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in the buffer it is given, so the pattern has to be a writable
    // string, not a literal.
    path = mkdtemp(pattern.data());
  }
  ~TempFolder() {
    // With an error_code a failed removal is not thrown; an exception leaving a destructor would
    // end the whole test program.
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  fs::path path;
};

std::string read(const fs::path& p) {
  // Binary mode and stream-buffer iterators give the bytes as they are, white space included. A
  // file that cannot be opened reads as an empty string.
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(PhotoFolder, XdgPicturesWhenAbsoluteElseHomePictures) {
  struct Case {
    const char* xdg;
    const char* home;
    std::optional<fs::path> folder;
  };
  const Case cases[] = {
      {"/data/photos", "/home/p", fs::path("/data/photos")},
      {"photos", "/home/p", fs::path("/home/p/Pictures")},  // not a path of its own
      {"", "/home/p", fs::path("/home/p/Pictures")},
      {nullptr, "/home/p", fs::path("/home/p/Pictures")},
      {nullptr, nullptr, std::nullopt},
  };
  for (const Case& c : cases) {
    std::map<std::string, const char*> env{{"XDG_PICTURES_DIR", c.xdg}, {"HOME", c.home}};
    // The lookup is passed in as a function, so the process's real environment stays untouched. A
    // name not in the map yields a null pointer, as an unset variable does.
    auto folder = ssdl::PhotoCamera::picturesFolder([&](const char* n) { return env[n]; });
    EXPECT_EQ(folder, c.folder) << (c.xdg ? c.xdg : "(unset)");
  }
}

TEST(PhotoFile, ANewNameEachTimeAndNeverOverAFile) {
  TempFolder tmp;
  fs::path folder = tmp.path / "Pictures";  // made when missing
  auto first = ssdl::PhotoCamera::writeNew(folder, "look", "one");
  auto second = ssdl::PhotoCamera::writeNew(folder, "look", "two");
  ASSERT_TRUE(first.kept) << first.error;
  ASSERT_TRUE(second.kept) << second.error;
  EXPECT_EQ(fs::path(first.where).filename(), "look.png");
  EXPECT_EQ(fs::path(second.where).filename(), "look-2.png");
  EXPECT_EQ(read(first.where), "one");
  // A link where the next name would go is passed by, not written through.
  fs::create_symlink(tmp.path / "elsewhere", folder / "look-3.png");
  // The link dangles, since nothing exists at its target. A test for existence that follows links
  // would take look-3.png for free, and writing there would create the file "elsewhere".
  auto third = ssdl::PhotoCamera::writeNew(folder, "look", "three");
  EXPECT_EQ(fs::path(third.where).filename(), "look-4.png");
  EXPECT_FALSE(fs::exists(tmp.path / "elsewhere"));
  // A folder that cannot be made is a clear failure.
  std::ofstream(tmp.path / "file") << "x";
  // A regular file stands where a parent folder is needed, so Pictures cannot be created beneath
  // it.
  auto bad = ssdl::PhotoCamera::writeNew(tmp.path / "file" / "Pictures", "look", "x");
  EXPECT_FALSE(bad.kept);
  EXPECT_NE(bad.error.find("file"), std::string::npos);
}

TEST(Photo, DrawsTheSubjectWithoutWhatItLeavesOutAt1600By960) {
  TempFolder tmp;
  sdl_test::TtfSession ttf;
  testing_support::Harness h(std::map<std::string, std::string>{{"scene.json", R"({"symbols": {
        "backdrop": {"svg": "svg/backdrop.svg"},
        "orb": {"svg": "svg/orb.svg"},
        "Dot": {"layers": [{"keyframes": [{"frame": 1, "symbol": "orb"}]}]},
        "Scene": {"layers": [
          {"keyframes": [{"frame": 1, "symbol": "backdrop"}]},
          {"keyframes": [{"frame": 1, "symbol": "Dot", "name": "kept", "x": 100, "y": 100}]},
          {"keyframes": [{"frame": 1, "symbol": "Dot", "name": "control", "x": 500, "y": 300}]}]}}})"}},
                             sdl_test::fixtureDir() + "/art");
  ASSERT_TRUE(h.loadErrors().empty()) << h.loadErrors().front();
  rt::DisplayObject* scene = h.addToStage("Scene");
  rt::MemoryLog log;
  ssdl::PhotoCamera camera(
      h.library(), log,
      [] {
        return std::pair<int, int>{800, 480};
      },
      tmp.path);
  // Stays empty until the callback runs, which tells a photo not yet reported from one reported as
  // failed.
  std::optional<rt::Camera::Result> got;
  // Both dots come from the same symbol and only "control" is listed to be left out, so "kept"
  // proves that the art does draw.
  camera.takePhoto(*scene, {scene->childByName("control")},
                   [&](const rt::Camera::Result& r) { got = r; });
  EXPECT_FALSE(got) << "told on the loop, not inside the call";
  camera.finish();
  ASSERT_TRUE(got && got->kept) << (got ? got->error : "no answer");
  EXPECT_EQ(fs::path(got->where).parent_path(), tmp.path);
  ssdl::SurfacePtr picture(IMG_Load(got->where.c_str()));
  ASSERT_TRUE(picture) << IMG_GetError();
  EXPECT_EQ(picture->w, ssdl::PhotoCamera::kWidth);
  EXPECT_EQ(picture->h, ssdl::PhotoCamera::kHeight);
  auto backdrop = sdl_test::pixelAt(*picture, 20, 20);
  auto kept = sdl_test::pixelAt(*picture, 260, 260);  // the orb's middle, at twice the size
  // Halved, this is stage point (530, 330), 30 units in from control's place at (500, 300), just
  // as (260, 260) is 30 units in from kept's at (100, 100). Both samples hit the same point of the
  // same art.
  auto left = sdl_test::pixelAt(*picture, 1060, 660);
  EXPECT_NE(kept.r, backdrop.r);
  EXPECT_EQ(left.r, backdrop.r);
  EXPECT_EQ(left.b, backdrop.b);
}

// Headless, game time runs as fast as the work goes: encoded on the loop, the photo is kept
// before the call returns and told at the next poll, so what the game shows about it comes at
// the game time it was taken, not at the end of the run.
TEST(Photo, EncodedOnTheLoopIsToldAtTheNextPoll) {
  TempFolder tmp;
  testing_support::Harness h(std::map<std::string, std::string>{{"scene.json", R"({"symbols": {
        "backdrop": {"svg": "svg/backdrop.svg"},
        "Scene": {"layers": [{"keyframes": [{"frame": 1, "symbol": "backdrop"}]}]}}})"}},
                             sdl_test::fixtureDir() + "/art");
  rt::DisplayObject* scene = h.addToStage("Scene");
  rt::MemoryLog log;
  ssdl::PhotoCamera camera(
      h.library(), log,
      [] {
        return std::pair<int, int>{0, 0};
      },
      tmp.path, ssdl::PhotoCamera::Encoding::OnTheLoop);
  std::optional<rt::Camera::Result> got;
  camera.takePhoto(*scene, {}, [&](const rt::Camera::Result& r) { got = r; });
  EXPECT_FALSE(got) << "told on the loop, not inside the call";
  EXPECT_EQ(camera.poll(), -1);
  ASSERT_TRUE(got && got->kept) << (got ? got->error : "not told at the first poll");
  EXPECT_TRUE(fs::is_regular_file(got->where));
}

}  // namespace
