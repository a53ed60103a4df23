/*
 * These tests feed the art library good, faulty and hostile input and check that it loads what it
 * can and reports the rest. Most faults are given as JSON text through loadTexts; files that are
 * not plain files, or are too large, are made in a temporary folder and read through loadFolder.
 * In both tables a case must give one error with a given text while the sound shape Box still
 * loads. Separate tests cover very deep nesting, malformed JSON, the fields of what was read, the
 * bound on all files together and the number of gradient stops.
 */
#include "platform/library.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/svg_check.hpp"
#include "runtime/fixture.hpp"
#include "support/harness.hpp"

namespace {

using testing_support::fixtureLibrary;
using testing_support::Harness;

// One faulty set of symbols, put beside the good shapes of fixtureLibrary.
struct Rejection {
  // Printed on failure and, with other characters turned into underscores, used as the test's
  // name, so it must stay unique after that change.
  const char* what;
  std::string symbols;
  std::string message;  // the error must contain this
  // Keeps Google Test from printing the object as raw bytes; some of these cases hold very long
  // texts.
  friend void PrintTo(const Rejection& r, std::ostream* os) { *os << r.what; }
};

// `depth` arrays, one inside the other.
std::string nestedArrays(int depth) {
  // A depth of 3 gives "[[[]]]".
  return std::string(static_cast<size_t>(depth), '[') +
         std::string(static_cast<size_t>(depth), ']');
}

// C00000 places C00001, which places C00002 ... and the last places Box.
std::string chainOfPlacements(int length) {
  // With 40 links the deepest clips are C00009 to C00039, 31 of them, and Box makes 32 levels.
  // C00008 would add a 33rd, which is why the case below expects the error there.
  std::string out;
  char name[16], next[16];
  for (int i = 0; i < length; ++i) {
    // Five digits with leading zeros keep the names the same length and in the same order when
    // sorted as text.
    std::snprintf(name, sizeof name, "C%05d", i);
    std::snprintf(next, sizeof next, "C%05d", i + 1);
    // Each link but the first is preceded by a comma, so the result can be joined to
    // fixtureLibrary's own entries as it is.
    out += std::string(i ? ",\n" : "") + "\"" + name +
           "\": {\"layers\": [{\"keyframes\": " + "[{\"frame\": 1, \"symbol\": \"" +
           (i + 1 < length ? next : "Box") + "\"}]}]}";
  }
  return out;
}

// `symbol` with `layers` layers, each placing `child`.
std::string fanOut(const std::string& symbol, int layers, const std::string& child) {
  // Makes wide trees, not deep ones. F0 with 200 boxes counts 201 objects, so 99 of them in F1
  // come to 19899 and the hundredth brings 20100, past the limit of 20000.
  std::string out = "\"" + symbol + "\": {\"layers\": [";
  for (int i = 0; i < layers; ++i)
    out += std::string(i ? "," : "") + "{\"keyframes\": [{\"frame\": 1, \"symbol\": \"" + child +
           "\"}]}";
  return out + "]}";
}

class LibraryRejects : public testing::TestWithParam<Rejection> {};

TEST_P(LibraryRejects, NamesFileSymbolAndFrame) {
  const Rejection& c = GetParam();
  // The directory is where the "svg/..." paths in the symbols are looked up.
  auto r = rt::Library::loadTexts(fixtureLibrary(c.symbols), Harness::fixtureDir());
  // Exactly one error: a fault must not bring further messages after it, such as complaints about
  // symbols that are sound.
  ASSERT_EQ(r.errors.size(), 1u) << c.what;
  EXPECT_NE(r.errors[0].find(c.message), std::string::npos) << r.errors[0];
  // rfind with position 0 can match only at the start, so this asks whether the message begins
  // with the file's name.
  EXPECT_EQ(r.errors[0].rfind("lib.json: ", 0), 0u) << r.errors[0];
  // The faulty symbol is out; the good fixture shapes still load.
  EXPECT_NE(r.library.find("Box"), nullptr);
}

// The large frame numbers are chosen for what they become in 32 bits: 4294967299 would turn into 3
// and 4294967297 into 1, both valid, so the range must be checked before the number is narrowed.
// 2147483647 fits an int and tests the upper limit itself. The nested action and the long chain
// are there because a reader that recursed without a bound could run out of stack.
INSTANTIATE_TEST_SUITE_P(
    Faults, LibraryRejects,
    testing::Values(
        Rejection{
            "unknown symbol",
            R"("A": {"frames": 3, "layers": [{"keyframes": [{"frame": 2, "symbol": "Nope"}]}]})",
            "symbol A, frame 2, unknown symbol Nope"},
        Rejection{
            "frame out of range",
            R"("A": {"frames": 3, "layers": [{"name": "l", "keyframes": [{"frame": 4, "symbol": "Box"}]}]})",
            "symbol A, frame 4, layer l: frame out of range 1..3"},
        Rejection{"duplicate instance name",
                  R"("A": {"frames": 5, "layers": [
                      {"keyframes": [{"frame": 1, "symbol": "Box", "name": "b"}]},
                      {"keyframes": [{"frame": 1}, {"frame": 3, "symbol": "Dot", "name": "b"}]}]})",
                  "symbol A, frame 3, two children named b"},
        Rejection{
            "keyframes out of order",
            R"("A": {"frames": 5, "layers": [{"name": "l", "keyframes": [{"frame": 3}, {"frame": 2}]}]})",
            "symbol A, frame 2, layer l: keyframes must ascend"},
        Rejection{"missing svg", R"("A": {"svg": "svg/absent.svg"})",
                  "symbol A, cannot read SVG file"},
        Rejection{"svg text", R"("A": {"svg": "svg/text.svg"})", "<text> is not drawn"},
        Rejection{"svg use", R"("A": {"svg": "svg/use.svg"})", "<use> is not drawn"},
        Rejection{"svg image", R"("A": {"svg": "svg/image.svg"})", "<image> is not drawn"},
        Rejection{"svg clipPath", R"("A": {"svg": "svg/clippath.svg"})", "<clipPath> is not drawn"},
        Rejection{"svg mask", R"("A": {"svg": "svg/mask.svg"})", "<mask> is not drawn"},
        Rejection{"svg pattern", R"("A": {"svg": "svg/pattern.svg"})", "<pattern> is not drawn"},
        Rejection{"gradient with one stop", R"("A": {"svg": "svg/onestop.svg"})",
                  "a gradient needs at least two <stop>"},
        Rejection{"svg without size", R"("A": {"svg": "svg/nosize.svg"})",
                  "numeric width and height"},
        Rejection{"svg drawing nothing", R"("A": {"svg": "svg/empty.svg"})",
                  "nothing in the file is drawn"},
        Rejection{"a clip that contains itself",
                  R"("A": {"layers": [{"keyframes": [{"frame": 1, "symbol": "A"}]}]})",
                  "symbol A, frame 1, placing A here would contain itself"},
        Rejection{"text with an unknown font",
                  R"("T": {"text": "Hi", "font": "nope", "width": 10, "height": 10})",
                  "symbol T, unknown font nope"},
        Rejection{"plain button without three frames", R"("B": {"button": true, "frames": 2})",
                  "a plain button has exactly 3 frames"},
        // Damaged files: wrong types, sizes and depths that would throw, overflow the stack
        // or take gigabytes.
        Rejection{"layer name that is not a string",
                  R"("A": {"layers": [{"name": 7, "keyframes": []}]})",
                  "symbol A, a layer's name must be a string"},
        Rejection{"text alignment that is not a string",
                  R"("T": {"text": "Hi", "font": "f", "width": 10, "height": 10, "align": 1})",
                  "symbol T, align must be left, center or right"},
        Rejection{"deeply nested action",
                  R"("A": {"frames": 2, "actions": {"1": )" + nestedArrays(100000) + "}}",
                  "symbol A, nested more than 64 levels deep"},
        Rejection{"chain of placements too deep", chainOfPlacements(40),
                  "symbol C00008, frame 1, placing C00009 here nests clips more than 32 deep"},
        // F0 holds 201 objects; the hundredth of them in F1 passes 20000.
        Rejection{"fan-out of placements",
                  fanOut("F0", 200, "Box") + ",\n" + fanOut("F1", 100, "F0"),
                  "symbol F1, frame 1, placing F0 here makes more than 20000 objects"},
        Rejection{"frames past what a clip may have", R"("A": {"frames": 2147483647})",
                  "symbol A, frames must be a whole number from 1 to 100000"},
        Rejection{"frames that would narrow", R"("A": {"frames": 4294967299})",
                  "symbol A, frames must be a whole number from 1 to 100000"},
        Rejection{"keyframe that would narrow",
                  R"("A": {"frames": 3, "layers": [{"keyframes": [{"frame": 4294967297}]}]})",
                  "symbol A, layer : frame 4294967297 out of range 1..3"},
        Rejection{"huge text box",
                  R"("T": {"text": "Hi", "font": "f", "width": 30000, "height": 30000})",
                  "symbol T, a text's size is at most 512"},
        Rejection{"long text",
                  R"("T": {"text": ")" + std::string(200000, 'a') +
                      R"(", "font": "f", "width": 10, "height": 10})",
                  "symbol T, a text of more than 4096 bytes"},
        Rejection{"huge svg", R"("A": {"svg": "svg/huge.svg"})",
                  "symbol A, huge.svg: larger than 4096 units on a side"}),
    [](const testing::TestParamInfo<Rejection>& info) {
      // Test names may hold only letters, digits and underscores, so "svg text" becomes
      // "svg_text". The cast is needed because isalnum is undefined for negative char values.
      std::string n = info.param.what;
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// A chain far longer than the stack could follow: every 32nd link is cut, and the clip
// at its head builds 32 deep.
TEST(Library, ALongChainOfPlacementsIsCutIntoLinksThatNestNoDeeperThanTheBound) {
  constexpr int kLength = 20000;
  Harness h(fixtureLibrary(chainOfPlacements(kLength)));
  const auto& errors = h.loadErrors();
  // One error for every 32 links: 20000 / 32 = 625. A cut must therefore start the count afresh,
  // or the links above it would all be refused too.
  ASSERT_EQ(errors.size(), static_cast<size_t>(kLength / rt::Library::kMaxNesting));
  for (const std::string& e : errors)
    ASSERT_NE(e.find("nests clips more than 32 deep"), std::string::npos) << e;
  rt::DisplayObject* at = h.addToStage("C00000");
  int depth = 0;
  // Follows the first child down in a loop, without recursion, so the measuring itself cannot
  // overflow the stack.
  for (; at && at->numChildren() > 0; at = at->childAt(0)) ++depth;
  EXPECT_LE(depth, rt::Library::kMaxNesting);
}

TEST(Library, MalformedJsonLeavesOtherFilesLoading) {
  // Cut short; and random bytes, whose brackets would count as deep nesting.
  std::string noise;
  // A fixed seed gives the same bytes on each run, so a failure can be repeated. The arithmetic is
  // on uint32_t, where overflow wraps by definition.
  uint32_t x = 12345;
  for (int i = 0; i < 4096; ++i) noise += static_cast<char>((x = x * 1103515245 + 12345) >> 16);
  // A hundred open brackets are more than the 64 levels allowed, yet the error expected below is
  // the one for malformed JSON, not the one for nesting.
  noise += std::string(100, '[');
  for (const std::string& text : {std::string(R"({"symbols": {"X": )"), noise}) {
    auto files = fixtureLibrary("");
    // In the map "broken.json" comes before "lib.json", so the bad file stands ahead of the good
    // one that must still load.
    files["broken.json"] = text;
    auto r = rt::Library::loadTexts(files, Harness::fixtureDir());
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0], "broken.json: not a JSON object (malformed JSON)");
    EXPECT_NE(r.library.find("Dot"), nullptr);
  }
}

