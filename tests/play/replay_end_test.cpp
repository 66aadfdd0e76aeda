// The end of a replayed record: the replay buttons stay in reach, and only a record that ended
// by repetition shows its draw, with nothing to save, log or count.
#include <gtest/gtest.h>

#include "play/taikyoku_log_manager.h"
#include "tests/play/game_fixture.h"

namespace {

const char* const kMate = "Pe2_Pe4 Pe7_Pe5 Bf1_Bc4 Nb8_Nc6 Qd1_Qh5 Ng8_Nf6 Qh5_Qf7_Pf7";
// After e4 the knights go out and back twice: the repetition ends the game on the ninth ply.
const char* const kRepetition =
    "Pe2_Pe4 Ng8_Nf6 Ng1_Nf3 Nf6_Ng8 Nf3_Ng1 Ng8_Nf6 Ng1_Nf3 Nf6_Ng8 Nf3_Ng1";

class ReplayEnd : public GameTest, public ::testing::WithParamInterface<bool> {
 protected:
  void BootReplay(const char* record, int plies, int result) {
    TaikyokuLogData log({2024, 1, 2, 3, 4, 5}, PlayerType::Player, 0, plies, result, 0, 0, "kept");
    SaveData::UserKifuRecord(1, record, log.GetToString());
    PieceManager::LoadKifuNo = 1;
    SaveData::SetChessAnime(GetParam());
    Boot();
  }

  void Press(const char* button) {
    ASSERT_TRUE(harness->ClickButton(button)) << button;
    Settle();
  }

  bool PanelShown() const { return pm->changeResultUI->gameObject()->activeSelf(); }

  void ExpectNothingKept() {
    EXPECT_TRUE(TaikyokuLogManager::GetKyokumenLogData().empty());
    EXPECT_EQ(SaveData::PlayCount(), 0);
    EXPECT_EQ(uploader->posts, 0);
    EXPECT_EQ(SaveData::UserKifuLoad(2), "");
  }
};

std::string AnimeName(const ::testing::TestParamInfo<bool>& info) { return info.param ? "Animated" : "Instant"; }

}  // namespace

TEST_P(ReplayEnd, MateRecordEndsOnItsLastPlyWithTheStepsInReach) {
  BootReplay(kMate, 7, TaikyokuLogData::WIN);
  Press("KifuEndButton");
  ASSERT_EQ(pm->nante, 7);
  EXPECT_FALSE(PanelShown());
  Press("KifuPrevButton");
  EXPECT_EQ(pm->nante, 6);
  Press("KifuNextButton");
  EXPECT_EQ(pm->nante, 7);
  EXPECT_EQ(pm->kifu, kMate);
  Press("KifuResetButton");
  EXPECT_EQ(pm->nante, 0);
  EXPECT_EQ(Codes(), cgBoard::defaultStartPosition);
  ExpectNothingKept();
}

TEST_P(ReplayEnd, RepetitionRecordEndsWithItsDrawAndTheStepsInReach) {
  BootReplay(kRepetition, 9, TaikyokuLogData::DRAW);
  Press("KifuEndButton");
  ASSERT_EQ(pm->nante, 9);
  ASSERT_TRUE(PanelShown());
  EXPECT_EQ(ShownResult(), TaikyokuLogData::DRAW);
  EXPECT_EQ(ShownReason(), "t105");
  // The record is kept in its slot already.
  EXPECT_FALSE(pm->changeResultUI->kifuSaveButton->activeSelf());
  Press("KifuPrevButton");
  EXPECT_EQ(pm->nante, 8);
  EXPECT_FALSE(PanelShown());
  Press("KifuNextButton");
  EXPECT_EQ(pm->nante, 9);
  EXPECT_TRUE(PanelShown());
  Press("KifuResetButton");
  EXPECT_EQ(pm->nante, 0);
  EXPECT_FALSE(PanelShown());
  ExpectNothingKept();
}

INSTANTIATE_TEST_SUITE_P(AnimationOnAndOff, ReplayEnd, ::testing::Bool(), AnimeName);
