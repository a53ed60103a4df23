#pragma once

#include "platform/services.hpp"

namespace ssdl {

// The app's place on the device: keeping the screen on, and asking the loop to end.
class SdlSystem final : public rt::System {
 public:
  void setKeepAwake(bool keepAwake) override;
  // Ends the loop after the current step; a loop asleep in SDL_WaitEvent wakes on SDL_QUIT.
  void exit() override;
  bool exitRequested() const { return exitRequested_; }

 private:
  bool exitRequested_ = false;
};

}  // namespace ssdl
