#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/clip.hpp"
#include "platform/loop.hpp"
#include "platform/runtime.hpp"
#include "support/doubles.hpp"
#include "support/journal.hpp"

namespace testing_support {

// A runtime without a window: a manual clock, recording doubles, a library from fixture
// files, and helpers to drive time and input as a player would.
class Harness {
 public:
  // Library from in-memory files (name -> JSON); SVG paths resolve under `root`.
  explicit Harness(const std::map<std::string, std::string>& files,
                   std::filesystem::path root = fixtureDir());
  // Library from a folder of the art format.
  explicit Harness(const std::filesystem::path& folder);

  static std::filesystem::path fixtureDir();
  static std::filesystem::path assetDir();

  rt::Runtime& rt() { return *runtime_; }
  const rt::Library& library() const { return library_; }
  const std::vector<std::string>& loadErrors() const { return loadErrors_; }

  // Builds a class by name and puts it on the stage; null when it cannot be built.
  rt::DisplayObject* addToStage(std::string_view className);
  template <class T>
  T* addAs(std::string_view className) {
    return dynamic_cast<T*>(addToStage(className));
  }

  // Time moves tick by tick, as in the game.
  void tick(int count = 1);
  void advanceMs(int64_t ms);
  int64_t now() const { return clock.nowMs(); }

  void down(double x, double y) { runtime_->pointer().down({x, y}); }
  void move(double x, double y) { runtime_->pointer().move({x, y}); }
  void up(double x, double y) { runtime_->pointer().up({x, y}); }
  void click(double x, double y) {
    down(x, y);
    up(x, y);
  }
  // Clicks the centre of the object's box on the stage.
  void clickOn(const rt::DisplayObject& object);
  void moveOnto(const rt::DisplayObject& object);
  bool key(rt::Key k) { return runtime_->keyDown(k); }

  Journal journal;
  JournalLog log{journal};
  RecordingSound sound{journal};
  RecordingLinks links{journal};
  RecordingSystem system{journal};
  RecordingCamera camera{journal};
  rt::SeededRandom random{1};
  rt::BoxRasteriser rasteriser;
  rt::ManualClock clock;

 private:
  void start();
  rt::Library library_;
  std::vector<std::string> loadErrors_;
  std::unique_ptr<rt::Runtime> runtime_;
  std::unique_ptr<rt::Loop> loop_;
};

// Finds a descendant by a dotted path of instance names ("dialog.Yes_btn").
rt::DisplayObject* find(rt::DisplayObject& root, std::string_view path);

}  // namespace testing_support
