/*
 * Loads a library from texts or a folder, then runs it without a window. Both constructors keep
 * the load errors for the test to read and finish in start(), which needs the library in place.
 * After that a test moves the clock through tick() and advanceMs(), and aims the pointer at the
 * centre of an object's box.
 */
#include "support/harness.hpp"

namespace testing_support {

std::filesystem::path Harness::fixtureDir() {
  return SS_TEST_FIXTURES;
}
std::filesystem::path Harness::assetDir() {
  return SS_ASSET_DIR;
}

Harness::Harness(const std::map<std::string, std::string>& files, std::filesystem::path root) {
  auto r = rt::Library::loadTexts(files, root);
  library_ = std::move(r.library);
  loadErrors_ = std::move(r.errors);
  start();
}

Harness::Harness(const std::filesystem::path& folder) {
  auto r = rt::Library::loadFolder(folder);
  library_ = std::move(r.library);
  loadErrors_ = std::move(r.errors);
  start();
}

void Harness::start() {
  runtime_ = std::make_unique<rt::Runtime>(
      library_, clock,
      rt::Runtime::Services{log, random, rasteriser, sound, links, system, &camera});
  // The loop refers to the runtime, so it is made second and, being declared later, destroyed
  // first.
  loop_ = std::make_unique<rt::Loop>(*runtime_, clock);
}

rt::DisplayObject* Harness::addToStage(std::string_view className) {
  auto object = runtime_->build(className);
  if (!object) return nullptr;
  return &runtime_->stage().addChild(std::move(object));
}

void Harness::tick(int count) {
  for (int i = 0; i < count; ++i) {
    // The clock jumps to the due time first, so each tick runs at its own moment.
    clock.set(loop_->nextTickAt());
    loop_->runDue();
  }
}

void Harness::advanceMs(int64_t ms) {
  // With ticks due at 40 and 80, advancing 50 from 0 runs one tick and ends at 50; a tick due
  // exactly at the target runs too.
  int64_t target = clock.nowMs() + ms;
  while (loop_->nextTickAt() <= target) tick();
  clock.set(target);
}

void Harness::clickOn(const rt::DisplayObject& object) {
  rt::Rect b = object.stageBounds();
  click(b.x + b.w / 2, b.y + b.h / 2);
}

void Harness::moveOnto(const rt::DisplayObject& object) {
  rt::Rect b = object.stageBounds();
  move(b.x + b.w / 2, b.y + b.h / 2);
}

// An empty path gives the root itself; a name not found ends the walk with null.
rt::DisplayObject* find(rt::DisplayObject& root, std::string_view path) {
  rt::DisplayObject* at = &root;
  while (at && !path.empty()) {
    size_t dot = path.find('.');
    std::string_view part = path.substr(0, dot);
    at = at->childByName(part);
    path = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
  }
  return at;
}

}  // namespace testing_support
