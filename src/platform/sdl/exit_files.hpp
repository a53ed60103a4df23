#pragma once

#include <string>

#include "platform/runtime.hpp"
#include "platform/sdl/scheduler.hpp"

namespace ssdl {

// What a run writes when it ends: a PNG of the last frame's stage, and the display tree as
// JSON. An empty path writes nothing.
struct ExitFiles {
  std::string screenshotPath;
  std::string dumpTreePath;

  // Writes both; false, each fault said on stderr, when one cannot be written.
  bool write(Scheduler& scheduler, rt::Runtime& runtime) const;
};

}  // namespace ssdl
