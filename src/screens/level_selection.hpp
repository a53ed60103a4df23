#pragma once

#include "platform/clip.hpp"
#include "platform/scope.hpp"

namespace screens {

// The level-selection page. Its more-games control and logo open the publisher's page, as on
// the title screen; its level card starts the makeover and its back control returns to the
// title screen, so the page is never a dead end.
class LevelSelection final : public rt::Clip {
 public:
  LevelSelection(rt::Runtime& runtime, const rt::Symbol& symbol);

 private:
  rt::Scope scope_{*this};
};

}  // namespace screens
