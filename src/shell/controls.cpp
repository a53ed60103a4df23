#include "shell/controls.hpp"

#include "platform/runtime.hpp"

namespace shell {

rt::DisplayObject* element(const rt::DisplayObject& parent, std::string_view name) {
  rt::DisplayObject* child = parent.childByName(name);
  if (!child)
    parent.runtime().log().line("art: " + std::string(parent.className()) + " has no element " +
                                std::string(name));
  return child;
}

void butons_over(rt::Event& e) {
  if (auto* c = dynamic_cast<rt::Clip*>(e.currentTarget)) {
    c->gotoAndStop(2);
    c->setButtonMode(true);
  }
}

void butons_out(rt::Event& e) {
  if (auto* c = dynamic_cast<rt::Clip*>(e.currentTarget)) {
    c->gotoAndStop(1);
    c->setButtonMode(false);
  }
}

void wireControl(rt::DisplayObject* control, std::string_view handlerName, rt::Handler onClick,
                 bool withHover) {
  if (!control) return;
  control->on(rt::events::click, handlerName, std::move(onClick));
  if (!withHover) return;
  control->on(rt::events::pointerOver, "butons_over", butons_over);
  control->on(rt::events::pointerOut, "butons_out", butons_out);
}

}  // namespace shell
