#include "shell/intro.hpp"

#include "shell/main.hpp"

namespace shell {

Symbol3copy3_1::Symbol3copy3_1(rt::Runtime& runtime, const rt::Symbol& symbol)
    : Clip(runtime, symbol) {
  addFrameScript(kResumeFrame, [] {
    if (Main* root = Main::getInstance()) root->play();
  });
}

}  // namespace shell
