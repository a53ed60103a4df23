#include "shell/exit_page.hpp"

#include "game_settings.hpp"
#include "platform/runtime.hpp"
#include "shell/controls.hpp"
#include "shell/main.hpp"

namespace shell {

Exit_page::Exit_page(rt::Runtime& runtime, const rt::Symbol& symbol, services::RemoteDeps remote)
    : Clip(runtime, symbol), remote_(remote) {
  addFrameScript(1, [this] {
    auto myLoader = std::make_unique<services::RemoteContent>(this->runtime(), remote_);
    myLoader->setName("myLoader");
    myLoader->load(std::string(settings::exitPromoContentUrl));
    addChild(std::move(myLoader)).setPosition(0, 0);
  });
}

void Exit_page::wire(Main& root) {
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

}  // namespace shell
