#pragma once

#include "platform/clip.hpp"

namespace rt {

// A plain button of the art: frame 1 up, 2 over, 3 down, chosen by the pointer alone. It shows
// the hand cursor and never plays; code listens for its clicks like any other object's.
class Button final : public Clip {
 public:
  Button(Runtime& runtime, const Symbol& symbol);
};

}  // namespace rt
