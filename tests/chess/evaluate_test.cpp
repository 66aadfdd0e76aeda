/*
 * Pins the board's static score, positive when White is ahead, to exact numbers for the opening,
 * for castling state changed by hand and for single black pieces.
 */
#include <gtest/gtest.h>

#include "chess/cg_value_modifiers.h"
#include "tests/chess/position_reader.h"

namespace {

TEST(Evaluate, StartPositionAndFirstMove) {
  cgBoard b;
  EXPECT_EQ(b.Evaluate(), -10);
  b.move(chess_test::Move("e2", "e4"));
  EXPECT_EQ(b.Evaluate(), 12);
}

TEST(Evaluate, CastlingTerms) {
  cgBoard kings = chess_test::FromFen("4k3/8/8/8/8/8/8/4K3 w KQkq -");
  EXPECT_EQ(kings.Evaluate(), 0);
  kings.whiteHasCastled = true;
  EXPECT_EQ(kings.Evaluate(), 85 - 15 - 22);
  kings.whiteHasCastled = false;
  kings._blackHRookMoves = 1;
  EXPECT_EQ(kings.Evaluate(), 22);
}

// The square table is not mirrored for Black: a bishop on a1, square 56, reads entry 56.
TEST(Evaluate, BlackPiecesReadTheSameSquareEntry) {
  cgBoard b = chess_test::FromFen("4k3/8/8/8/4p3/8/8/4K3 w KQkq -");
  EXPECT_EQ(b.Evaluate(), -(1000 + 22));
  cgBoard q = chess_test::FromFen("4k3/8/8/8/8/8/8/b2QK3 w KQkq -");
  EXPECT_EQ(q.Evaluate(), 9000 - 3050 - cgValueModifiers::Positions_Bishop[56]);
}

}  // namespace
