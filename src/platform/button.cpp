/*
 * Holds its timeline still and lets four pointer events choose among three frames; a release
 * returns to frame 2, not 1.
 */
#include "platform/button.hpp"

namespace rt {

Button::Button(Runtime& runtime, const Symbol& symbol) : Clip(runtime, symbol) {
  // The Clip constructor has started any symbol of several frames.
  stop();
  setButtonMode(true);
  constexpr std::string_view kLook = "button look";
  on(events::pointerOver, kLook, [this](Event&) { gotoAndStop(2); });
  on(events::pointerOut, kLook, [this](Event&) { gotoAndStop(1); });
  on(events::pointerDown, kLook, [this](Event&) { gotoAndStop(3); });
  on(events::pointerUp, kLook, [this](Event&) { gotoAndStop(2); });
}

}  // namespace rt
