// What a take-back leaves on the board: the last-move marks, the en-passant chance and the
// pieces it revives, all reached by taps on the squares and the take-back buttons.
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <tuple>
#include <vector>

#include "tests/play/game_fixture.h"

namespace {

class TakeBack : public GameTest {
 protected:
  void TakeBackTwo() {
    ASSERT_TRUE(harness->ClickButton("PrevTwoButton"));
    ASSERT_TRUE(harness->ClickButton("PrevTwoYes"));
    Settle();
  }

  engine::Vector3 SquarePos(int x, int y) const {
    return PieceManager::GetPiecePos(x, y, pm->pieceOriginal->transform()->localPosition());
  }

  // The two last-move marks stand on the origin and the destination of that move.
  void ExpectLastMove(int fx, int fy, int tx, int ty) {
    ASSERT_TRUE(pm->prevMoveEffectPiece1->activeSelf());
    ASSERT_TRUE(pm->prevMoveEffectPiece2->activeSelf());
    EXPECT_EQ(pm->prevMoveEffectPiece1->transform()->localPosition(), SquarePos(fx, fy));
    EXPECT_EQ(pm->prevMoveEffectPiece2->transform()->localPosition(), SquarePos(tx, ty));
  }
};

class TakeBackAnimated : public TakeBack, public ::testing::WithParamInterface<bool> {};

std::string AnimeName(const ::testing::TestParamInfo<bool>& info) { return info.param ? "Animated" : "Instant"; }

}  // namespace

TEST_P(TakeBackAnimated, LastMoveMarksShowTheMoveStillOnTheBoard) {
  SaveData::SetChessAnime(GetParam());
  Boot();
  TapPlay(4, 1, 4, 3);  // e4
  TapPlay(4, 6, 4, 4);  // e5
  TapPlay(6, 0, 5, 2);  // Nf3
  TapPlay(1, 7, 2, 5);  // Nc6
  ExpectLastMove(1, 7, 2, 5);
  TakeBackTwo();
  ASSERT_EQ(pm->nante, 2);
  ExpectLastMove(4, 6, 4, 4);
  TakeBackTwo();
  ASSERT_EQ(pm->nante, 0);
  EXPECT_FALSE(pm->prevMoveEffectPiece1->activeSelf());
  EXPECT_FALSE(pm->prevMoveEffectPiece2->activeSelf());
}

// Back to a castling: the marks lie where the castling left them, on the rook's way.
TEST_P(TakeBackAnimated, LastMoveMarksAfterTakingBackToACastling) {
  SaveData::SetChessAnime(GetParam());
  Boot();
  const int moves[][4] = {{4, 1, 4, 3}, {4, 6, 4, 4}, {6, 0, 5, 2}, {1, 7, 2, 5}, {5, 0, 2, 3},
                          {5, 7, 2, 4}, {4, 0, 6, 0}, {6, 7, 5, 5}, {3, 1, 3, 2}};
  for (const auto& m : moves) TapPlay(m[0], m[1], m[2], m[3]);
  ASSERT_EQ(KifuNotation::Plies(pm->kifu)[6], "O-O");
  TakeBackTwo();
  ASSERT_EQ(pm->nante, 7);
  ExpectLastMove(7, 0, 5, 0);
}

// e4 a6 e5 d5 exd6 e.p. a5, then both plies back: d5 was the last double step again.
TEST_P(TakeBackAnimated, EnPassantIsOfferedAgainOnceItsCaptureIsTakenBack) {
  SaveData::SetChessAnime(GetParam());
  Boot();
  const int moves[][4] = {{4, 1, 4, 3}, {0, 6, 0, 5}, {4, 3, 4, 4}, {3, 6, 3, 4}, {4, 4, 3, 5}, {0, 5, 0, 4}};
  for (const auto& m : moves) TapPlay(m[0], m[1], m[2], m[3]);
  ASSERT_EQ(KifuNotation::Plies(pm->kifu)[4], "Pe5_Pd6_Pd5");
  TakeBackTwo();
  ASSERT_EQ(pm->nante, 4);
  ExpectInStep();
  TapSquare(4, 4);
  ASSERT_TRUE(pm->moveEffectList[5][3]->Shown());
  EXPECT_TRUE(pm->moveEffectList[5][3]->enpassantPlace);
  TapSquare(3, 5);
  Settle();
  EXPECT_EQ(KifuNotation::Plies(pm->kifu).back(), "Pe5_Pd6_Pd5");
  EXPECT_EQ(pm->GetPieceFromXY(3, 4), nullptr);
  ExpectInStep();
}

INSTANTIATE_TEST_SUITE_P(AnimationOnAndOff, TakeBackAnimated, ::testing::Bool(), AnimeName);

