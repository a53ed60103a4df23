#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/input.hpp"

namespace ssdl {

// How the host runs the game: its output, its input and what it writes at exit.
struct HostOptions {
  bool headless = false;
  std::optional<int64_t> quitAfterMs;
  std::string screenshotPath;
  std::string dumpTreePath;
  std::vector<rt::InputEvent> input;  // replayed as the game runs
  std::string recordPath;
  std::optional<uint64_t> seed;
  std::string assetDir;  // holds art/, fonts/ and music/
  int windowW = 1200, windowH = 720;
};

}  // namespace ssdl
