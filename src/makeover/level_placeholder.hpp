#pragma once

#include "platform/clip.hpp"

namespace makeover {

// Stands in for the makeover level until it is built: a page that says so, with a way back to
// the title screen.
class LevelPlaceholder final : public rt::Clip {
 public:
  LevelPlaceholder(rt::Runtime& runtime, const rt::Symbol& symbol);
};

}  // namespace makeover
