#pragma once

#include <string_view>

namespace shell {

// The fixed identifiers the game passes around: screen class names, the command names of the
// root's sound and banner operations (which do not look at them), and the music's class name.
// Rows that nothing uses are kept so the table reads whole.
struct Config {
  static constexpr std::string_view SPLASH_SCREEN = "SplashScreen";
  static constexpr std::string_view HELP_SCREEN = "HelpScreen";
  static constexpr std::string_view MUTESOUND = "MuteSound";
  static constexpr std::string_view RESUMESOUND = "ResumeSound";
  static constexpr std::string_view INCARCABANNER = "IncarcaBanner";
  static constexpr std::string_view DISPAREBANNER = "DispareBanner";
  static constexpr std::string_view BGMUSIC1 = "BgMusic";
  static constexpr std::string_view LEVEL_SCREEN = "LevelSelection";
  static constexpr std::string_view GAME_PLAY = "GamePlay";
  static constexpr std::string_view GAME_WIN = "WinPageLast";
  static constexpr std::string_view LEVEL_1 = "Level_1";
  static constexpr std::string_view LEVEL_2 = "Level_2";
  static constexpr std::string_view LEVEL_3 = "Level_3";
  static constexpr std::string_view LEVEL_4 = "Level_4";
  static constexpr std::string_view LEVEL_5 = "Level_5";
  static constexpr std::string_view LEVEL_6 = "Level_6";
  static constexpr int GAMESTATE1 = 1;
  static constexpr int GAMESTATE2 = 1;
  static constexpr int GAMESTATE3 = 1;
  static constexpr int GAMESTATE4 = 1;
  static constexpr int GAMESTATE5 = 1;
  static constexpr int GAMESTATE6 = 1;
};

}  // namespace shell
