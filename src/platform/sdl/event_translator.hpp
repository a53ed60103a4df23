#pragma once

#include <SDL.h>

#include <functional>
#include <optional>
#include <vector>

#include "platform/input.hpp"
#include "platform/sdl/letterbox.hpp"

namespace ssdl {

// What an SDL event means to the host: input for the runtime, or a request of its own.
struct HostEvent {
  enum class Kind {
    Input,         // deliver `input` (a resize in it has already happened to the window)
    Quit,          // the window closed, the app is ending
    Redraw,        // the window shows nothing good: draw in full
    DropTextures,  // the renderer lost its textures
    EndAutoplay,   // back, while an input source plays: the run ends
  };
  Kind kind = Kind::Input;
  rt::InputEvent input;
};

// Turns SDL's events into the runtime's input: touch and mouse into the one pointer (one
// finger; SDL's mouse events made up from touches are ignored; a press in the bars is a
// miss), keys into back, menu and search, window and app events into activation, resizes
// and redraws. A window minimised or losing the focus deactivates the game, as a phone's
// app sent to the background does; restored or focused again, it is active again.
class EventTranslator {
 public:
  // `placement`: where the stage is in the window now (the output's).
  explicit EventTranslator(std::function<WindowPlacement()> placement)
      : placement_(std::move(placement)) {}

  // `pointerInside`: the runtime's pointer is on the stage now. `sourcePlays`: an input
  // source (the autoplayer) is the only pointer, so live pointer events are dropped.
  std::vector<HostEvent> translate(const SDL_Event& e, bool pointerInside, bool sourcePlays);

 private:
  void pointerAt(rt::InputEvent::Kind kind, std::optional<rt::Point> stagePoint);
  void window(const SDL_WindowEvent& w);
  void input(rt::InputEvent::Kind kind, rt::Point point = {}, rt::Key key = rt::Key::Other);
  void request(HostEvent::Kind kind);

  std::function<WindowPlacement()> placement_;
  std::optional<SDL_FingerID> finger_;
  // During translate():
  std::vector<HostEvent> out_;
  bool inside_ = false;
  bool sourcePlays_ = false;
};

}  // namespace ssdl
