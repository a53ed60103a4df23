#pragma once

#include <array>
#include <string_view>

namespace makeover {

// The three families of stages, and the finale. A family is one piece of code driven by the
// rows below and by tables of its own.
enum class Family { FaceCare, Cosmetic, Wardrobe, Finale };

// One stage of the makeover: one frame of the level.
struct StageRow {
  int stage;               // the level's frame
  std::string_view setUp;  // the name of its set-up routine, for the log and the tree dump
  Family family;
  int model;              // 1 or 2; 0 for the finale, which shows both
  std::string_view word;  // the item word of a choice stage ("fard", "rochiedoi")
  int breakTarget;        // 0: the stage plays on; else it ends in the ad break toward it
  bool promoAfterBreak;   // the finale's promotion follows a closed advertisement
};

inline constexpr int kStages = 21;

// Stages 1 to 21, in order.
const std::array<StageRow, kStages>& stageTable();
// The row of a stage; stage 1's for anything out of range.
const StageRow& stageRow(int stage);

}  // namespace makeover
