#include "platform/library.hpp"

#include <gtest/gtest.h>

#include "runtime/fixture.hpp"
#include "support/harness.hpp"

namespace {

using testing_support::fixtureLibrary;
using testing_support::Harness;

struct Rejection {
  const char* what;
  std::string symbols;
  std::string message;  // the error must contain this
  friend void PrintTo(const Rejection& r, std::ostream* os) { *os << r.what; }
};

class LibraryRejects : public testing::TestWithParam<Rejection> {};

TEST_P(LibraryRejects, NamesFileSymbolAndFrame) {
  const Rejection& c = GetParam();
  auto r = rt::Library::loadTexts(fixtureLibrary(c.symbols), Harness::fixtureDir());
  ASSERT_EQ(r.errors.size(), 1u) << c.what;
  EXPECT_NE(r.errors[0].find(c.message), std::string::npos) << r.errors[0];
  EXPECT_EQ(r.errors[0].rfind("lib.json: ", 0), 0u) << r.errors[0];
  // The faulty symbol is out; the good fixture shapes still load.
  EXPECT_NE(r.library.find("Box"), nullptr);
}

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
        Rejection{"missing svg", R"("A": {"svg": "svg/absent.svg"})", "symbol A, missing SVG file"},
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
                  "a plain button has exactly 3 frames"}),
    [](const testing::TestParamInfo<Rejection>& info) {
      std::string n = info.param.what;
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST(Library, MalformedJsonLeavesOtherFilesLoading) {
  auto files = fixtureLibrary("");
  files["broken.json"] = R"({"symbols": {"X": )";
  auto r = rt::Library::loadTexts(files, Harness::fixtureDir());
  ASSERT_EQ(r.errors.size(), 1u);
  EXPECT_EQ(r.errors[0], "broken.json: not a JSON object (malformed JSON)");
  EXPECT_NE(r.library.find("Dot"), nullptr);
}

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
  ASSERT_TRUE(r.ok()) << r.errors[0];
  const rt::Symbol* box = r.library.find("Box");
  EXPECT_EQ(box->shape.width, 100);
  EXPECT_EQ(box->shape.height, 50);
  EXPECT_EQ(r.library.find("T")->text.color, 0xff000080u);
  const auto& kfs = r.library.find("C")->layers[0].keyframes;
  ASSERT_EQ(kfs.size(), 4u);
  EXPECT_EQ(kfs[0].run, kfs[1].run);  // same symbol and name, no gap: one object
  EXPECT_NE(kfs[3].run, kfs[1].run);  // after a gap: a fresh one
  EXPECT_EQ(kfs[1].lastFrame, 3);
  EXPECT_EQ(kfs[3].lastFrame, 6);
}

}  // namespace
