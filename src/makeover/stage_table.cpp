/*
 * Holds the game's stages as a compile-time table and answers questions about its rows. The level
 * takes the table as its default list: a row's payload type picks the set-up routine, and its
 * break target decides whether the stage hands on by playing on or through an advertisement. The
 * rules that the lookups and the level lean on are checked while compiling, so a row that breaks
 * one stops the build. The functions at the end read a row by its family, giving an empty string
 * where the family has no such value.
 */
#include "makeover/stage_table.hpp"

namespace makeover {

namespace {

using stages::cosmetics::kEyeshadow;
using stages::cosmetics::kHairstyle;
using stages::cosmetics::kLipstick;
using stages::cosmetics::kMakeup;
using Care = stages::facecare::Stage;
using Cosmetic = stages::cosmetics::Stage;
using Wardrobe = stages::wardrobe::Stage;
using Finale = finale::Stage;

// clang-format off
constexpr std::array<StageRow, kStages> kTable{{
    {.stage = 1, .setUp = "GameLevel_1", .look = "face care",
     .model = 1, .breakTarget = 2, .promoAfterBreak = false,
     .family = Care{.cucumbers = "castraveti_anim", .hideCucumberButton = true}},
    {.stage = 2, .setUp = "GameLevel_2", .look = "eyeshadow",
     .model = 1, .breakTarget = 0, .promoAfterBreak = false,
     .family = Cosmetic{.word = "fard", .holder = "fard_holder", .kind = &kEyeshadow}},
    {.stage = 3, .setUp = "GameLevel_3", .look = "makeup",
     .model = 1, .breakTarget = 0, .promoAfterBreak = false,
     .family = Cosmetic{.word = "machiaj", .holder = "machiaj_holder", .kind = &kMakeup}},
    {.stage = 4, .setUp = "GameLevel_4", .look = "lipstick",
     .model = 1, .breakTarget = 0, .promoAfterBreak = false,
     .family = Cosmetic{.word = "ruj", .holder = "ruj_holder", .kind = &kLipstick}},
    {.stage = 5, .setUp = "GameLevel_5", .look = "hair",
     .model = 1, .breakTarget = 0, .promoAfterBreak = false,
     .family = Cosmetic{.word = "par", .holder = "par_holder", .kind = &kHairstyle}},
    {.stage = 6, .setUp = "GameLevel_6", .look = "dress",
     .model = 1, .breakTarget = 0, .promoAfterBreak = false,
     .family = Wardrobe{.word = "rochie", .holder = "rochie_holder"}},
    {.stage = 7, .setUp = "GameLevel_7", .look = "shoes",
     .model = 1, .breakTarget = 0, .promoAfterBreak = false,
     .family = Wardrobe{.word = "pantofi", .holder = "pantofi_holder"}},
    {.stage = 8, .setUp = "GameLevel_8", .look = "bag",
     .model = 1, .breakTarget = 0, .promoAfterBreak = false,
     .family = Wardrobe{.word = "genti", .holder = "genti_holder"}},
    {.stage = 9, .setUp = "GameLevel_9", .look = "corsage",
     .model = 1, .breakTarget = 0, .promoAfterBreak = false,
     .family = Wardrobe{.word = "corsaj", .holder = "corsaj_holder"}},
    {.stage = 10, .setUp = "GameLevel_10", .look = "necklace",
     .model = 1, .breakTarget = 11, .promoAfterBreak = false,
     .family = Wardrobe{.word = "lanturi", .holder = "lanturi_holder"}},
    {.stage = 11, .setUp = "GameLevel_11", .look = "face care",
     .model = 2, .breakTarget = 0, .promoAfterBreak = false,
     .family = Care{.cucumbers = "castraveti_btn", .hideCucumberButton = false}},
    {.stage = 12, .setUp = "GameLevel_12", .look = "eyeshadow",
     .model = 2, .breakTarget = 0, .promoAfterBreak = false,
     .family = Cosmetic{.word = "fard", .holder = "fard_holder2", .kind = &kEyeshadow}},
    {.stage = 13, .setUp = "GameLevel_13", .look = "makeup",
     .model = 2, .breakTarget = 0, .promoAfterBreak = false,
     .family = Cosmetic{.word = "machiaj", .holder = "machiaj_holder2", .kind = &kMakeup}},
    {.stage = 14, .setUp = "GameLevel_14", .look = "lipstick",
     .model = 2, .breakTarget = 0, .promoAfterBreak = false,
     .family = Cosmetic{.word = "ruj", .holder = "ruj_holder2", .kind = &kLipstick}},
    {.stage = 15, .setUp = "GameLevel_15", .look = "hair",
     .model = 2, .breakTarget = 0, .promoAfterBreak = false,
     .family = Cosmetic{.word = "pardoi", .holder = "pardoi_holder", .kind = &kHairstyle}},
    {.stage = 16, .setUp = "GameLevel_16", .look = "dress",
     .model = 2, .breakTarget = 0, .promoAfterBreak = false,
     .family = Wardrobe{.word = "rochiedoi", .holder = "rochiedoi_holder"}},
    {.stage = 17, .setUp = "GameLevel_17", .look = "shoes",
     .model = 2, .breakTarget = 0, .promoAfterBreak = false,
     .family = Wardrobe{.word = "pantofidoi", .holder = "pantofidoi_holder"}},
    {.stage = 18, .setUp = "GameLevel_18", .look = "bag",
     .model = 2, .breakTarget = 0, .promoAfterBreak = false,
     .family = Wardrobe{.word = "gentidoi", .holder = "gentidoi_holder"}},
    {.stage = 19, .setUp = "GameLevel_19", .look = "corsage",
     .model = 2, .breakTarget = 0, .promoAfterBreak = false,
     .family = Wardrobe{.word = "corsajdoi", .holder = "corsajdoi_holder"}},
    {.stage = 20, .setUp = "GameLevel_20", .look = "necklace",
     .model = 2, .breakTarget = 21, .promoAfterBreak = true,
     .family = Wardrobe{.word = "lanturidoi", .holder = "lanturidoi_holder"}},
    {.stage = 21, .setUp = "GameLevel_21", .look = "the crown",
     .model = 0, .breakTarget = 0, .promoAfterBreak = false,
     .family = Finale{.crown = "coroana_holder"}},
}};
// clang-format on

// Rows numbered 1 to kStages in order; a break leads forward to a stage in the table; only a
// break's row asks for the promotion; the last row, the finale, does not end.
constexpr bool wellFormed() {
  for (int i = 0; i < kStages; ++i) {
    const StageRow& r = kTable[static_cast<size_t>(i)];
    // findStage indexes by stage number minus one, so stage 10 has to sit at index 9; a gap, a
    // swap or a duplicate fails here.
    if (r.stage != i + 1) return false;
    // Zero means no break. A target at or before the row's own stage would land on a stage already
    // set up, which the level ignores on entry; one past kStages would have no row. Stage 10 with
    // target 11 passes.
    if (r.breakTarget != 0 && (r.breakTarget <= r.stage || r.breakTarget > kStages)) return false;
    // The level reads the promotion flag only when it arms a break, so on a row without one the
    // flag would be silently lost.
    if (r.promoAfterBreak && r.breakTarget == 0) return false;
    bool finaleRow = std::holds_alternative<Finale>(r.family);
    // The test works both ways: the last row must be the finale and no earlier row may be. The
    // finale's set-up never calls finish(), so a break armed on it would never start.
    if (finaleRow != (i == kStages - 1) || (finaleRow && r.breakTarget != 0)) return false;
    // Model 0 stands for no single model, and LevelVisit::model() returns null for it; the other
    // rows must name one.
    if ((r.model == 0) != finaleRow) return false;
  }
  return true;
}
static_assert(wellFormed(), "the stage table breaks a rule of wellFormed()");

}  // namespace

// Returned by reference to static data: a level keeps a span over these rows and each visit a
// reference to its own row, so both stay valid as long as they need.
const std::array<StageRow, kStages>& stageTable() {
  return kTable;
}

const StageRow* findStage(int stage) {
  // Stage 21 reads index 20; 0 and 22 give null. This looks only in the game's own table, while a
  // level given another table searches that one with rowOf.
  return stage >= 1 && stage <= kStages ? &kTable[static_cast<size_t>(stage - 1)] : nullptr;
}

Family familyOf(const StageRow& row) {
  // The cast holds only while Family lists its values in the order of the variant's alternatives.
  // Set-up goes by the payload's type and would not notice a mismatch, but the level's choice of
  // what to anticipate would.
  return static_cast<Family>(row.family.index());
}

std::string_view familyName(Family family) {
  switch (family) {
    case Family::FaceCare:
      return "facecare";
    case Family::Cosmetic:
      return "cosmetic";
    case Family::Wardrobe:
      return "wardrobe";
    case Family::Finale:
      return "finale";
  }
  // Reached only by a value that is none of the four families.
  return "";
}

// Face care and the finale have no word, so stage 1 gives an empty string and stage 15 gives
// "pardoi".
std::string_view wordOf(const StageRow& row) {
  if (const auto* c = std::get_if<Cosmetic>(&row.family)) return c->word;
  if (const auto* w = std::get_if<Wardrobe>(&row.family)) return w->word;
  return "";
}

// The holder can't be worked out from the word: stages 2 and 12 share "fard" but use "fard_holder"
// and "fard_holder2". The finale's crown holder is not reported here; it gives an empty string, as
// face care does.
std::string_view holderOf(const StageRow& row) {
  if (const auto* c = std::get_if<Cosmetic>(&row.family)) return c->holder;
  if (const auto* w = std::get_if<Wardrobe>(&row.family)) return w->holder;
  return "";
}

}  // namespace makeover
