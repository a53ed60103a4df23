// Runs the game binary as a test or a player would and reads what it leaves behind.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "sdl_fixture.hpp"

namespace {

// What one run leaves behind: its exit code and the full text of both output streams, copied so
// that a later run in the same test can't change them.
struct Result {
  int status = -1;
  std::string out, err;
};

std::string slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Wraps a string in single quotes so the shell takes it as one word. A quote inside closes the
// string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string shellQuoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

class GameRun : public testing::Test {
 protected:
  // The process id keeps two runs of the suite at once (two build trees) out of each other's way.
  std::string dir = testing::TempDir() + "/" +
                    testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
                    std::to_string(getpid());
  // `dir` has its name from the moment the fixture is constructed, but the folder must exist
  // before a test body writes into it. With -p a folder left from before is no error.
  void SetUp() override { std::system(("mkdir -p " + shellQuoted(dir)).c_str()); }
  std::string path(const std::string& name) const { return dir + "/" + name; }
  std::string write(const std::string& name, const std::string& text) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a game run can open it.
    std::ofstream(path(name)) << text;
    return path(name);
  }
  // `prefix` goes before the command: an environment, a time limit.
  Result game(const std::vector<std::string>& args, const std::string& prefix = "") {
    // The prefix goes in unquoted so that the shell splits it into words. It has to end in a
    // space, or its last word would run into the binary's path.
    std::string cmd = prefix + shellQuoted(SS_GAME_BINARY);
    for (const auto& a : args) cmd += " " + shellQuoted(a);
    // Both files are overwritten by each run in the same test.
    cmd += " >" + shellQuoted(path("stdout")) + " 2>" + shellQuoted(path("stderr"));
    Result r;
    int raw = std::system(cmd.c_str());
    // std::system returns a wait status, not an exit code, so it has to be unpacked. An exit code
    // lies between 0 and 255, so -1 can't be mistaken for one.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = slurp(path("stdout"));
    r.err = slurp(path("stderr"));
    return r;
  }
  // A headless run on the fixture art (a grid of its symbols, all still).
  Result headless(std::vector<std::string> more) {
    std::vector<std::string> args = {"--headless", "--assets", sdl_test::fixtureDir()};
    args.insert(args.end(), more.begin(), more.end());
    return game(args);
  }
};

// With no match the result is a null value. Indexing that gives null again, so a missing object
// fails the caller's comparison instead of throwing.
nlohmann::json findObject(const nlohmann::json& dump, const std::string& name) {
  for (const auto& o : dump["objects"])
    if (o["name"] == name) return o;
  return {};
}

