#include "makeover/stage_table.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "makeover/ad_break.hpp"
#include "makeover/level.hpp"
#include "makeover/level_fixture.hpp"

namespace {

using makeover::Family;
using makeover::StageRow;
using testing_support::Answer;
using testing_support::When;

// The level, built from a stage table the test may change.
class StageTable : public testing_support::LevelTest {
 protected:
  StageTable() {
    h.rt().classes().add("Level_1", [this](rt::Runtime& rt, const rt::Symbol& s) {
      return std::make_unique<makeover::Level_1>(rt, s, services, std::span<const StageRow>(rows));
    });
  }
  makeover::Level_1* lvl() { return dynamic_cast<makeover::Level_1*>(level()); }
  bool shown(const std::string& name) { return el(name) && el(name)->visible(); }
  // Ends a stage as its own code would at its last step; a break's advertisement fails.
  void endStage() {
    ads.answerShowsWith(Answer::ShowFailed, When::InsideTheCall);
    lvl()->visit(stage())->finish();
    h.advanceMs(makeover::AdBreak::kCoverMs + 50);
    h.tick(3);
  }

  std::vector<StageRow> rows{makeover::stageTable().begin(), makeover::stageTable().end()};
};

// Every row, in the order a play meets them: its visit is set up, and it hands on as it says,
// playing on to the next stage or through its break to its target.
TEST_F(StageTable, EveryRowIsSetUpAndHandsOnAsItSays) {
  enterLevel();
  for (const StageRow& row : makeover::stageTable()) {
    ASSERT_EQ(stage(), row.stage);
    ASSERT_NE(lvl()->visit(row.stage), nullptr) << row.setUp;
    EXPECT_EQ(lvl()->visit(row.stage)->endsInBreak(), row.breakTarget != 0) << row.setUp;
    if (makeover::familyOf(row) == Family::Finale) break;
    h.journal.clear();
    endStage();
    EXPECT_EQ(stage(), row.breakTarget ? row.breakTarget : row.stage + 1) << row.setUp;
    EXPECT_EQ(h.journal.only("ads.showInterstitial").size(), row.breakTarget ? 1u : 0u)
        << row.setUp;
  }
  EXPECT_EQ(stage(), makeover::kStages);
  EXPECT_TRUE(logLines("level:").empty()) << logLines("level:").front();
}

// A break is the level's, whatever the family: on a cosmetics row, whose code knows nothing
// of breaks, Next covers the level and the closed advertisement leads to the target.
TEST_F(StageTable, ABreakOnACosmeticsRowRunsToItsTarget) {
  rows[3].breakTarget = 5;  // stage 4, the lipstick
  enterLevel();
  level()->gotoAndStop(4);
  tap("ruj_btn");
  h.tick(20);
  tap("ruj3");
  ads.answerShowsWith(Answer::ShownThenClosed, When::OnFlush);
  tap("next1");
  EXPECT_TRUE(shown("ecran_negru"));
  EXPECT_TRUE(shown("level_complete_mc"));
  h.advanceMs(makeover::AdBreak::kCoverMs + 50);
  ASSERT_EQ(h.journal.only("ads.showInterstitial").size(), 1u);
  ads.flush();
  h.tick();
  EXPECT_EQ(stage(), 5);
  EXPECT_FALSE(shown("ecran_negru"));
  EXPECT_EQ(frameOf("ruj_holder"), 4) << "the pick stays on the model";
  EXPECT_EQ(ads.subscriptions(), 0u);
}

// A frame the table does not hold is not set up as some other stage: the log says so.
TEST_F(StageTable, AFrameOutsideTheTableSaysSoAndSetsNothingUp) {
  rows.pop_back();  // no finale
  enterLevel();
  level()->gotoAndStop(21);
  EXPECT_EQ(lvl()->visit(21), nullptr);
  EXPECT_EQ(logLines("level: frame 21 is not a stage of the stage table").size(), 1u);
  EXPECT_EQ(frameOf("coroana_holder"), 1) << "no crown given";
}

// The art generator lays the level out from its own stage table and writes it down in
// assets/stages.json: both tables must tell the same stages.
TEST(StageManifest, TellsTheSameStagesAsTheGame) {
  std::ifstream in(testing_support::Harness::assetDir() / "stages.json");
  ASSERT_TRUE(in) << "assets/stages.json";
  nlohmann::json manifest = nlohmann::json::parse(in, nullptr, false);
  ASSERT_FALSE(manifest.is_discarded()) << "assets/stages.json is not JSON";
  const auto& stages = manifest["stages"];
  ASSERT_TRUE(stages.is_array());
  ASSERT_EQ(stages.size(), makeover::stageTable().size());
  for (size_t i = 0; i < stages.size(); ++i) {
    const StageRow& row = makeover::stageTable()[i];
    const auto& s = stages[i];
    SCOPED_TRACE(row.setUp);
    EXPECT_EQ(s.value("stage", -1), row.stage);
    EXPECT_EQ(s.value("family", ""), makeover::familyName(makeover::familyOf(row)));
    EXPECT_EQ(s.value("model", -1), row.model);
    EXPECT_EQ(s.value("word", "?"), makeover::wordOf(row));
    EXPECT_EQ(s.value("breakTarget", -1), row.breakTarget);
  }
}

}  // namespace
