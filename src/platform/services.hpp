#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace rt {

// A playing sound that can be stopped. Dropping the handle does not stop it.
class Channel {
 public:
  virtual ~Channel() = default;
  virtual void stop() = 0;
};

class Sound {
 public:
  virtual ~Sound() = default;
  // Plays the sound the art library names `className`, from `startMs`, `loops` times in all
  // (0 and 1 both play once). Never null: a sound that cannot play gives a silent channel.
  virtual std::unique_ptr<Channel> play(std::string_view className, double startMs, int loops) = 0;
  // Volume 0 to 1 for everything, music included; pan -1 (left) to 1 (right).
  virtual void setGlobalVolume(double volume, double pan) = 0;
};

// Hands a page to the system's browser or store and returns at once.
class LinkOpener {
 public:
  virtual ~LinkOpener() = default;
  virtual void open(std::string_view url) = 0;
};

// The app's place on the device.
class System {
 public:
  virtual ~System() = default;
  virtual void setKeepAwake(bool keepAwake) = 0;
  virtual void exit() = 0;
};

class SilentChannel final : public Channel {
 public:
  void stop() override {}
};

}  // namespace rt
