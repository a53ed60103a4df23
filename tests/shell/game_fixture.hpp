#pragma once

#include <gtest/gtest.h>

#include "app/game_classes.hpp"
#include "platform/clip.hpp"
#include "services/remote_content.hpp"
#include "shell/controls.hpp"
#include "shell/exit_page.hpp"
#include "shell/game.hpp"
#include "shell/main.hpp"
#include "support/fake_ad_service.hpp"
#include "support/harness.hpp"

namespace testing_support {

// A fetcher that records each request and never answers: what the shell does must not
// depend on remote content arriving.
class SilentFetcher final : public services::ContentFetcher {
 public:
  explicit SilentFetcher(Journal& j) : journal_(j) {}
  std::unique_ptr<services::FetchHandle> fetch(
      std::string url, std::function<void(services::FetchResult)>) override {
    journal_.add("fetch " + url);
    return std::make_unique<services::FetchHandle>();
  }

 private:
  Journal& journal_;
};

class NoDecoder final : public services::ImageDecoder {
 public:
  std::optional<rt::Image> decode(std::string_view, std::string& error) override {
    error = "no decoder in this test";
    return std::nullopt;
  }
};

// The calls to the sound service but the sound effects': the music's.
inline std::vector<std::string> musicCalls(const Journal& journal) {
  std::vector<std::string> out;
  for (const std::string& e : journal.only("sound.")) {
    bool effect = false;
    for (const auto& row : shell::Effects::table())
      effect = effect || e.rfind("sound.play " + std::string(row.name) + " ", 0) == 0;
    if (!effect) out.push_back(e);
  }
  return out;
}

// The whole game on the shipped art, headless, with recording doubles.
class GameTest : public testing::Test {
 protected:
  static constexpr int kTicksToTitle = 302;  // intro frames 2..301, then root frames 2 and 3

  GameTest() : GameTest(fetcher, decoder) {}
  // With other doubles for the remote content; they must be built before this.
  GameTest(services::ContentFetcher& remoteFetcher, services::ImageDecoder& remoteDecoder)
      : h(Harness::assetDir() / "art"), services{ads, {remoteFetcher, remoteDecoder}} {
    app::registerGame(h.rt().classes(), services);
    root = h.addAs<shell::Main>(shell::kRootClass);
  }

  ~GameTest() override {
    // The game's objects reach the services (ad subscriptions end with their screens): take
    // them down while the doubles still exist, as the app does.
    rt::DisplayObject& stage = h.rt().stage();
    while (stage.numChildren() > 0) stage.removeChildAt(stage.numChildren() - 1).reset();
  }

  void startUp() {
    h.tick(kTicksToTitle);
    ASSERT_NE(root->screen(), nullptr);
  }
  rt::DisplayObject* screen() { return root->screen(); }
  // A control of the current screen, once the screen takes input: a screen that has just
  // come in waits shell::kSettleMs first.
  rt::DisplayObject& onScreen(std::string_view name) {
    for (int i = 0; i < 60 && screen() && screen()->pointerTransparent(); ++i) h.tick();
    rt::DisplayObject* o = screen() ? screen()->childByName(name) : nullptr;
    EXPECT_NE(o, nullptr) << name;
    return o ? *o : h.rt().stage();
  }
  rt::DisplayObject& inDialog(std::string_view name) {
    return *root->exitDialog()->childByName(name);
  }
  std::string screenClass() { return screen() ? std::string(screen()->className()) : "none"; }

  Harness h;
  FakeAdService ads{h.journal};
  SilentFetcher fetcher{h.journal};
  NoDecoder decoder;
  shell::GameServices services;
  shell::Main* root = nullptr;
};

}  // namespace testing_support