// The clip C places Box at frames 1 and 3, nothing at 4, and Box again at 5, to show when
// keyframes share one object and how far each one reaches.
TEST(Library, ReadsShapesTextsAndRuns) {
  auto files = fixtureLibrary(R"(
      "T": {"text": "Hi", "font": "f", "size": 20, "width": 80, "height": 30, "color": "#ff000080"},
      "C": {"frames": 6, "layers": [{"keyframes": [
          {"frame": 1, "symbol": "Box", "name": "b"},
          {"frame": 3, "symbol": "Box", "name": "b", "x": 5},
          {"frame": 4},
          {"frame": 5, "symbol": "Box", "name": "b"}]}]})");
  files["fonts.json"] = R"({"fonts": {"f": "svg/box.svg"}})";  // any file stands in for a font
  auto r = rt::Library::loadTexts(files, Harness::fixtureDir());
  // The message is evaluated only if the check fails, and only then is there a first error to
  // read.
  ASSERT_TRUE(r.ok()) << r.errors[0];
  const rt::Symbol* box = r.library.find("Box");
  EXPECT_EQ(box->shape.width, 100);
  EXPECT_EQ(box->shape.height, 50);
  // The digits keep their written order, so the last pair of "#ff000080" ends up in the lowest
  // byte.
  EXPECT_EQ(r.library.find("T")->text.color, 0xff000080u);
  const auto& kfs = r.library.find("C")->layers[0].keyframes;
  ASSERT_EQ(kfs.size(), 4u);
  EXPECT_EQ(kfs[0].run, kfs[1].run);  // same symbol and name, no gap: one object
  EXPECT_NE(kfs[3].run, kfs[1].run);  // after a gap: a fresh one
  // A keyframe lasts until the frame before the next one in its layer: the second starts at 3 and
  // the next at 4, so it ends at 3. The last has none after it and runs to the clip's end, frame
  // 6.
  EXPECT_EQ(kfs[1].lastFrame, 3);
  EXPECT_EQ(kfs[3].lastFrame, 6);
}

