/*
 * Checks how app::parseOptions turns an argument list and a default asset directory into either
 * options or an early end of the run. An empty exitCode means the run goes on and the options
 * count; a set one comes with a message, 2 for a bad flag and 0 for help. The tests therefore look
 * at exitCode before anything else.
 */
#include "app/options.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace {

using Args = std::vector<std::string>;

TEST(Options, ReadsEveryFlag) {
  auto p = app::parseOptions(
      {"--headless", "--quit-after", "1500",      "--screenshot", "a.png", "--dump-tree",
       "t.json",     "--record",     "r.txt",     "--seed",       "42",    "--assets",
       "/x",         "--size",       "1000x1000", "--autoplay",   "9",     "--rounds",
       "2",          "--storyboard", "s.png",     "--pictures",   "pics"},
      "/default");
  ASSERT_FALSE(p.exitCode) << p.message;
  const auto& o = p.options;
  EXPECT_TRUE(o.host.headless);
  EXPECT_EQ(o.host.quitAfterMs, 1500);
  EXPECT_EQ(o.host.screenshotPath, "a.png");
  EXPECT_EQ(o.host.dumpTreePath, "t.json");
  EXPECT_EQ(o.host.recordPath, "r.txt");
  // With both seeds given, each keeps its own value: 42 here, 9 for the autoplayer.
  EXPECT_EQ(o.host.seed, 42u);
  EXPECT_EQ(o.host.assetDir, "/x");
  EXPECT_EQ(o.host.windowW, 1000);
  EXPECT_EQ(o.host.windowH, 1000);
  EXPECT_EQ(o.autoplaySeed, 9u);
  EXPECT_EQ(o.rounds, 2);
  EXPECT_EQ(o.storyboardPath, "s.png");
  EXPECT_EQ(o.picturesDir, "pics");
  // Without --assets the second parameter is the asset directory.
  EXPECT_EQ(app::parseOptions({}, "/default").options.host.assetDir, "/default");
  // Without --seed the autoplayer's seed makes the whole run repeatable.
  EXPECT_EQ(app::parseOptions({"--autoplay", "9"}, "/default").options.host.seed, 9u);
}

struct BadCase {
  Args args;
  // A fragment to be found in the message, not the whole text.
  const char* message;
};

TEST(Options, BadFlagsEndTheRunWithStatus2AndSayWhy) {
  // A real file, so that parsing gets past opening it: its first line is a valid event, its second
  // is not, hence the ":2:" expected below. The process id keeps test processes running side by
  // side off each other's file.
  std::string bad = testing::TempDir() + "/bad_input-" + std::to_string(getpid()) + ".txt";
  std::ofstream(bad) << "0 move 1 2\n10 tap 1 2\n";
  const BadCase cases[] = {
      {{"--bogus"}, "unknown option \"--bogus\""},
      {{"--quit-after"}, "--quit-after needs a value"},
      {{"--quit-after", "soon"}, "--quit-after needs whole milliseconds, not \"soon\""},
      {{"--quit-after", "-1"}, "--quit-after needs whole milliseconds, not \"-1\""},
      {{"--seed", "0x10"}, "--seed needs a whole number, not \"0x10\""},
      {{"--size", "800"}, "--size needs WIDTHxHEIGHT"},
      {{"--size", "10x10"}, "--size needs WIDTHxHEIGHT"},
      {{"--screenshot", ""}, "--screenshot needs a non-empty value"},
      {{"--input", "/nonexistent/in.txt"}, "/nonexistent/in.txt: cannot read the file"},
      {{"--input", bad}, ":2: unknown event \"tap\""},
      {{"--autoplay", "x"}, "--autoplay needs a whole number, not \"x\""},
      {{"--autoplay", "1", "--rounds", "0"}, "--rounds needs a whole number from 1, not \"0\""},
      {{"--rounds", "2"}, "--rounds needs --autoplay"},
      {{"--storyboard", "s.png"}, "--storyboard needs --autoplay"},
      {{"--pictures", "pics"}, "--pictures needs --autoplay"},
      {{"--autoplay", "1", "--input", bad}, "--input and --autoplay cannot be used together"},
  };
  for (const auto& c : cases) {
    auto p = app::parseOptions(c.args, "/default");
    // Must stop the test when exitCode is empty, since the next line dereferences it; the first
    // argument names the failing case.
    ASSERT_TRUE(p.exitCode) << c.args[0];
    EXPECT_EQ(*p.exitCode, 2) << c.args[0];
    EXPECT_NE(p.message.find(c.message), std::string::npos) << p.message;
  }
}

TEST(Options, HelpEndsTheRunWithStatus0) {
  auto p = app::parseOptions({"--headless", "--help"}, "/default");
  ASSERT_TRUE(p.exitCode);
  EXPECT_EQ(*p.exitCode, 0);
  EXPECT_NE(p.message.find("--quit-after MS"), std::string::npos);
  // The help text shows the directory passed in, not a fixed one.
  EXPECT_NE(p.message.find("(default: /default)"), std::string::npos);
}

}  // namespace
