#pragma once

#include <string_view>

#include "stages/stage_visit.hpp"

namespace stages::cosmetics {

// What a stage does once its choices are picked.
enum class StageEnd {
  Hide,    // the choices are hidden (and, hidden, take no clicks)
  Rewind,  // the choices go back to frame 1 and their picks are unhooked
};

// How one kind of look behaves, the same for both models.
struct Kind {
  int choices;
  std::string_view menuButton;  // "" when the choices show from the start
  std::string_view menuClip;    // may be the menu button itself
  std::string_view signal;      // sent by the menu clip once it is open
  int entryHint;                // hint frame at entry; 0 leaves the hint as it is
  bool hideMenuButton;
  bool brushOnPick;  // the brush sweeps the eyelid on every pick
  StageEnd end;
};

inline constexpr Kind kEyeshadow{.choices = 6,
                                 .menuButton = "fard_btn",
                                 .menuClip = "fard_menu",
                                 .signal = "gata_menu_fard",
                                 .entryHint = 13,
                                 .hideMenuButton = true,
                                 .brushOnPick = true,
                                 .end = StageEnd::Hide};
inline constexpr Kind kMakeup{.choices = 10,
                              .menuButton = "machiaj_btn",
                              .menuClip = "machiaj_menu",
                              .signal = "gata_menu_machiaj",
                              .entryHint = 14,
                              .hideMenuButton = true,
                              .brushOnPick = false,
                              .end = StageEnd::Hide};
inline constexpr Kind kLipstick{.choices = 15,
                                .menuButton = "ruj_btn",
                                .menuClip = "ruj_btn",
                                .signal = "gata_menu_ruj",
                                .entryHint = 16,
                                .hideMenuButton = false,
                                .brushOnPick = false,
                                .end = StageEnd::Rewind};
inline constexpr Kind kHairstyle{.choices = 15,
                                 .menuButton = "",
                                 .menuClip = "",
                                 .signal = "",
                                 .entryHint = 0,
                                 .hideMenuButton = false,
                                 .brushOnPick = false,
                                 .end = StageEnd::Hide};

// One cosmetic stage, as its row of the level's stage table holds it.
struct Stage {
  std::string_view word;    // the choices are word1..wordN
  std::string_view holder;  // the model's clip that shows the pick
  const Kind* kind;
};

// Stages 2 to 5 and 12 to 15: pick an eyeshadow, a makeup, a lipstick or a hairstyle. One
// routine for the eight stages, driven by the stage's row and its kind.
void setUp(StageVisit& visit, const Stage& stage);

}  // namespace stages::cosmetics
