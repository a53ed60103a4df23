#pragma once

#include <array>
#include <string_view>
#include <variant>

#include "makeover/finale.hpp"
#include "stages/cosmetics/cosmetic_stage.hpp"
#include "stages/facecare/face_care_stage.hpp"
#include "stages/wardrobe/wardrobe_stage.hpp"

namespace makeover {

// The three families of stages, and the finale, in the order of StageRow::family's types.
enum class Family { FaceCare, Cosmetic, Wardrobe, Finale };

// One stage of the makeover: one frame of the level, and all that is known of it. The row
// names its family by the payload it holds, which is what that family's set-up needs.
struct StageRow {
  int stage;               // the level's frame
  std::string_view setUp;  // the name of its set-up routine, for the log
  std::string_view look;   // what the stage is about, in words: "eyeshadow", "face care"
  int model;               // 1 or 2; 0 for the finale, which shows both
  int breakTarget;         // 0: the stage plays on; else it ends in the ad break toward it
  bool promoAfterBreak;    // the finale's promotion follows the break's closed advertisement
  std::variant<stages::facecare::Stage, stages::cosmetics::Stage, stages::wardrobe::Stage,
               finale::Stage>
      family;
};

inline constexpr int kStages = 21;

// Stages 1 to kStages, in order.
const std::array<StageRow, kStages>& stageTable();
// The row of a stage; null for a stage that is not in the table.
const StageRow* findStage(int stage);

Family familyOf(const StageRow& row);
// "facecare", "cosmetic", "wardrobe" or "finale".
std::string_view familyName(Family family);
// The item word of a choice stage ("fard", "rochiedoi"); "" for the others.
std::string_view wordOf(const StageRow& row);
// The holder that shows a choice stage's pick; "" for the others.
std::string_view holderOf(const StageRow& row);

}  // namespace makeover
