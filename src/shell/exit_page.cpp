/*
 * Runs the exit dialog: its first frame starts loading the promotional picture and places it under
 * the buttons, wire() routes their clicks to the root, and open() and close() switch visibility
 * and signal the change. Visibility is the only open or closed state kept.
 */
#include "shell/exit_page.hpp"

#include <algorithm>

#include "game_settings.hpp"
#include "platform/runtime.hpp"
#include "shell/controls.hpp"
#include "shell/main.hpp"

namespace shell {

namespace {
constexpr std::string_view kControls[] = {"Yes_btn",   "No_btn",    "moreGame1",
                                          "moreGame2", "moreGame3", "moreGame4"};
}  // namespace

Exit_page::Exit_page(rt::Runtime& runtime, const rt::Symbol& symbol, services::RemoteDeps remote)
    : Clip(runtime, symbol), remote_(remote) {
  addFrameScript(1, [this] {
    auto myLoader = std::make_unique<services::RemoteContent>(this->runtime(), remote_);
    myLoader->setName("myLoader");
    myLoader->setSlot(kPromoSlotWidth, kPromoSlotHeight);
    myLoader->load(std::string(settings::exitPromoContentUrl));
    // Beneath the controls: whatever arrives never hides one that still takes taps.
    size_t below = numChildren();
    // Finds the lowest control present. If they sit at 3 to 8, the picture goes in at 3 and they
    // move up; with none found, it goes on top.
    for (std::string_view control : kControls)
      if (DisplayObject* c = childByName(control)) below = std::min(below, indexOf(*c));
    insertChild(below, std::move(myLoader));
  });
}

void Exit_page::wire(Main& root) {
  // `root` is captured by reference and must outlive these handlers; `fn` is copied because it is
  // gone once hook() returns. A missing button is logged and skipped.
  auto hook = [&](std::string_view name, std::string_view handler, void (Main::*fn)(rt::Event&)) {
    if (auto* button = element(*this, name))
      button->on(rt::events::click, handler, [&root, fn](rt::Event& e) { (root.*fn)(e); });
  };
  hook("Yes_btn", "fl_ExitApplication", &Main::fl_ExitApplication);
  hook("No_btn", "fl_ExitNot", &Main::fl_ExitNot);
  hook("moreGame1", "OnGame1", &Main::OnGame1);
  hook("moreGame2", "OnGame2", &Main::OnGame2);
  hook("moreGame3", "OnGame3", &Main::OnGame3);
  hook("moreGame4", "OnGame4", &Main::OnGame4);
}

// Opening an open dialog does nothing, so kOpened is sent once per opening. Visibility changes
// before the signal, so a listener that asks isOpen() gets true.
void Exit_page::open() {
  if (isOpen()) return;
  // Nothing stays in the hand behind the dialog.
  runtime().pointer().cancelCarry();
  setVisible(true);
  emit(kOpened);
}

void Exit_page::close() {
  if (!isOpen()) return;
  setVisible(false);
  emit(kClosed);
}

}  // namespace shell
