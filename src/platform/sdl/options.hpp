#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdl/input_script.hpp"

namespace ssdl {

// How a run of the game is set up, from its command line.
struct Options {
  bool headless = false;
  std::optional<int64_t> quitAfterMs;
  std::string screenshotPath;
  std::string dumpTreePath;
  std::string inputPath;
  std::vector<InputEvent> input;  // read from inputPath
  std::string recordPath;
  std::optional<uint64_t> seed;
  std::optional<uint64_t> autoplaySeed;  // the autoplayer plays, picking with this seed
  int rounds = 0;                        // with the autoplayer: rounds before the end; 0 endless
  std::string storyboardPath;
  std::string assetDir;  // holds art/, fonts/ and music/
  int windowW = 1200, windowH = 720;
};

struct ParsedOptions {
  Options options;
  // Set when the run should end at once: the text goes to stdout (help, exit code 0) or
  // stderr (a fault, exit code 2).
  std::optional<int> exitCode;
  std::string message;
};

// `defaultAssetDir` is where the assets are when --assets is not given.
ParsedOptions parseOptions(const std::vector<std::string>& args,
                           const std::string& defaultAssetDir);

std::string helpText(const std::string& defaultAssetDir);

}  // namespace ssdl
