#include "makeover/stage_table.hpp"

namespace makeover {

namespace {
using F = Family;
constexpr std::array<StageRow, kStages> kTable{{
    {1, "GameLevel_1", F::FaceCare, 1, "", 2, false},
    {2, "GameLevel_2", F::Cosmetic, 1, "fard", 0, false},
    {3, "GameLevel_3", F::Cosmetic, 1, "machiaj", 0, false},
    {4, "GameLevel_4", F::Cosmetic, 1, "ruj", 0, false},
    {5, "GameLevel_5", F::Cosmetic, 1, "par", 0, false},
    {6, "GameLevel_6", F::Wardrobe, 1, "rochie", 0, false},
    {7, "GameLevel_7", F::Wardrobe, 1, "pantofi", 0, false},
    {8, "GameLevel_8", F::Wardrobe, 1, "genti", 0, false},
    {9, "GameLevel_9", F::Wardrobe, 1, "corsaj", 0, false},
    {10, "GameLevel_10", F::Wardrobe, 1, "lanturi", 11, false},
    {11, "GameLevel_11", F::FaceCare, 2, "", 0, false},
    {12, "GameLevel_12", F::Cosmetic, 2, "fard", 0, false},
    {13, "GameLevel_13", F::Cosmetic, 2, "machiaj", 0, false},
    {14, "GameLevel_14", F::Cosmetic, 2, "ruj", 0, false},
    {15, "GameLevel_15", F::Cosmetic, 2, "pardoi", 0, false},
    {16, "GameLevel_16", F::Wardrobe, 2, "rochiedoi", 0, false},
    {17, "GameLevel_17", F::Wardrobe, 2, "pantofidoi", 0, false},
    {18, "GameLevel_18", F::Wardrobe, 2, "gentidoi", 0, false},
    {19, "GameLevel_19", F::Wardrobe, 2, "corsajdoi", 0, false},
    {20, "GameLevel_20", F::Wardrobe, 2, "lanturidoi", 21, true},
    {21, "GameLevel_21", F::Finale, 0, "", 0, false},
}};
}  // namespace

const std::array<StageRow, kStages>& stageTable() {
  return kTable;
}

const StageRow& stageRow(int stage) {
  return stage >= 1 && stage <= kStages ? kTable[static_cast<size_t>(stage - 1)] : kTable[0];
}

}  // namespace makeover
