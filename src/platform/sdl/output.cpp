#include "platform/sdl/output.hpp"

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/runtime.hpp"
#include "platform/sdl/sdl_session.hpp"

namespace ssdl {

namespace {

constexpr int kStageW = static_cast<int>(rt::Runtime::kStageWidth);
constexpr int kStageH = static_cast<int>(rt::Runtime::kStageHeight);

// OpenGL that Mesa runs on the CPU (llvmpipe, softpipe): the software renderer draws the
// same frames for well under half the CPU.
bool onCpuOpenGl(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0)
    return false;
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned int kGlRenderer = 0x1F01;
  const auto* name = getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
  return name && (std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe"));
}

// Whether this machine may have a GPU. A Linux desktop's GPU driver shows a DRM render node;
// without one OpenGL can only be Mesa on the CPU, and trying it would load the driver and
// LLVM (tens of megabytes, a tenth of a second) only to drop them.
bool mayHaveGpu() {
#if defined(__linux__) && !defined(__ANDROID__)
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
    if (entry.path().filename().string().starts_with("renderD")) return true;
  return false;
#else
  return true;
#endif
}

}  // namespace

Output::Output(const Spec& spec, const rt::Library& library, rt::Log& log) {
  if (spec.headless) {
    offscreen_.reset(
        SDL_CreateRGBSurfaceWithFormat(0, kStageW, kStageH, 32, SDL_PIXELFORMAT_RGBA32));
    if (offscreen_) renderer_.reset(SDL_CreateSoftwareRenderer(offscreen_.get()));
    if (!renderer_) throw StartupError(std::string("cannot draw in memory: ") + SDL_GetError());
  } else {
    createWindow(spec, log);
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_.get(), &info);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
  log.line(std::string("video: ") + SDL_GetCurrentVideoDriver() + ", renderer " + info.name +
           ", output " + std::to_string(w) + "x" + std::to_string(h));
  // Software rendering draws into the window's surface (or the one in memory): the game
  // composites its frames there itself, across threads.
  DrawListRenderer::SoftwareTarget target;
  if (info.flags & SDL_RENDERER_SOFTWARE) {
    if (offscreen_)
      target = [s = offscreen_.get()] { return s; };
    else
      target = [w = window_.get()] { return SDL_GetWindowSurface(w); };
  }
  drawer_ = std::make_unique<DrawListRenderer>(renderer_.get(), library, log, std::move(target));
  // A window has idle time between frames to make exact what was drawn from stand-ins; a
  // headless run has none and draws exactly at once.
  drawer_->setDeferred(!spec.headless);
}

void Output::createWindow(const Spec& spec, rt::Log& log) {
  window_.reset(SDL_CreateWindow("Starlight Salon", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 spec.windowW, spec.windowH,
                                 SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (!window_) throw StartupError(std::string("cannot open a window: ") + SDL_GetError());
  SDL_SetWindowMinimumSize(window_.get(), kStageW / 4, kStageH / 4);
  // A renderer named in SDL_RENDER_DRIVER is what the user asked for: keep it.
  bool named = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
  if (named) {
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, 0));
  } else if (!mayHaveGpu()) {
    log.line("video: no GPU here; drawing with the software renderer");
  } else {
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED));
    if (renderer_ && onCpuOpenGl(renderer_.get())) {
      log.line("video: OpenGL runs on the CPU here; drawing with the software renderer");
      renderer_.reset();
    }
  }
  if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
  if (!renderer_) throw StartupError(std::string("cannot draw in the window: ") + SDL_GetError());
  arrow_.reset(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW));
  hand_.reset(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND));
}

Letterbox Output::box() const {
  int w = kStageW, h = kStageH;
  SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
  return Letterbox::fit(w, h);
}

WindowPlacement Output::placement() const {
  WindowPlacement p{.box = box()};
  if (window_) SDL_GetWindowSize(window_.get(), &p.windowW, &p.windowH);
  return p;
}

void Output::resizeWindow(int w, int h) {
  if (window_) SDL_SetWindowSize(window_.get(), w, h);
}

void Output::present() {
  if (!window_) {
    drawer_->takeChanged();  // nothing to show it on
    return;
  }
  // Composited frames show only what they changed (an empty list still ends the frame).
  std::optional<std::vector<SDL_Rect>> changed = drawer_->takeChanged();
  if (!changed || SDL_UpdateWindowSurfaceRects(window_.get(), changed->data(),
                                               static_cast<int>(changed->size())) != 0)
    SDL_RenderPresent(renderer_.get());
}

void Output::repaintWhole() {
  drawer_->repaintWhole();
}

// Drawn again, crisp, and read back before anything is presented.
SurfacePtr Output::readStage(const rt::DrawList& list, int& rasterised) {
  Letterbox b = box();
  rasterised = drawer_->render(list, b, true).rasterised;
  SurfacePtr shot;
  if (offscreen_) {
    shot.reset(SDL_DuplicateSurface(offscreen_.get()));
  } else {
    Letterbox::PixelRect px = b.stagePixels();
    shot.reset(SDL_CreateRGBSurfaceWithFormat(0, px.w, px.h, 32, SDL_PIXELFORMAT_RGBA32));
    SDL_Rect r{px.x, px.y, px.w, px.h};
    if (shot && SDL_RenderReadPixels(renderer_.get(), &r, SDL_PIXELFORMAT_RGBA32, shot->pixels,
                                     shot->pitch) != 0)
      shot.reset();
  }
  return shot;
}

void Output::showCursor(bool hidden, bool hand) {
  if (!window_) return;
  if (hidden != cursorHidden_) {
    cursorHidden_ = hidden;
    SDL_ShowCursor(hidden ? SDL_DISABLE : SDL_ENABLE);
  }
  if (!hand_ || hand == handShown_) return;
  handShown_ = hand;
  SDL_SetCursor(hand ? hand_.get() : arrow_.get());
}

}  // namespace ssdl
