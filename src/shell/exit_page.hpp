#pragma once

#include <string_view>

#include "platform/clip.hpp"
#include "shell/game_services.hpp"

namespace shell {

class Main;

// The exit dialog: Yes leaves the app, No returns to the game where it was, four slots open
// other games' store pages. Built once at start-up, hidden until the back key. Its
// promotional content is fetched once, when it enters its first frame, and shown in the
// dialog's top-left corner, which the art keeps plain for it, beneath the controls.
//
// It lies over everything the game shows. Opening and closing send the signals kOpened and
// kClosed to its own listeners, so that what must not run or draw over it (an ad break's
// request for its advertisement) can wait.
class Exit_page final : public rt::Clip {
 public:
  static constexpr int kPromoSlotWidth = 300, kPromoSlotHeight = 100;
  static constexpr std::string_view kOpened = "exitDialogOpened";
  static constexpr std::string_view kClosed = "exitDialogClosed";

  Exit_page(rt::Runtime& runtime, const rt::Symbol& symbol, services::RemoteDeps remote);

  // Hooks the six buttons to the root's handlers, once for the dialog's whole life: a hidden
  // dialog takes no taps, so they need no unhooking while it is closed.
  void wire(Main& root);
  void open();
  void close();
  bool isOpen() const { return visible(); }

 private:
  services::RemoteDeps remote_;
};

}  // namespace shell
