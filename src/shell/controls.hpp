#pragma once

#include <cstdint>

#include "platform/clip.hpp"
#include "platform/scope.hpp"

namespace shell {

// A named child the game expects from the art. A missing one is a fault of the art: it is
// logged (naming the parent's class and the name) and the caller gets null.
rt::DisplayObject* element(const rt::DisplayObject& parent, std::string_view name);
template <class T>
T* elementAs(const rt::DisplayObject& parent, std::string_view name) {
  return dynamic_cast<T*>(element(parent, name));
}

// Hover frames of a control: frame 2 with the hand cursor while the pointer is over it,
// frame 1 without it after. They act on the event's current target.
void butons_over(rt::Event& e);
void butons_out(rt::Event& e);

// Every control answers a press: it dims while held and comes back when released or left.
// Plain buttons are left to the down frame of their own art.
inline constexpr double kPressedAlpha = 0.7;
void pressedLook(rt::DisplayObject* control);

// Wires a control's click to `onClick` and a tap of the sound effects, its pressed look and,
// when `withHover`, its hover frames.
void wireControl(rt::DisplayObject* control, std::string_view handlerName, rt::Handler onClick,
                 bool withHover);

// A screen that has just come in takes no pointer input for kSettleMs, so that the rest of a
// gesture begun on the screen before (the second tap of a double tap) does not land on
// whatever lies where the first tap was. Called by a screen on itself when it is built.
inline constexpr int64_t kSettleMs = 350;
void settleBeforeInput(rt::DisplayObject& screen, rt::Scope& scope);

}  // namespace shell
