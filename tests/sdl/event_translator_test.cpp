#include "platform/sdl/event_translator.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/doubles.hpp"

namespace {

using ssdl::HostEvent;
using ssdl::WindowPlacement;

// SDL events as a window or a phone sends them. Window coordinates for the mouse; 0 to 1
// across the window for fingers.
SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}
SDL_Event moveTo(int x, int y) {
  return mouse(SDL_MOUSEMOTION, x, y);
}
SDL_Event press(int x, int y) {
  return mouse(SDL_MOUSEBUTTONDOWN, x, y);
}
SDL_Event release(int x, int y) {
  return mouse(SDL_MOUSEBUTTONUP, x, y);
}
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}
SDL_Event window(SDL_WindowEventID event, int w = 0, int h = 0) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = event;
  e.window.data1 = w;
  e.window.data2 = h;
  return e;
}
SDL_Event app(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}
SDL_Event key(SDL_Keycode sym, SDL_Scancode code, bool repeat = false) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = sym;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

// "down 400,240", "leave", "key back", "resize 1000x600", "redraw", ...
std::string describe(const HostEvent& h) {
  using K = rt::InputEvent::Kind;
  switch (h.kind) {
    case HostEvent::Kind::Quit:
      return "quit";
    case HostEvent::Kind::Redraw:
      return "redraw";
    case HostEvent::Kind::DropTextures:
      return "drop textures";
    case HostEvent::Kind::EndAutoplay:
      return "end autoplay";
    case HostEvent::Kind::Input:
      break;
  }
  const rt::InputEvent& e = h.input;
  auto at = [&](const char* what) {
    return std::string(what) + " " + testing_support::num(e.point.x) + "," +
           testing_support::num(e.point.y);
  };
  switch (e.kind) {
    case K::Down:
      return at("down");
    case K::Move:
      return at("move");
    case K::Up:
      return at("up");
    case K::Leave:
      return "leave";
    case K::Key:
      return e.key == rt::Key::Back     ? "key back"
             : e.key == rt::Key::Menu   ? "key menu"
             : e.key == rt::Key::Search ? "key search"
                                        : "key other";
    case K::Deactivate:
      return "deactivate";
    case K::Activate:
      return "activate";
    case K::Resize:
      return "resize " + testing_support::num(e.point.x) + "x" + testing_support::num(e.point.y);
  }
  return "?";
}

// A 1200 x 720 window shows the stage at 1.5 times, without bars.
WindowPlacement window1200x720() {
  return {.box = ssdl::Letterbox::fit(1200, 720), .windowW = 1200, .windowH = 720};
}
// A wide 1000 x 480 window: the stage at its own size with bars of 100 on either side.
WindowPlacement wideWindow() {
  return {.box = ssdl::Letterbox::fit(1000, 480), .windowW = 1000, .windowH = 480};
}
// A HiDPI screen: 600 x 360 in window coordinates, 1200 x 720 pixels.
WindowPlacement hiDpiWindow() {
  return {.box = ssdl::Letterbox::fit(1200, 720), .windowW = 600, .windowH = 360};
}

