#include "platform/sdl/event_translator.hpp"

#include "platform/sdl/keys.hpp"

namespace ssdl {

using K = rt::InputEvent::Kind;

void EventTranslator::input(K kind, rt::Point point, rt::Key key) {
  HostEvent e;
  e.input.kind = kind;
  e.input.point = point;
  e.input.key = key;
  out_.push_back(e);
}

void EventTranslator::request(HostEvent::Kind kind) {
  HostEvent e;
  e.kind = kind;
  out_.push_back(e);
}

// A pointer event at a stage point, or nullopt for a point in the bars or off the window:
// that is a miss, and the pointer has left the stage.
void EventTranslator::pointerAt(K kind, std::optional<rt::Point> stagePoint) {
  // The autoplayer's finger is the only pointer while it plays.
  if (sourcePlays_) return;
  if (!stagePoint) {
    if (inside_) input(K::Leave);
    return;
  }
  input(kind, *stagePoint);
}

std::vector<HostEvent> EventTranslator::translate(const SDL_Event& e, bool pointerInside,
                                                  bool sourcePlays) {
  out_.clear();
  inside_ = pointerInside;
  sourcePlays_ = sourcePlays;
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      request(HostEvent::Kind::Quit);
      break;
    case SDL_WINDOWEVENT:
      window(e.window);
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      input(K::Deactivate);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      input(K::Activate);
      request(HostEvent::Kind::Redraw);
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      request(HostEvent::Kind::DropTextures);
      break;
    // Touch drives the pointer through the finger events; SDL's mouse events made up from
    // touches are ignored, so each touch arrives once.
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID)
        pointerAt(K::Move, placement_().stagePoint(e.motion.x, e.motion.y));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        pointerAt(e.type == SDL_MOUSEBUTTONDOWN ? K::Down : K::Up,
                  placement_().stagePoint(e.button.x, e.button.y));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // One finger is the pointer; others are ignored until it lifts.
      if (e.type == SDL_FINGERDOWN && !finger_) finger_ = e.tfinger.fingerId;
      if (!finger_ || *finger_ != e.tfinger.fingerId) break;
      auto p = placement_().fingerPoint(e.tfinger.x, e.tfinger.y);
      if (e.type == SDL_FINGERDOWN) {
        pointerAt(K::Down, p);
      } else if (e.type == SDL_FINGERMOTION) {
        pointerAt(K::Move, p);
      } else {
        finger_.reset();
        pointerAt(K::Up, p);
        // A lifted finger is nowhere: nothing stays hovered (the up put the pointer there).
        if (!sourcePlays_ && p) input(K::Leave);
      }
      break;
    }
    case SDL_KEYDOWN:
      if (!e.key.repeat) {
        auto key = mapKey(e.key.keysym.sym, e.key.keysym.scancode);
        // The exit dialog could not be answered without the pointer: back ends the show.
        if (sourcePlays_ && key == rt::Key::Back)
          request(HostEvent::Kind::EndAutoplay);
        else if (key)
          input(K::Key, {}, *key);
      }
      break;
    default:
      break;
  }
  return std::move(out_);
}

void EventTranslator::window(const SDL_WindowEvent& w) {
  switch (w.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
      request(HostEvent::Kind::Redraw);
      break;
    // Minimised and back, as a phone's app goes to the background and comes back (the focus
    // may stay with the window meanwhile).
    case SDL_WINDOWEVENT_MINIMIZED:
      input(K::Deactivate);
      break;
    case SDL_WINDOWEVENT_RESTORED:
      input(K::Activate);
      request(HostEvent::Kind::Redraw);
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      // Recorded, so that a replay resizes where the play did.
      input(K::Resize, {static_cast<double>(w.data1), static_cast<double>(w.data2)});
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      input(K::Deactivate);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      input(K::Activate);
      break;
    case SDL_WINDOWEVENT_LEAVE:
      if (!finger_ && !sourcePlays_ && inside_) input(K::Leave);
      break;
    case SDL_WINDOWEVENT_CLOSE:
      request(HostEvent::Kind::Quit);
      break;
    default:
      break;
  }
}

}  // namespace ssdl
