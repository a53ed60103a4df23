#pragma once

#include <SDL.h>

#include <optional>
#include <vector>

#include "platform/input.hpp"
#include "platform/sdl/output.hpp"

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
// and redraws.
class EventTranslator {
 public:
  explicit EventTranslator(const Output& output) : output_(output) {}

  // `pointerInside`: the runtime's pointer is on the stage now. `sourcePlays`: an input
  // source (the autoplayer) is the only pointer, so live pointer events are dropped.
  std::vector<HostEvent> translate(const SDL_Event& e, bool pointerInside, bool sourcePlays);

 private:
  void pointerAt(rt::InputEvent::Kind kind, std::optional<rt::Point> stagePoint);
  void window(const SDL_WindowEvent& w);
  void input(rt::InputEvent::Kind kind, rt::Point point = {}, rt::Key key = rt::Key::Other);
  void request(HostEvent::Kind kind);

  const Output& output_;
  std::optional<SDL_FingerID> finger_;
  // During translate():
  std::vector<HostEvent> out_;
  bool inside_ = false;
  bool sourcePlays_ = false;
};

}  // namespace ssdl