struct Case {
  const char* name;
  WindowPlacement placement;
  std::vector<SDL_Event> events;
  std::vector<std::string> out;  // what the host is handed, in order
  bool sourcePlays = false;      // the autoplayer's finger is the only pointer
  friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class Translate : public testing::TestWithParam<Case> {};

// The runtime's pointer is on the stage after a press or a move there and off it after a
// leave, as the host tells the translator.
TEST_P(Translate, SdlEventsIntoTheRuntimesInput) {
  const Case& c = GetParam();
  ssdl::EventTranslator translator([&] { return c.placement; });
  bool inside = false;
  std::vector<std::string> out;
  for (const SDL_Event& e : c.events)
    for (const HostEvent& h : translator.translate(e, inside, c.sourcePlays)) {
      out.push_back(describe(h));
      if (h.kind != HostEvent::Kind::Input) continue;
      auto k = h.input.kind;
      if (k == rt::InputEvent::Kind::Down || k == rt::InputEvent::Kind::Move) inside = true;
      if (k == rt::InputEvent::Kind::Leave) inside = false;
    }
  EXPECT_EQ(out, c.out);
}

const SDL_FingerID kFirst = 7, kSecond = 8;

INSTANTIATE_TEST_SUITE_P(
    Table, Translate,
    testing::Values(
        Case{.name = "AMouseClickThroughTheScale",
             .placement = window1200x720(),
             .events = {moveTo(150, 150), press(150, 150), release(600, 360)},
             .out = {"move 100,100", "down 100,100", "up 400,240"}},
        Case{.name = "OnlyTheLeftButton",
             .placement = window1200x720(),
             .events = {mouse(SDL_MOUSEBUTTONDOWN, 150, 150, 0, SDL_BUTTON_RIGHT),
                        mouse(SDL_MOUSEBUTTONUP, 150, 150, 0, SDL_BUTTON_MIDDLE)},
             .out = {}},
        Case{.name = "AFingerTapEndsWithTheFingerGone",
             .placement = window1200x720(),
             .events = {finger(SDL_FINGERDOWN, kFirst, 0.5f, 0.5f),
                        finger(SDL_FINGERMOTION, kFirst, 0.25f, 0.5f),
                        finger(SDL_FINGERUP, kFirst, 0.25f, 0.5f)},
             .out = {"down 400,240", "move 200,240", "up 200,240", "leave"}},
        // SDL makes mouse events up from touches; each touch must arrive once.
        Case{.name = "TheMouseEventsSdlMakesUpFromATouchAreIgnored",
             .placement = window1200x720(),
             .events = {finger(SDL_FINGERDOWN, kFirst, 0.5f, 0.5f),
                        mouse(SDL_MOUSEMOTION, 600, 360, SDL_TOUCH_MOUSEID),
                        mouse(SDL_MOUSEBUTTONDOWN, 600, 360, SDL_TOUCH_MOUSEID),
                        mouse(SDL_MOUSEBUTTONUP, 600, 360, SDL_TOUCH_MOUSEID),
                        finger(SDL_FINGERUP, kFirst, 0.5f, 0.5f)},
             .out = {"down 400,240", "up 400,240", "leave"}},
        Case{.name = "ASecondFingerIsIgnoredUntilTheFirstLifts",
             .placement = window1200x720(),
             .events = {finger(SDL_FINGERDOWN, kFirst, 0.5f, 0.5f),
                        finger(SDL_FINGERDOWN, kSecond, 0.1f, 0.1f),
                        finger(SDL_FINGERMOTION, kSecond, 0.2f, 0.1f),
                        finger(SDL_FINGERUP, kFirst, 0.5f, 0.5f),
                        finger(SDL_FINGERUP, kSecond, 0.2f, 0.1f),
                        finger(SDL_FINGERDOWN, kSecond, 0.25f, 0.25f)},
             .out = {"down 400,240", "up 400,240", "leave", "down 200,120"}},
        // In the bars a press is a miss, and a pointer that slides into them leaves the stage.
        Case{.name = "TheBarsAreOffTheStage",
             .placement = wideWindow(),
             .events = {press(50, 240), moveTo(100, 0), moveTo(50, 240), release(50, 240),
                        moveTo(899, 479), finger(SDL_FINGERDOWN, kFirst, 0.95f, 0.5f),
                        finger(SDL_FINGERUP, kFirst, 0.95f, 0.5f)},
             .out = {"move 0,0", "leave", "move 799,479", "leave"}},
        Case{.name = "HiDpiWindowCoordinatesAreNotPixels",
             .placement = hiDpiWindow(),
             .events = {moveTo(300, 180), finger(SDL_FINGERDOWN, kFirst, 0.25f, 0.75f)},
             .out = {"move 400,240", "down 200,360"}},
        Case{.name = "TheWindowChanging",
             .placement = window1200x720(),
             .events = {window(SDL_WINDOWEVENT_SIZE_CHANGED, 1000, 600),
                        window(SDL_WINDOWEVENT_EXPOSED), window(SDL_WINDOWEVENT_SHOWN),
                        window(SDL_WINDOWEVENT_FOCUS_LOST), window(SDL_WINDOWEVENT_FOCUS_GAINED),
                        window(SDL_WINDOWEVENT_MINIMIZED), window(SDL_WINDOWEVENT_RESTORED),
                        window(SDL_WINDOWEVENT_CLOSE)},
             .out = {"resize 1000x600", "redraw", "redraw", "deactivate", "activate", "deactivate",
                     "activate", "redraw", "quit"}},
        // The mouse leaving the window takes the pointer off the stage; a finger down on it
        // does not leave with the mouse.
        Case{.name = "TheMouseLeavingTheWindow",
             .placement = window1200x720(),
             .events = {window(SDL_WINDOWEVENT_LEAVE), moveTo(600, 360),
                        window(SDL_WINDOWEVENT_LEAVE), finger(SDL_FINGERDOWN, kFirst, 0.5f, 0.5f),
                        window(SDL_WINDOWEVENT_LEAVE)},
             .out = {"move 400,240", "leave", "down 400,240"}},
        Case{.name = "ThePhonesAppEvents",
             .placement = window1200x720(),
             .events = {app(SDL_APP_WILLENTERBACKGROUND), app(SDL_APP_DIDENTERFOREGROUND),
                        app(SDL_RENDER_TARGETS_RESET), app(SDL_RENDER_DEVICE_RESET),
                        app(SDL_APP_TERMINATING), app(SDL_QUIT)},
             .out = {"deactivate", "activate", "redraw", "drop textures", "drop textures", "quit",
                     "quit"}},
        Case{.name = "TheDeviceKeysOnceEach",
             .placement = window1200x720(),
             .events = {key(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE),
                        key(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, true),
                        key(SDLK_AC_BACK, SDL_SCANCODE_UNKNOWN), key(SDLK_F1, SDL_SCANCODE_F1),
                        key(SDLK_F3, SDL_SCANCODE_F3), key(SDLK_a, SDL_SCANCODE_A)},
             .out = {"key back", "key back", "key menu", "key search"}},
        // The autoplayer's finger is the only pointer; back, which would open a dialog it
        // cannot answer, ends the show.
        Case{.name = "WhileAnInputSourcePlays",
             .placement = window1200x720(),
             .events = {moveTo(150, 150), press(150, 150),
                        finger(SDL_FINGERDOWN, kFirst, 0.5f, 0.5f),
                        finger(SDL_FINGERUP, kFirst, 0.5f, 0.5f),
                        key(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE), key(SDLK_F1, SDL_SCANCODE_F1),
                        window(SDL_WINDOWEVENT_FOCUS_LOST)},
             .out = {"end autoplay", "key menu", "deactivate"},
             .sourcePlays = true}),
    [](const auto& info) { return std::string(info.param.name); });

// The placement is read at each event: after a resize the same window point is another
// stage point.
TEST(Translate, ReadsWhereTheStageIsAtEachEvent) {
  WindowPlacement now = window1200x720();
  ssdl::EventTranslator translator([&] { return now; });
  auto at = [&](int x, int y) {
    std::vector<HostEvent> out = translator.translate(moveTo(x, y), true, false);
    return out.size() == 1 ? describe(out[0]) : "nothing";
  };
  EXPECT_EQ(at(600, 360), "move 400,240");
  now = wideWindow();
  EXPECT_EQ(at(600, 360), "move 500,360");
  EXPECT_EQ(at(50, 240), "leave");  // in a bar now
}

}  // namespace