// What sits in the art folder may be anything: the loader reads regular files only, within
// a bound on each and on all of them, and loads the rest.
struct SpecialFile {
  const char* what;
  // Makes the file `name` in `dir`.
  std::function<void(const std::filesystem::path& dir)> make;
  // The one error must contain this text.
  std::string message;
  friend void PrintTo(const SpecialFile& c, std::ostream* os) { *os << c.what; }
};

// Each puts its file in place of whatever had the name.
void makeFifo(const std::filesystem::path& dir, const std::string& name) {
  // mkfifo fails if the name is taken, so the old file goes first. Removing a name that does not
  // exist is no error, which lets the same helper make odd.json and replace odd.svg.
  std::filesystem::remove(dir / name);
  ASSERT_EQ(::mkfifo((dir / name).c_str(), 0600), 0);
}
// The target is not opened or checked here: the link is made as given, and following it is left to
// the loader.
void linkTo(const std::filesystem::path& dir, const std::string& name, const char* target) {
  std::filesystem::remove(dir / name);
  std::filesystem::create_symlink(target, dir / name);
}
void sparse(const std::filesystem::path& dir, const std::string& name, uint64_t bytes) {
  // The stream is a temporary that closes at the end of this statement, so its one byte is written
  // before the file is resized.
  std::ofstream(dir / name, std::ios::trunc).put('{');
  // The file grows to its full size without the data being written; the added part reads as zeros,
  // and many file systems store it without using disk space.
  std::filesystem::resize_file(dir / name, bytes);
}

