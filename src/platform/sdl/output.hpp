#pragma once

#include <memory>
#include <optional>

#include "platform/draw_list.hpp"
#include "platform/geometry.hpp"
#include "platform/library.hpp"
#include "platform/log.hpp"
#include "platform/sdl/draw_list_renderer.hpp"
#include "platform/sdl/letterbox.hpp"
#include "platform/sdl/sdl_handles.hpp"

namespace ssdl {

// Where frames go: a window with the renderer chosen for this machine, or, headless, a
// software renderer onto an 800 x 480 surface in memory. Owns the renderer that draws the
// runtime's draw list into it, and the window's cursors. Throws StartupError when neither
// can be made.
class Output {
 public:
  struct Spec {
    bool headless = false;
    int windowW = 1200, windowH = 720;  // a window's first size, in pixels
  };
  Output(const Spec& spec, const rt::Library& library, rt::Log& log);
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  bool headless() const { return !window_; }
  DrawListRenderer& drawer() { return *drawer_; }
  // The stage's place in the output's pixels.
  Letterbox box() const;
  // The stage's place in the window, for pointer events (no window: nothing is on it).
  WindowPlacement placement() const;
  // A replayed window size; nothing headless.
  void resizeWindow(int w, int h);

  // Shows what was drawn; nothing headless, where frames stay in memory.
  void present();
  // The window no longer shows the last frame (exposed, resized, its device reset): the next
  // is drawn and shown whole.
  void repaintWhole();
  // Draws `list` exactly and reads the stage back, at the output's pixel size; null, with
  // SDL's error, when it cannot be read. `rasterised` counts the pictures this made.
  SurfacePtr readStage(const rt::DrawList& list, int& rasterised);
  // The system cursor: hidden (a carried tool stands in for it), or the hand over a control.
  void showCursor(bool hidden, bool hand);

 private:
  void createWindow(const Spec& spec, rt::Log& log);

  WindowPtr window_;
  SurfacePtr offscreen_;
  RendererPtr renderer_;
  CursorPtr arrow_, hand_;
  std::unique_ptr<DrawListRenderer> drawer_;
  bool cursorHidden_ = false;
  bool handShown_ = false;
};

}  // namespace ssdl
