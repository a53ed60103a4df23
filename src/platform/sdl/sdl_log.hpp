#pragma once

#include <SDL.h>

#include "platform/log.hpp"

namespace ssdl {

// The game's log on SDL_Log (the device log on phones, stderr on a desktop). In a headless
// run every line of the game goes to stderr as "log: <text>" and SDL's own messages as
// "sdl: <text>", one line each, so tests can read them.
class SdlLog final : public rt::Log {
 public:
  explicit SdlLog(bool headless);
  ~SdlLog() override;
  SdlLog(const SdlLog&) = delete;
  SdlLog& operator=(const SdlLog&) = delete;
  void line(std::string_view text) override;

 private:
  bool headless_;
  SDL_LogOutputFunction previous_ = nullptr;
  void* previousData_ = nullptr;
};

}  // namespace ssdl
