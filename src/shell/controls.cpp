/*
 * Looks up the named children of a screen's art and gives them their shared behaviour as controls.
 * wireControl() ties it together: the click handler, the tap sound, the pressed look and, on
 * request, the hover frames. Separately, settleBeforeInput() holds back a new screen's input for a
 * moment.
 */
#include "shell/controls.hpp"

#include <memory>
#include <optional>

#include "platform/runtime.hpp"
#include "shell/effects.hpp"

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

void pressedLook(rt::DisplayObject* control) {
  if (!control) return;
  if (auto* clip = dynamic_cast<rt::Clip*>(control); clip && clip->symbol().button) return;
  // The alpha it had before the press, while it is held.
  auto held = std::make_shared<std::optional<double>>();
  // The handlers share `held` through the shared_ptr. A second press before the release is
  // ignored; otherwise a control at 1.0 would store its dimmed 0.7 as the value to return to and
  // sink to 0.49.
  control->on(rt::events::pointerDown, "pressed_look", [held](rt::Event& e) {
    if (*held) return;
    *held = e.currentTarget->alpha();
    e.currentTarget->setAlpha(**held * kPressedAlpha);
  });
  // Serves both up and out. Whichever comes first restores the alpha and empties `held`, so the
  // other does nothing.
  auto release = [held](rt::Event& e) {
    if (!*held) return;
    e.currentTarget->setAlpha(**held);
    held->reset();
  };
  control->on(rt::events::pointerUp, "released_look", release);
  control->on(rt::events::pointerOut, "released_look", release);
}

// The flags are read before they are changed, so a screen that had one switched off gets it back
// that way. The callback keeps a bare reference: `scope` must not run it after the screen is gone.
void settleBeforeInput(rt::DisplayObject& screen, rt::Scope& scope) {
  bool self = screen.pointerEnabled(), children = screen.childrenPointerEnabled();
  screen.setPointerTransparent(true);
  scope.after(kSettleMs, [&screen, self, children] {
    screen.setPointerEnabled(self);
    screen.setChildrenPointerEnabled(children);
  });
}

void wireControl(rt::DisplayObject* control, std::string_view handlerName, rt::Handler onClick,
                 bool withHover) {
  // Lets callers pass the result of element() straight in: a missing child is already logged
  // there.
  if (!control) return;
  control->on(rt::events::click, handlerName, std::move(onClick));
  control->on(rt::events::click, "tap_effect", [](rt::Event&) { playEffect("tap"); });
  pressedLook(control);
  if (!withHover) return;
  control->on(rt::events::pointerOver, "butons_over", butons_over);
  control->on(rt::events::pointerOut, "butons_out", butons_out);
}

}  // namespace shell
