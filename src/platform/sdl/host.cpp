/*
 * Builds the services, output and input feed as members, then the runtime, the loop on it and the
 * scheduler over both, and hands the scheduler to the headless or the window run. Both ways end in
 * finish(), which settles the camera, logs the totals, writes the exit files and picks the exit
 * status. The parts hold references to one another, so the order in which they are built and torn
 * down matters.
 */
#include "platform/sdl/host.hpp"

#include <filesystem>
#include <string>
#include <vector>

#include "platform/sdl/headless_run.hpp"
#include "platform/sdl/window_run.hpp"

namespace ssdl {

namespace {

rt::Library loadLibrary(const std::string& assetDir, rt::Log& log) {
  std::string folder = assetDir + "/art";
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec))
    throw StartupError(folder + ": no art folder there (--assets names the folder that holds art/)",
                       2);
  // The sound effects lie beside the art; a folder without them plays none.
  std::vector<std::filesystem::path> folders{folder};
  // The error code overload reports a missing folder as false instead of throwing.
  if (std::string effects = assetDir + "/sfx"; std::filesystem::is_directory(effects, ec))
    folders.emplace_back(effects);
  auto result = rt::Library::loadFolders(folders);
  for (const auto& e : result.errors) log.line("art: " + e);
  log.line("art: " + std::to_string(result.library.symbols().size()) + " symbols from " + folder);
  // Single files that fail are only logged above; the start fails when not one symbol was loaded.
  if (result.library.symbols().empty())
    throw StartupError(folder + ": no art could be loaded from it", 2);
  return std::move(result.library);
}

}  // namespace

// Members are built in the order the class declares them, not the order listed here. options_
// comes first because the others read it, and output_ must stand before camera_, whose size
// callback reads it.
Host::Host(HostOptions options)
    : options_(std::move(options)),
      session_(options_.headless),
      log_(options_.headless),
      library_(loadLibrary(options_.assetDir, log_)),
      sound_(library_, log_, options_.headless ? MixerSound::Start::Off : MixerSound::Start::Later),
      links_(log_, options_.headless),
      random_(options_.seed ? rt::SeededRandom(*options_.seed) : rt::SeededRandom()),
      output_(
          {.headless = options_.headless, .windowW = options_.windowW, .windowH = options_.windowH},
          library_, log_),
      feed_(std::move(options_.input), options_.recordPath),
      camera_(
          library_, log_,
          [this] {
            Letterbox::PixelRect px = output_.box().stagePixels();
            return std::pair<int, int>{px.w, px.h};
          },
          std::nullopt,
          options_.headless ? PhotoCamera::Encoding::OnTheLoop : PhotoCamera::Encoding::OnAThread) {
  // Headless, clock_ keeps its default, the manual clock that run() passes to runHeadless.
  if (!options_.headless) clock_ = &steadyClock_.emplace();
  rt::Runtime::Services services{log_, random_, rasteriser_, sound_, links_, system_, &camera_};
  runtime_ = std::make_unique<rt::Runtime>(library_, *clock_, services);
  loop_ = std::make_unique<rt::Loop>(*runtime_, *clock_);
  scheduler_ = std::make_unique<Scheduler>(
      Scheduler::Parts{*runtime_, *loop_, *clock_, output_, feed_, sound_, system_, log_},
      Scheduler::Policy{.drawOnlyPictures = false,
                        .watched = !options_.headless,
                        .quitAfterMs = options_.quitAfterMs});
  // Both pollers capture this, so they must not run once the Host is gone; the destructor drops
  // the scheduler first.
  scheduler_->addPoller([this] { return camera_.poll(); });
  scheduler_->addPoller([this] { return sound_.finishOpening(); });
}

Host::~Host() {
  // The game's objects go before the services they may still call.
  scheduler_.reset();
  // The loop refers to the runtime, so it goes before it.
  loop_.reset();
  runtime_.reset();
}

void Host::setInputSource(rt::InputSource* source) {
  // A null source also turns drawing only pictures off again.
  feed_.setSource(source);
  // Headless, an input source's frames are seen by nobody: only the pictures it keeps (and
  // the screenshot) are drawn.
  scheduler_->setDrawOnlyPictures(options_.headless && source);
}

int Host::run() {
  if (options_.headless)
    runHeadless(*scheduler_, manualClock_, log_);
  else
    runWindow(*scheduler_);
  return finish();
}

int Host::finish() {
  // Photos under way are written, and the game hears of them, before the run ends.
  camera_.finish();
  log_.line("run: " + std::to_string(runtime_->tickCount()) + " ticks, " +
            std::to_string(scheduler_->framesDrawn()) + " frames drawn, game time " +
            std::to_string(gameMs()) + " ms");
  const DrawListRenderer& drawer = output_.drawer();
  // The shift by 20 turns bytes into whole MB, rounding down: 5,767,168 bytes, or 5.5 MB, is
  // logged as 5.
  log_.line("draw: " + std::to_string(scheduler_->rasterised()) + " pictures rasterised, " +
            std::to_string(drawer.aheadCounts().begun) + " begun ahead (" +
            std::to_string(drawer.aheadCounts().takenIn) + " taken in), " +
            std::to_string(drawer.cache().bytes() >> 20) + " MB of textures at the end");
  FrameStats& stats = scheduler_->frameStats();
  if (stats.count() > 0) log_.line("frames: " + stats.summary());
  bool written =
      ExitFiles{options_.screenshotPath, options_.dumpTreePath}.write(*scheduler_, *runtime_);
  // A failed write outranks the source's own status: if the source ended with 1 and the screenshot
  // failed, the result is 2. Without a source status it is 0.
  int status = written ? 0 : 2;
  if (status == 0) status = feed_.sourceExit().value_or(0);
  return status;
}

}  // namespace ssdl
