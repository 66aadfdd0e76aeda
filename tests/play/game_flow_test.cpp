/*
 * Plays chess games through the fixture's controller pm, by taps, by Play or from a stored record,
 * and checks what they leave behind: the text record, the trail of the fifty-move count, the log,
 * the play counters and the upload. Squares are file and rank counted from 0, so {4, 1, 4, 3} is
 * e2 to e4. Settings and stored records are written before Boot, which starts the game from them.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "tests/play/game_fixture.h"
#include "play/taikyoku_log_manager.h"

namespace {

// Scholar's mate: e4 e5 Bc4 Nc6 Qh5 Nf6 Qxf7#.
const int kScholar[][4] = {{4, 1, 4, 3}, {4, 6, 4, 4}, {5, 0, 2, 3}, {1, 7, 2, 5},
                           {3, 0, 7, 4}, {6, 7, 5, 5}, {7, 4, 5, 6}};

// Animation on or off; the 2D or the 3D board.
class TwoPeople : public GameTest, public ::testing::WithParamInterface<std::tuple<bool, bool>> {};

}  // namespace

// Taps on the screen, through the camera, play the whole game (the mate is a capture, so a
// shown target takes the tap before the piece standing on it).
TEST_P(TwoPeople, ScholarsMateEndsTheGameWithLogCountersAndUpload) {
  SaveData::SetChessAnime(std::get<0>(GetParam()));
  SaveData::SetMode2D(std::get<1>(GetParam()));
  Boot();
  ASSERT_NE(pm, nullptr);
  ExpectInStep();
  for (const auto& m : kScholar) {
    TapPlay(m[0], m[1], m[2], m[3]);
    ExpectInStep();
  }
  // A ply has a group for the origin, one for the destination and, for a capture, a third for the
  // piece taken and its square, hence the closing Pf7.
  EXPECT_EQ(pm->kifu, "Pe2_Pe4 Pe7_Pe5 Bf1_Bc4 Nb8_Nc6 Qd1_Qh5 Ng8_Nf6 Qh5_Qf7_Pf7");
  // The trail opens with a 0 for the start position and adds a number per ply. Two pawn moves give
  // 0, the four quiet moves count 1 to 4 and the capture on f7 goes back to 0: eight numbers for
  // seven plies.
  EXPECT_EQ(pm->c50, "0 0 0 1 2 3 4 0");
  EXPECT_TRUE(pm->gameSet);
  EXPECT_TRUE(pm->isCheckmate);
  EXPECT_EQ(ShownResult(), TaikyokuLogData::WIN);
  EXPECT_EQ(ShownReason(), "t31");
  auto logList = TaikyokuLogManager::GetKyokumenLogData();
  ASSERT_EQ(logList.size(), 1u);
  EXPECT_EQ(logList[0].playerType, PlayerType::Player);
  EXPECT_EQ(logList[0].nante, 7);
  EXPECT_EQ(SaveData::PlayCount(), 1);
  EXPECT_EQ(SaveData::WinCount(), 1);
  ASSERT_EQ(uploader->posts, 1);
  EXPECT_EQ(uploader->action, "InsertKifu");
  std::vector<std::string> names;
  for (auto& [k, v] : uploader->form) names.push_back(k);
  // The order matters as well as the names, since the checks below pick values by index: 5 is
  // cpu_level, 6 is result, 8 is play_count and 10 is play_unique.
  EXPECT_EQ(names, (std::vector<std::string>{"generate_id", "kifu", "count50", "drop_type", "handicap", "cpu_level",
                                             "result", "play_time", "play_count", "play_order", "play_unique",
                                             "net_play", "app_ver"}));
  EXPECT_EQ(uploader->form[1].second, pm->kifu);
  EXPECT_EQ(uploader->form[5].second, "-1");
  EXPECT_EQ(uploader->form[6].second, "0");
  EXPECT_EQ(uploader->form[8].second, "7");
  EXPECT_EQ(uploader->form[10].second, "0");
  EXPECT_EQ(uploader->form[12].second, "51");
  // No touch is taken once the game has ended, and no take-back.
  EXPECT_FALSE(pm->TouchSquare(4, 6));
  pm->PrevTwoFromKifu();
  EXPECT_EQ(pm->nante, 7);
}

INSTANTIATE_TEST_SUITE_P(AnimationAndView, TwoPeople, ::testing::Combine(::testing::Bool(), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<bool, bool>>& info) {
                           return std::string(std::get<0>(info.param) ? "Animated" : "Still") +
                                  (std::get<1>(info.param) ? "Board2D" : "Board3D");
                         });

TEST_F(GameTest, CastlingEnPassantAndPromotionAreRecordedAndMirrored) {
  Boot();
  // e4 a6 e5 d5 exd6 (en passant) ... then castle short and promote.
  const int moves[][4] = {{4, 1, 4, 3}, {0, 6, 0, 5}, {4, 3, 4, 4}, {3, 6, 3, 4}, {4, 4, 3, 5},
                          {0, 5, 0, 4}, {6, 0, 5, 2}, {0, 4, 0, 3}, {5, 0, 4, 1}, {0, 3, 0, 2},
                          {4, 0, 6, 0}, {0, 2, 1, 1}, {3, 5, 2, 6}, {1, 1, 0, 0}};
  for (const auto& m : moves) {
    Play(m[0], m[1], m[2], m[3]);
    // A pawn on the last rank holds the turn until a piece is chosen. Here that is the last move,
    // b2 takes a1, and this choice is the =Q in its ply.
    if (pm->stopTurn) pm->PromotionQueen();
    Settle();
    ExpectInStep();
  }
  auto plies = KifuNotation::Plies(pm->kifu);
  // Plies count from 0, so even indexes are white's. In en passant the piece taken is not on the
  // destination: the pawn lands on d6 and the third group names d5.
  EXPECT_EQ(plies[4], "Pe5_Pd6_Pd5");
  EXPECT_EQ(plies[10], "O-O");
  EXPECT_EQ(plies[13], "Pb2_Pa1_Ra1=Q");
  EXPECT_EQ(SaveData::GetSpecialMove(ChessSpecialMove::Enpassant, true), 1);
  EXPECT_EQ(SaveData::GetSpecialMove(ChessSpecialMove::Castling, true), 1);
  // Black's promotion is not the local player's.
  EXPECT_EQ(SaveData::GetSpecialMove(ChessSpecialMove::Promotion, true), 0);
}

TEST_F(GameTest, TakeBackRoundTripRestoresBoardsAndCounters) {
  SaveData::SetChessAnime(true);
  Boot();
  const int moves[][4] = {{4, 1, 4, 3}, {3, 6, 3, 4}, {4, 3, 3, 4}, {3, 7, 3, 4}};
  std::array<int8_t, 64> before{};
  for (int i = 0; i < 4; ++i) {
    // Taken before the third move, this is the position after two plies, the one that taking back
    // two of four must restore.
    if (i == 2) before = Codes();
    Play(moves[i][0], moves[i][1], moves[i][2], moves[i][3]);
  }
  pm->OpenPrevTwoDialog();
  pm->PrevTwoFromKifu();
  Settle();
  EXPECT_EQ(pm->nante, 2);
  EXPECT_EQ(Codes(), before);
  ExpectInStep();
  EXPECT_FALSE(pm->logSave);
  EXPECT_EQ(pm->kifu, "Pe2_Pe4 Pd7_Pd5");
  EXPECT_EQ(pm->c50, "0 0 0");
  for (int i = 2; i < 4; ++i) Play(moves[i][0], moves[i][1], moves[i][2], moves[i][3]);
  EXPECT_EQ(pm->kifuAll, pm->kifu);
  ExpectInStep();
  // Both captures have now been played twice, before and after the take-back. A count that the
  // take-back left standing would be 2.
  EXPECT_EQ(pm->blackPieceCountList[0]->count, 1);
}

TEST_F(GameTest, ResignBeforeAnyMoveIsLoggedAndCountedButNotUploaded) {
  Boot();
  pm->Resign();
  EXPECT_EQ(ShownReason(), "t32");
  EXPECT_EQ(ShownResult(), TaikyokuLogData::LOSE);
  EXPECT_FALSE(pm->changeResultUI->kifuSaveButton->activeSelf());
  EXPECT_EQ(SaveData::PlayCount(), 1);
  EXPECT_EQ(uploader->posts, 0);
}

TEST_F(GameTest, ReplayStepsBothWaysAndLogsAndCountsNothing) {
  const char* record = "Pe2_Pe4 Pe7_Pe5 Bf1_Bc4 Nb8_Nc6 Qd1_Qh5 Ng8_Nf6 Qh5_Qf7_Pf7";
  TaikyokuLogData log({2024, 1, 2, 3, 4, 5}, PlayerType::Player, 0, 7, TaikyokuLogData::WIN, 0, 0, "mate");
  SaveData::UserKifuRecord(1, record, log.GetToString());
  // A slot number other than 0 makes the next Boot a replay of that slot.
  PieceManager::LoadKifuNo = 1;
  SaveData::SetChessAnime(true);
  Boot();
  pm->EndFromKifu();
  EXPECT_TRUE(SaveData::ChessAnime());  // the stored setting is never touched
  harness->Step(2);
  EXPECT_EQ(pm->kifu, record);
  EXPECT_TRUE(TaikyokuLogManager::GetKyokumenLogData().empty());
  EXPECT_EQ(SaveData::PlayCount(), 0);
  EXPECT_EQ(uploader->posts, 0);
  pm->ResetFromKifu();
  EXPECT_EQ(pm->nante, 0);
  EXPECT_TRUE(pm->whiteTurn);
  EXPECT_EQ(Codes(), cgBoard::defaultStartPosition);
  // Step forward with animation: one ply at a time, the capture revived on the way back.
  for (int i = 0; i < 7; ++i) {
    pm->NextFromKifu();
    Settle();
  }
  EXPECT_EQ(pm->kifu, record);
  pm->PrevFromKifu();
  Settle();
  // File 5, rank 6 is f7. Stepping back over Qh5_Qf7_Pf7 must take the queen off it and put the
  // captured pawn back.
  EXPECT_NE(pm->GetPieceFromXY(5, 6), nullptr);
  EXPECT_EQ(pm->GetPieceFromXY(5, 6)->pieceType, ChessPieceType::Pawn);
}

TEST_F(GameTest, DamagedRecordStepsDoNothing) {
  TaikyokuLogData log({2024, 1, 2, 3, 4, 5}, PlayerType::Player, 0, 2, TaikyokuLogData::DRAW, 0, 0, "x");
  SaveData::UserKifuRecord(1, "Pe2_Pe4 Xz9_Pe5", log.GetToString());
  PieceManager::LoadKifuNo = 1;
  Boot();
  // The first step plays e2 to e4. The second meets Xz9, neither a piece nor a square, and must
  // leave ply count and record alone.
  pm->NextFromKifu();
  pm->NextFromKifu();
  EXPECT_EQ(pm->nante, 1);
  EXPECT_EQ(pm->kifu, "Pe2_Pe4");
}

// Knights going round without pawn move or capture (and without the repetition pattern): the
// fiftieth such ply draws, and it is in the record, the trail and the upload.
TEST_F(GameTest, FiftiethQuietPlyDrawsWithThePlyRecorded) {
  Boot();
  const int cycle[8][4] = {{1, 0, 2, 2}, {1, 7, 2, 5}, {2, 2, 1, 4}, {2, 5, 1, 3},
                           {1, 4, 0, 2}, {1, 3, 0, 5}, {0, 2, 1, 0}, {0, 5, 1, 7}};
  for (int ply = 0; ply < 50; ++ply) {
    // Checked before each ply, so a draw that comes too early stops the test and prints the ply
    // and the record.
    ASSERT_FALSE(pm->gameSet) << "ply " << ply << " " << pm->kifu;
    // Eight plies bring both knights home. Fifty plies are six rounds and two more, so the drawing
    // ply is black's knight to c6.
    const int* m = cycle[ply % 8];
    Play(m[0], m[1], m[2], m[3]);
  }
  EXPECT_TRUE(pm->gameSet);
  EXPECT_EQ(pm->ResultReason(), PieceManager::ResultType::Count50);
  EXPECT_EQ(ShownReason(), "t106");
  EXPECT_EQ(ShownResult(), TaikyokuLogData::DRAW);
  EXPECT_EQ(KifuNotation::Plies(pm->kifu).size(), 50u);
  EXPECT_EQ(KifuNotation::Plies(pm->c50).back(), "50");
  ASSERT_EQ(uploader->posts, 1);
  EXPECT_EQ(uploader->form[8].second, "50");
  EXPECT_EQ(uploader->form[10].second, "5");
  ASSERT_EQ(TaikyokuLogManager::GetKyokumenLogData().size(), 1u);
  EXPECT_EQ(TaikyokuLogManager::GetKyokumenLogData()[0].nante, 50);
}

TEST_F(GameTest, FinishedGameIsSavedIntoTheFirstFreeSlotWithItsTitle) {
  SaveData::UserKifuRecord(1, "Pe2_Pe4", "2024/01/01 00:00:00,-1,0,1,1,0,0,old");
  Boot();
  for (const auto& m : kScholar) Play(m[0], m[1], m[2], m[3]);
  ASSERT_TRUE(pm->gameSet);
  ASSERT_TRUE(pm->changeResultUI->kifuSaveButton->activeSelf());
  pm->SaveKifu("");  // a title is needed
  EXPECT_EQ(SaveData::UserKifuLoad(2), "");
  pm->SaveKifu("mate_in,four");
  EXPECT_EQ(SaveData::UserKifuLoad(2), pm->kifu);
  auto saved = TaikyokuLogData::FromString(SaveData::UserLogLoad(2));
  ASSERT_TRUE(saved);
  // A comma separates the fields of a stored log, as in the text for slot 1 above, so it cannot
  // stay in a title. The underscore goes too.
  EXPECT_EQ(saved->title, "mateinfour");
  EXPECT_EQ(saved->nante, 7);
  EXPECT_FALSE(pm->changeResultUI->kifuSaveButton->activeSelf());
}
