#pragma once

#include "platform/clip.hpp"
#include "shell/game_services.hpp"

namespace shell {

class Main;

// The exit dialog: Yes leaves the app, No returns to the game where it was, four slots open
// other games' store pages. Built once at start-up, hidden until the back key. Its
// promotional content is fetched once, when it enters its first frame, and shown in the
// dialog's top-left corner, which the art keeps plain for it, beneath the controls.
class Exit_page final : public rt::Clip {
 public:
  static constexpr int kPromoSlotWidth = 300, kPromoSlotHeight = 100;

  Exit_page(rt::Runtime& runtime, const rt::Symbol& symbol, services::RemoteDeps remote);

  // Hooks the six buttons to the root's handlers; hooking again adds nothing.
  void wire(Main& root);

 private:
  services::RemoteDeps remote_;
};

}  // namespace shell
