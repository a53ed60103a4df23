#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/clip.hpp"
#include "platform/services.hpp"
#include "shell/effects.hpp"
#include "shell/game_services.hpp"

namespace shell {

class Exit_page;

// The application root: a clip of three frames whose scripts run start-up, the holder of the
// one current screen, and the owner of the music, the sound toggle, the banner, the app's
// activation and the back key with its exit dialog. It lives for the whole run.
//
// Start-up: frame 1 waits while the intro plays (the intro's last frame plays the root on);
// frame 2 starts the advertising layer and shows the banner; frame 3 stops for good and runs
// showSplash, once.
class Main final : public rt::Clip {
 public:
  Main(rt::Runtime& runtime, const rt::Symbol& symbol, GameServices& services);
  ~Main() override;

  // The single root, from the moment it is constructed; null before and after.
  static Main* getInstance();

  // Replaces the current screen by a new instance of the class named `screenId`.
  void loadScreen(std::string_view screenId);
  void unloadScreen();
  void showSplash();

  void playBgSound(std::string_view className);
  void onsongs(rt::Event& e);
  void IncarcaBanner(std::string_view command);
  void MuteSound(std::string_view command);
  // While the exit dialog is open, waits until it closes.
  void ResumeSound(std::string_view command);
  void activate();
  void deactivate();

  void checkKeypress(rt::Event& e);
  void fl_ExitApplication(rt::Event& e);
  void fl_ExitNot(rt::Event& e);
  void OnGame1(rt::Event& e);
  void OnGame2(rt::Event& e);
  void OnGame3(rt::Event& e);
  void OnGame4(rt::Event& e);

  GameServices& services() { return services_; }
  rt::DisplayObject* screen() const;
  Exit_page* exitDialog() const { return options_mc; }
  rt::Clip* soundToggle() const { return songs_btn; }
  // Whether the music is on: the sound toggle shows frame 1 (or there is no toggle).
  bool musicOn() const { return !songs_btn || songs_btn->currentFrame() == 1; }
  // The sound effects, which follow the music's toggle.
  Effects& effects() { return effects_; }

 private:
  void keepDialogReady();

  static inline Main* _instance = nullptr;

  GameServices& services_;
  rt::DisplayObject* container = nullptr;
  rt::Clip* songs_btn = nullptr;
  Exit_page* options_mc = nullptr;
  std::string bgSnd1;
  std::unique_ptr<rt::Channel> channel1;
  bool isBgMusicPlaying = true;
  bool resumeOnClose_ = false;  // ResumeSound came while the dialog was open
  bool muted_ = false;          // a break (not the dialog) holds the toggle and the banner away
  Effects effects_{runtime(), [this] { return musicOn(); }};
};

}  // namespace shell