// Gives each case its own folder with two sound shapes, Box and Odd, which the case then spoils in
// one place.
class LibraryFolder : public testing::TestWithParam<SpecialFile> {
 protected:
  LibraryFolder() {
    // The process number and the test's name keep runs side by side apart. The name of a
    // parameterised test contains a slash, so this is a folder within a folder and needs
    // create_directories.
    dir_ = std::filesystem::path(testing::TempDir()) /
           ("special-" + std::to_string(::getpid()) + "-" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run with the same process number may have left.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    // Odd starts as a copy of the same good picture, so an error about it can come only from what
    // the case puts there.
    for (const char* svg : {"box.svg", "odd.svg"})
      std::filesystem::copy_file(Harness::fixtureDir() / "svg" / "box.svg", dir_ / svg);
    std::ofstream(dir_ / "good.json")
        << R"({"symbols": {"Box": {"svg": "box.svg"}, "Odd": {"svg": "odd.svg"}}})";
  }
  ~LibraryFolder() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

// Each case makes "odd.json", read as a file of the library, or replaces "odd.svg", the
// shape Odd's picture.
TEST_P(LibraryFolder, ReadsRegularFilesOnlyAndLoadsTheRest) {
  const SpecialFile& c = GetParam();
#ifdef __EMSCRIPTEN__
  // Goes by the wording of the case, so cases that make a pipe must keep a label starting with "a
  // pipe". The skip comes before make(), which would fail there.
  if (std::string_view(c.what).starts_with("a pipe"))
    GTEST_SKIP() << "node's file system as the browser build sees it makes no pipes";
#endif
  c.make(dir_);
  auto r = rt::Library::loadFolder(dir_);
  // Box shares good.json with Odd, so a bad picture for Odd must not cost the other symbol in the
  // same file.
  EXPECT_NE(r.library.find("Box"), nullptr);
  ASSERT_EQ(r.errors.size(), 1u) << r.errors.front();
  EXPECT_NE(r.errors[0].find(c.message), std::string::npos) << r.errors[0];
}

// One byte over the bound, the smallest size that must be refused.
constexpr uint64_t kOverOneFile = rt::Library::kMaxFileBytes + 1;

INSTANTIATE_TEST_SUITE_P(
    Cases, LibraryFolder,
    testing::Values(
        SpecialFile{"a pipe as a library file",
                    [](const std::filesystem::path& d) { makeFifo(d, "odd.json"); },
                    "odd.json: cannot be read: not a regular file"},
        SpecialFile{"a pipe as a shape",
                    [](const std::filesystem::path& d) { makeFifo(d, "odd.svg"); },
                    "symbol Odd, cannot read SVG file"},
        SpecialFile{"an endless device as a library file",
                    [](const std::filesystem::path& d) { linkTo(d, "odd.json", "/dev/zero"); },
                    "odd.json: cannot be read: not a regular file"},
        SpecialFile{"an endless device as a shape",
                    [](const std::filesystem::path& d) { linkTo(d, "odd.svg", "/dev/zero"); },
                    "odd.svg: not a regular file"},
        SpecialFile{"a folder named as a library file",
                    [](const std::filesystem::path& d) {
                      // The name ends in .json like a real library file, so the loader has to look
                      // at the kind of file and not only at its name.
                      std::filesystem::create_directory(d / "odd.json");
                    },
                    "odd.json: cannot be read: not a regular file"},
        SpecialFile{"a library file too large",
                    [](const std::filesystem::path& d) { sparse(d, "odd.json", kOverOneFile); },
                    "odd.json: cannot be read: larger than 8 MB"},
        SpecialFile{"a shape too large",
                    [](const std::filesystem::path& d) { sparse(d, "odd.svg", kOverOneFile); },
                    "odd.svg: larger than 8 MB"}),
    [](const testing::TestParamInfo<SpecialFile>& info) {
      std::string n = info.param.what;
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST(Library, ReadsNoMoreThanItsBoundInAll) {
  auto dir = std::filesystem::path(testing::TempDir()) / ("all-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  // Each file within the bound on one; together past the bound on all.
  uint64_t each = rt::Library::kMaxFileBytes;
  // One file more than fits: with 8 MB for a file and 64 MB in all, that is 64 / 8 + 1 = 9 files.
  // Each is exactly at its own bound and so not refused for its size.
  uint64_t files = rt::Library::kMaxLibraryBytes / each + 1;
  for (uint64_t i = 0; i < files; ++i) sparse(dir, "part" + std::to_string(i) + ".json", each);
  auto r = rt::Library::loadFolder(dir);
  // Removed before the checks, since a failing ASSERT leaves the test at once and would leave the
  // folder behind.
  std::filesystem::remove_all(dir);
  ASSERT_FALSE(r.errors.empty());
  // Only the last error is looked at: the files hold a brace and zeros, which is not JSON, so they
  // may give errors of their own before the bound is reached.
  EXPECT_NE(r.errors.back().find("the library's files are over 64 MB in all"), std::string::npos)
      << r.errors.back();
}

TEST(SvgCheck, TakesAGradientOfAFewStopsAndRefusesOneOfVeryMany) {
  auto gradientOf = [](int stops) {
    std::string svg = R"(<svg width="10" height="10"><linearGradient id="g">)";
    for (int i = 0; i < stops; ++i) svg += R"(<stop offset="0.5" stop-color="#fff"/>)";
    // The raw string has the delimiter x because its text contains a bracket followed by a quote,
    // in url(#g)", which would end a plain one early.
    return svg + R"x(</linearGradient><rect width="10" height="10" fill="url(#g)"/></svg>)x";
  };
  // Both sides of the limit are tried, the bound itself and one more, along with the smallest
  // valid gradient and a count far beyond.
  const std::pair<int, bool> cases[] = {{2, true},
                                        {rt::kMaxGradientStops, true},
                                        {rt::kMaxGradientStops + 1, false},
                                        {100000, false}};
  for (auto [stops, accepted] : cases) {
    std::string error;
    // checkSvg returns a value only for a picture it accepts; otherwise it puts the reason in
    // `error`.
    EXPECT_EQ(rt::checkSvg(gradientOf(stops), error).has_value(), accepted) << stops << " stops";
    if (!accepted) {
      EXPECT_NE(error.find("more than 256 <stop>"), std::string::npos) << error;
    }
  }
}

}  // namespace
