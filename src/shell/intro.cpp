#include "shell/intro.hpp"

#include "shell/config.hpp"
#include "shell/main.hpp"

namespace shell {

Symbol3copy3_1::Symbol3copy3_1(rt::Runtime& runtime, const rt::Symbol& symbol)
    : Clip(runtime, symbol) {
  // Earlier, the title's art would take the room of the intro's own art still to come.
  addFrameScript(kTitleNamedFrame, [this] { scope_.anticipate(Config::SPLASH_SCREEN); });
  addFrameScript(kResumeFrame, [] {
    if (Main* root = Main::getInstance()) root->play();
  });
}

}  // namespace shell
