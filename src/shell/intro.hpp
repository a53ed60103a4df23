#pragma once

#include "platform/clip.hpp"
#include "platform/scope.hpp"

namespace shell {

// The intro animation on the root's first frame. Its frame 301 plays the root on; it does
// not stop itself (the root's next frame no longer holds it). Its last two seconds name the
// title, which follows, so that the title's art can be made before it shows.
class Symbol3copy3_1 final : public rt::Clip {
 public:
  static constexpr int kResumeFrame = 301;
  static constexpr int kTitleNamedFrame = kResumeFrame - 60;
  Symbol3copy3_1(rt::Runtime& runtime, const rt::Symbol& symbol);

 private:
  rt::Scope scope_{*this};
};

}  // namespace shell
