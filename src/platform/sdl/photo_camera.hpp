#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/library.hpp"
#include "platform/log.hpp"
#include "platform/runtime.hpp"
#include "platform/services.hpp"

namespace ssdl {

// Photos on a desktop: the subject is drawn on the loop, at 1600 x 960 pixels or at the size
// the stage has on the screen when that is larger, then encoded and written as a PNG on a
// thread of its own, into the player's pictures folder under a dated name that never
// replaces a file. `done` runs from poll(), on the loop.
//
// Encoded on the loop instead (headless, where game time runs as fast as the work goes and
// would outrun a thread; and always in the browser, which has no threads), the photo is kept
// before takePhoto returns and `done` runs at the next poll, at the game time it was taken.
class PhotoCamera final : public rt::Camera {
 public:
  static constexpr int kWidth = 1600, kHeight = 960;
  enum class Encoding { OnAThread, OnTheLoop };
  // The stage's size on the screen, in pixels (0 x 0 when there is no screen).
  using ScreenSize = std::function<std::pair<int, int>()>;
  PhotoCamera(const rt::Library& library, rt::Log& log, ScreenSize screen,
              std::optional<std::filesystem::path> folder = std::nullopt,
              Encoding encoding = Encoding::OnAThread);
  ~PhotoCamera() override;
  PhotoCamera(const PhotoCamera&) = delete;
  PhotoCamera& operator=(const PhotoCamera&) = delete;

  void takePhoto(const rt::DisplayObject& subject, std::vector<const rt::DisplayObject*> leaveOut,
                 Done done) override;
  // Hands finished photos to their `done`. Milliseconds until it wants its next turn, or -1
  // when nothing is under way (a poller of the host's loop).
  int64_t poll();
  // Waits for the photos under way (for tests and the end of a run); their `done` runs.
  void finish();

  // XDG_PICTURES_DIR when it is an absolute path, else ~/Pictures; nullopt without a home.
  static std::optional<std::filesystem::path> picturesFolder(
      const std::function<const char*(const char*)>& getenv);
  // Writes `bytes` to a new file in `folder` named after `stem` ("stem.png", else
  // "stem-2.png" and on), never over a file that exists. The path written, or an error.
  static rt::Camera::Result writeNew(const std::filesystem::path& folder, const std::string& stem,
                                     const std::string& bytes);

 private:
  struct Job {
    std::thread thread;
    std::atomic<bool> finished{false};
    Result result;
    Done done;
  };

  // Encodes the picture and keeps it in a new file in `folder` (the browser offers it as a
  // download instead).
  static Result keep(SDL_Surface& picture, const std::filesystem::path& folder,
                     const std::string& stem);

  const rt::Library& library_;
  rt::Log& log_;
  ScreenSize screen_;
  std::optional<std::filesystem::path> folder_;
  Encoding encoding_;
  std::vector<std::unique_ptr<Job>> jobs_;
};

}  // namespace ssdl