namespace {

// Two games whose fourth white move takes on d5, the square black's pawn has just reached by a
// double step, and whose fourth black move is quiet: taken back, d7-d5 is the last ply again,
// with the capturer (a knight, or a white pawn) still standing on d5 while the step runs.
struct CaptureOnD5Case {
  const char* name;
  std::vector<std::array<int, 4>> moves;
};

void PrintTo(const CaptureOnD5Case& c, std::ostream* os) { *os << c.name; }

const std::vector<CaptureOnD5Case> kCapturesOnD5 = {
    // 1.Nc3 h6 2.e4 h5 3.e5 d5 4.Nxd5 h4
    {"KnightTakes", {{1, 0, 2, 2}, {7, 6, 7, 5}, {4, 1, 4, 3}, {7, 5, 7, 4},
                     {4, 3, 4, 4}, {3, 6, 3, 4}, {2, 2, 3, 4}, {7, 4, 7, 3}}},
    // 1.e4 a6 2.e5 a5 3.c4 d5 4.cxd5 a4
    {"PawnTakes", {{4, 1, 4, 3}, {0, 6, 0, 5}, {4, 3, 4, 4}, {0, 5, 0, 4},
                   {2, 1, 2, 3}, {3, 6, 3, 4}, {2, 3, 3, 4}, {0, 4, 0, 3}}},
};

class EnPassantAfterCaptureOnItsSquare
    : public TakeBack,
      public ::testing::WithParamInterface<std::tuple<CaptureOnD5Case, bool>> {};

}  // namespace

TEST_P(EnPassantAfterCaptureOnItsSquare, IsOfferedOnceTheCaptureIsTakenBack) {
  const auto& [game, anime] = GetParam();
  SaveData::SetChessAnime(anime);
  Boot();
  for (const auto& m : game.moves) TapPlay(m[0], m[1], m[2], m[3]);
  ASSERT_EQ(pm->nante, 8);
  TakeBackTwo();
  ASSERT_EQ(pm->nante, 6);
  ASSERT_EQ(KifuNotation::Plies(pm->kifu).back(), "Pd7_Pd5");
  ExpectInStep();
  TapSquare(4, 4);
  ASSERT_TRUE(pm->moveEffectList[5][3]->Shown());
  EXPECT_TRUE(pm->moveEffectList[5][3]->enpassantPlace);
  TapSquare(3, 5);
  Settle();
  EXPECT_EQ(KifuNotation::Plies(pm->kifu).back(), "Pe5_Pd6_Pd5");
  EXPECT_EQ(pm->GetPieceFromXY(3, 4), nullptr);
  ExpectInStep();
}

INSTANTIATE_TEST_SUITE_P(BothGamesAnimationOnAndOff, EnPassantAfterCaptureOnItsSquare,
                         ::testing::Combine(::testing::ValuesIn(kCapturesOnD5), ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) ? "Animated" : "Instant");
                         });

namespace {

struct ReviveCase {
  const char* name;
  bool captureAnimated;
  bool takeBackAnimated;
  bool takeBackIn2D;
};

void PrintTo(const ReviveCase& c, std::ostream* os) { *os << c.name; }

class RevivedPiece : public TakeBack, public ::testing::WithParamInterface<ReviveCase> {};

}  // namespace

// The pawn taken on d5 comes back with its model at full size, however the capture and the
// take-back were shown.
TEST_P(RevivedPiece, ComesBackAtFullSizeInEveryView) {
  const ReviveCase& c = GetParam();
  SaveData::SetMode2D(false);
  SaveData::SetChessAnime(c.captureAnimated);
  Boot();
  TapPlay(4, 1, 4, 3);  // e4
  TapPlay(3, 6, 3, 4);  // d5
  TapPlay(4, 3, 3, 4);  // exd5
  TapPlay(6, 7, 5, 5);  // Nf6
  Piece* pawn = pm->GetDeadPieceFromXYAndType(3, 4, ChessPieceType::Pawn, true, false);
  ASSERT_NE(pawn, nullptr);
  SaveData::SetChessAnime(c.takeBackAnimated);
  if (c.takeBackIn2D) {
    ASSERT_TRUE(harness->ClickButton("DimensionButton"));
  }
  TakeBackTwo();
  if (c.takeBackIn2D) {
    ASSERT_TRUE(harness->ClickButton("DimensionButton"));
  }
  ASSERT_FALSE(pm->Mode2D());
  ASSERT_EQ(pm->GetPieceFromXY(3, 4), pawn);
  EXPECT_TRUE(pawn->animator->activeInHierarchy());
  EXPECT_EQ(pawn->animator->transform()->localScale(), (engine::Vector3{1, 1, 1}));
  EXPECT_FLOAT_EQ(pawn->sprite2D->color().a, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(CaptureAndTakeBackShown, RevivedPiece,
                         ::testing::Values(ReviveCase{"AnimatedCaptureInstantTakeBackIn2D", true, false, true},
                                           ReviveCase{"AnimatedCaptureInstantTakeBackIn3D", true, false, false},
                                           ReviveCase{"AnimatedCaptureAnimatedTakeBackIn2D", true, true, true},
                                           ReviveCase{"InstantCaptureAnimatedTakeBackIn3D", false, true, false},
                                           ReviveCase{"InstantCaptureInstantTakeBackIn2D", false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });
