#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class DisplayObject;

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

// Keeps a picture of the game for the player: a PNG in the pictures folder on a desktop, a
// download in a browser.
class Camera {
 public:
  struct Result {
    bool kept = false;
    std::string where;  // the file's path, or the name it was offered under
    std::string error;  // why it was not kept
  };
  using Done = std::function<void(const Result&)>;
  virtual ~Camera() = default;
  // Draws `subject` and what it holds as they stand now, but for `leaveOut` and what they
  // hold, and keeps the picture. The drawing is done before the call returns, so the caller
  // may change the tree at once; `done` runs later, on the loop, once the picture is kept or
  // could not be (the caller checks that what it wants to tell is still there).
  virtual void takePhoto(const DisplayObject& subject, std::vector<const DisplayObject*> leaveOut,
                         Done done) = 0;
};

// Where there is no way to keep a picture.
class NoCamera final : public Camera {
 public:
  void takePhoto(const DisplayObject&, std::vector<const DisplayObject*>, Done done) override {
    if (done) done({false, "", "no camera on this platform"});
  }
};

class SilentChannel final : public Channel {
 public:
  void stop() override {}
};

}  // namespace rt
