#pragma once

#include "platform/clip.hpp"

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

// Wires a control's click to `onClick` and, when `withHover`, its hover frames.
void wireControl(rt::DisplayObject* control, std::string_view handlerName, rt::Handler onClick,
                 bool withHover);

}  // namespace shell
