#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdl/host_options.hpp"

namespace app {

// How a run of the game is set up, from its command line: the host's part, and the
// autoplayer's.
struct Options {
  ssdl::HostOptions host;
  std::string inputPath;                 // the file host.input was read from
  std::optional<uint64_t> autoplaySeed;  // the autoplayer plays, picking with this seed
  int rounds = 0;                        // with the autoplayer: rounds before the end; 0 endless
  std::string storyboardPath;
  std::string picturesDir;  // with the autoplayer: the first round's pictures go here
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

}  // namespace app