TEST_F(GameRun, HeadlessRunWritesAScreenshotAndATreeDump) {
  Result r = headless(
      {"--quit-after", "500", "--screenshot", path("shot.png"), "--dump-tree", path("tree.json")});
  ASSERT_EQ(r.status, 0) << r.err;
  // The last argument turns exceptions off: malformed text gives a discarded value, which the next
  // assertion reports with its own message.
  auto dump = nlohmann::json::parse(slurp(path("tree.json")), nullptr, false);
  ASSERT_FALSE(dump.is_discarded()) << "the dump is JSON";
  EXPECT_EQ(findObject(dump, "cell0")["class"], "a_panel");
  EXPECT_EQ(findObject(dump, "cell6")["class"], "d_button");

  ssdl::SurfacePtr shot(IMG_Load(path("shot.png").c_str()));
  ASSERT_TRUE(shot) << IMG_GetError();
  EXPECT_EQ(shot->w, 800);
  EXPECT_EQ(shot->h, 480);
  // The loader picks the surface format to suit the picture, so the pixels are brought into one
  // known layout before they are read.
  ssdl::SurfacePtr rgba(SDL_ConvertSurfaceFormat(shot.get(), SDL_PIXELFORMAT_RGBA32, 0));
  std::set<uint32_t> colours;
  for (int y = 0; y < rgba->h; ++y)
    for (int x = 0; x < rgba->w; ++x) {
      auto p = sdl_test::pixelAt(*rgba, x, y);
      // Packs a colour into one number so that the set counts distinct colours; pure red becomes
      // 0xFF0000. Alpha is left out.
      colours.insert(static_cast<uint32_t>(p.r << 16 | p.g << 8 | p.b));
    }
  EXPECT_GT(colours.size(), 200u) << "gradients, text and solid shapes";
  // The quad fixture sits in cell 7, its red quarter up and to the left of the centre.
  EXPECT_TRUE(sdl_test::near(sdl_test::pixelAt(*rgba, 380, 160), {255, 0, 0, 255}, 10));

  // The match stops before the folder, which depends on where the fixtures are.
  EXPECT_NE(r.err.find("log: art: 14 symbols from "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("log: demo: 14 symbols in a grid\n"), std::string::npos) << r.err;
}

TEST_F(GameRun, AStillScreenIsDrawnOnceAndIdleTimeIsSkipped) {
  Result r = headless({"--quit-after", "600000"});
  ASSERT_EQ(r.status, 0) << r.err;
  // Ten minutes of game time pass with a single tick and frame, so a loop that ticked through idle
  // time would fail here.
  EXPECT_NE(r.err.find("log: run: 1 ticks, 1 frames drawn, game time 600000 ms"), std::string::npos)
      << r.err;
}

TEST_F(GameRun, AnimationIsDrawnEveryTick) {
  // `headless` already names an assets folder, so this test spells out its own arguments to use
  // the animated art.
  Result r =
      game({"--headless", "--assets", sdl_test::fixtureDir() + "/anim", "--quit-after", "1000"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("log: run: 30 ticks, 31 frames drawn, game time 1000 ms"), std::string::npos)
      << r.err;
}

TEST_F(GameRun, ReplayedInputHitsRealPixelsAndIsRecordedAsReceived) {
  // The button (cell 6) is centred at (240, 180), 148 x 59 on the stage with round ends.
  std::string input = write("input.txt",
                            "# hover the rounded corner's empty pixels, then the button\n"
                            "100 move 167.5 151.5\n"
                            "200 move 240 180\n"
                            "300 down 240 180\n"
                            "300 up 240 180\n"
                            "400 move 100 1\n"
                            "450 deactivate\n"
                            "460 deactivate\n"
                            "470 activate\n"
                            "480 key menu\n"
                            "500 move 240.25 180.125\n");
  Result r = headless({"--input", input, "--record", path("record.txt"), "--quit-after", "1000",
                       "--dump-tree", path("tree.json")});
  ASSERT_EQ(r.status, 0) << r.err;
  auto dump = nlohmann::json::parse(slurp(path("tree.json")));
  // The pointer left the button at 400 ms, so this frame depends on the last move, at 500 ms,
  // after the reactivation.
  EXPECT_EQ(findObject(dump, "cell6")["frame"], 2) << "hovered: the over frame";

  // The second deactivate never reached the runtime, so it is not in the record.
  std::string expected =
      "# Input recorded by starlight-salon; replay with --input.\n"
      "100 move 167.5 151.5\n200 move 240 180\n300 down 240 180\n300 up 240 180\n"
      "400 move 100 1\n450 deactivate\n470 activate\n480 key menu\n500 move 240.25 180.125\n";
  // The whole file is compared, so order, header and number format all count. 240.25 and 180.125
  // are exact in binary and must come back digit for digit.
  EXPECT_EQ(slurp(path("record.txt")), expected);

  // The button's box runs from 240 - 74 = 166 across and 180 - 29.5 = 150.5 down. The point
  // (167.5, 151.5) is therefore inside the box by 1.5 and 1, yet outside the rounded shape.
  Result hoverCorner = headless({"--input", write("corner.txt", "100 move 167.5 151.5\n"),
                                 "--quit-after", "200", "--dump-tree", path("corner.json")});
  ASSERT_EQ(hoverCorner.status, 0) << hoverCorner.err;
  EXPECT_EQ(findObject(nlohmann::json::parse(slurp(path("corner.json"))), "cell6")["frame"], 1)
      << "the box corner outside the round end is not the button";
}

TEST_F(GameRun, AnUnhandledBackKeyQuits) {
  Result r = headless({"--input", write("back.txt", "250 key back\n"), "--quit-after", "5000"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("log: back key: quitting\n"), std::string::npos) << r.err;
  // The time tells the two ways of ending apart: 250 ms is the key, 5000 ms would be the limit.
  EXPECT_NE(r.err.find("game time 250 ms"), std::string::npos) << r.err;
}

struct CliCase {
  std::vector<std::string> args;
  int status;
  const char* stderrHas;
};

TEST_F(GameRun, BadArgumentsAndFilesExitWith2) {
  // The third line lacks its y. The blank second line still counts, hence "bad.txt:3" below.
  std::string bad = write("bad.txt", "0 move 1 2\n\n10 down 5\n");
  // This is 807 below the largest signed 64-bit number, so it still reads as a number and is
  // refused for its range, not its syntax.
  std::string late = write("late.txt", "9223372036854775000 key back\n");
  std::string fifo = path("fifo");
  // mkfifo fails if the name is taken, so an old pipe is removed first.
  std::system(("rm -f " + shellQuoted(fifo) + " && mkfifo " + shellQuoted(fifo)).c_str());
  // An empty art folder takes the last case past "no art folder there" to the error for finding
  // nothing to load.
  std::system(("mkdir -p " + shellQuoted(dir + "/art")).c_str());
  const CliCase cases[] = {
      {{"--bogus"}, 2, "unknown option \"--bogus\""},
      {{"--quit-after", "x"}, 2, "--quit-after needs whole milliseconds"},
      {{"--input", bad}, 2, "bad.txt:3: expected \"<ms> down <x> <y>\""},
      {{"--input", path("missing.txt")}, 2, "missing.txt: cannot read the file"},
      {{"--headless", "--record", "/nonexistent/dir/rec.txt"}, 2, "rec.txt: cannot write"},
      {{"--headless", "--quit-after", "10", "--screenshot", "/nonexistent/dir/s.png"},
       2,
       "cannot write the screenshot"},
      // Opening the file succeeds; writing to it does not.
      {{"--headless", "--quit-after", "10", "--screenshot", "/dev/full"},
       2,
       "/dev/full: cannot write the screenshot"},
      {{"--headless", "--quit-after", "10", "--dump-tree", "/dev/full"},
       2,
       "/dev/full: cannot write the tree dump"},
      // Neither a folder, nor a pipe that may never end, nor an endless device is read.
      {{"--input", dir}, 2, "cannot read the file: not a regular file"},
      {{"--input", fifo}, 2, "cannot read the file: not a regular file"},
      {{"--input", "/dev/zero"}, 2, "cannot read the file: not a regular file"},
      // Game time so near the largest number that the loop's sums would overflow.
      {{"--headless", "--quit-after", "9223372036854775807"}, 2, "past the latest game time"},
      {{"--input", late}, 2, "late.txt:1: time 9223372036854775000 is past the latest game time"},
      {{"--headless", "--assets", path("nowhere")}, 2, "nowhere/art: no art folder there"},
      {{"--headless", "--assets", dir}, 2, "no art could be loaded from it"},
  };
  for (const auto& c : cases) {
    Result r = game(c.args);
    EXPECT_EQ(r.status, c.status) << c.args[0] << " " << c.args[1];
    EXPECT_NE(r.err.find(c.stderrHas), std::string::npos) << r.err;
  }
  Result help = game({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Usage: starlight-salon"), std::string::npos);
}

// A window needs a display; without one the game must not run unseen for ever.
TEST_F(GameRun, WithoutADisplayAWindowedRunSaysSoAndExitsWith1) {
  // If the game kept running, timeout would stop it after 20 seconds and return 124, so a hang
  // can't pass for the expected 1.
  const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 20 ";
  Result r = game({"--quit-after", "100000"}, noDisplay);
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("no display found"), std::string::npos) << r.err;
  Result headless = game({"--headless", "--quit-after", "100"}, noDisplay);
  EXPECT_EQ(headless.status, 0) << headless.err;
}

TEST_F(GameRun, ArtErrorsAreLoggedAndTheRestLoads) {
  std::string art = dir + "/assets/art";
  std::system(("mkdir -p " + shellQuoted(art)).c_str());
  // Three braces open and only two close, which makes this file malformed.
  std::ofstream(art + "/broken.json") << "{ \"symbols\": { \"x\": { \"svg\": \"nope.svg\" } } ";
  std::ofstream(art + "/good.json") << "{ \"symbols\": { \"dot\": { \"svg\": \"" +
                                           sdl_test::fixtureDir() + "/art/svg/orb.svg\" } } }";
  Result r = game({"--headless", "--assets", dir + "/assets", "--quit-after", "100"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("log: art: broken.json: not a JSON object (malformed JSON)"),
            std::string::npos)
      << r.err;
  // Only "dot" is counted. One loadable file is enough for exit code 0, whereas a folder that
  // yields no art at all ends with 2.
  EXPECT_NE(r.err.find("log: demo: 1 symbols in a grid"), std::string::npos) << r.err;
}

}  // namespace
