#pragma once

#include "platform/clip.hpp"

namespace shell {

// The intro animation on the root's first frame. Its frame 301 plays the root on; it does
// not stop itself (the root's next frame no longer holds it).
class Symbol3copy3_1 final : public rt::Clip {
 public:
  static constexpr int kResumeFrame = 301;
  Symbol3copy3_1(rt::Runtime& runtime, const rt::Symbol& symbol);
};

}  // namespace shell
