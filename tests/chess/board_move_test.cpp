// move() and revert() on the engine board: what each kind of move changes and that taking it
// back restores every field.
#include <gtest/gtest.h>

#include <tuple>

#include "chess/cg_global.h"
#include "tests/chess/position_reader.h"
#include "tests/support/log_capture.h"

namespace {

using chess_test::FindMove;
using chess_test::FromFen;
using chess_test::Move;
using chess_test::Sq;

// Every field that move() and revert() touch.
auto State(const cgBoard& b) {
  // The tuple holds copies, so a snapshot stays as it was while the board moves on. The history is
  // compared by length only, and revertCount stays out because revert() raises it.
  return std::make_tuple(b.squares, b.moves.size(), b.whiteHasCastled, b.blackHasCastled, b._whiteTurnToMove,
                         b._whiteARookMoves, b._whiteHRookMoves, b._blackARookMoves, b._blackHRookMoves,
                         b._whiteKingMoves, b._blackKingMoves, b._whiteARookCaptures, b._whiteHRookCaptures,
                         b._blackARookCaptures, b._blackHRookCaptures);
}

TEST(BoardMove, StartsFromTheStandardPosition) {
  cgBoard b;
  EXPECT_EQ(b.squares, cgBoard::defaultStartPosition);
  EXPECT_TRUE(b.whiteTurnToMove());
  EXPECT_EQ(b._enPassantSquare, 0);
  EXPECT_EQ(b.handiTurn, 0);
  EXPECT_EQ(b.unblockedMoves.size(), 300u);
  // The constructor reads the squares from a plain array; given a null pointer it falls back to
  // the standard position.
  cgBoard copy(b.squares.data());
  EXPECT_EQ(copy.squares, b.squares);
  EXPECT_EQ(cgBoard(nullptr).squares, cgBoard::defaultStartPosition);
}

TEST(BoardMove, PromotionBecomesQueenOrChosenPieceAndRevertsToPawn) {
  // Without a type the pawn becomes 5, the queen. Type 2 puts a 3 on the board, so the type passed
  // in is not the square's value itself.
  for (auto [type, expected] : {std::pair<std::optional<int>, int>{std::nullopt, 5}, {2, 3}}) {
    cgBoard b = FromFen("3r3k/4P3/8/8/8/8/8/K7 w - -");
    const auto before = State(b);
    auto m = Move("e7", "d8");
    b.move(m, type);
    EXPECT_EQ(b.squares[Sq("d8")], expected);
    EXPECT_TRUE(m->queened);
    // White pieces are positive and black ones negative, so -2 is the black rook on d8. Promotion
    // and capture happen in one move, and revert() must restore both squares.
    EXPECT_EQ(m->capturedType, -2);
    b.revert();
    EXPECT_EQ(State(b), before);
    EXPECT_EQ(b.squares[Sq("e7")], 1);
    EXPECT_EQ(b.squares[Sq("d8")], -2);
  }
}

TEST(BoardMove, CastlingMovesBothAndRevertClearsTheFlag) {
  cgBoard b = FromFen("4k3/8/8/8/8/8/8/4K2R w K -");
  const auto before = State(b);
  // Squares run from a8 = 0 to h1 = 63, so the king goes from e1 (60) to g1 (62) and the rook from
  // h1 (63) to f1 (61).
  auto c = std::make_shared<cgCastlingMove>(60, 62, 30, 63, 61);
  b.move(c);
  EXPECT_EQ(b.squares[62], 6);
  EXPECT_EQ(b.squares[61], 2);
  EXPECT_EQ(b.squares[63], 0);
  EXPECT_TRUE(b.whiteHasCastled);
  EXPECT_EQ(b._whiteKingMoves, 1);
  // Castling counts as a king move only; the rook's counter stays at 0.
  EXPECT_EQ(b._whiteHRookMoves, 0);
  b.revert();
  EXPECT_EQ(State(b), before);
}

TEST(BoardMove, RevertOfCastlingDuringHandicapClearsTheCastlersFlag) {
  cgBoard b = FromFen("4k3/8/8/8/8/8/8/4K2R w K -");
  // With a handicap of 3, White is still to move after castling. The side to move therefore does
  // not change with the castling, and revert() must still clear White's flag and not Black's.
  b.handiTurn = 3;
  b.move(std::make_shared<cgCastlingMove>(60, 62, 30, 63, 61));
  ASSERT_TRUE(b.whiteTurnToMove());
  ASSERT_TRUE(b.whiteHasCastled);
  b.revert();
  EXPECT_FALSE(b.whiteHasCastled);
  EXPECT_FALSE(b.blackHasCastled);
  EXPECT_TRUE(b.whiteTurnToMove());
}

TEST(BoardMove, EnPassantRemovesThePassedPawn) {
  cgBoard b = FromFen("4k3/8/8/3pP3/8/8/8/4K3 w - d6");
  const auto before = State(b);
  // The last argument is the square of the captured pawn, d5, which differs from the target square
  // d6.
  auto ep = std::make_shared<cgEnPassantMove>(Sq("e5"), Sq("d6"), 127, Sq("d5"));
  b.move(ep);
  EXPECT_EQ(b.squares[Sq("d5")], 0);
  EXPECT_EQ(b.squares[Sq("d6")], 1);
  // The captured type is the pawn from d5, although the target square was empty.
  EXPECT_EQ(ep->capturedType, -1);
  b.revert();
  EXPECT_EQ(State(b), before);
  EXPECT_EQ(b.squares[Sq("d6")], 0);
  EXPECT_EQ(b.squares[Sq("d5")], -1);
}

TEST(BoardMove, HandicapKeepsWhiteToMoveUntilTheHistoryIsLongEnough) {
  cgBoard b;
  b.handiTurn = 3;
  const char* plies[3][2] = {{"e2", "e4"}, {"d2", "d4"}, {"g1", "f3"}};
  // The turn passes to Black only once the history holds three moves, so White moves after the
  // first and second and Black after the third.
  const bool whiteAfter[3] = {true, true, false};
  for (int i = 0; i < 3; ++i) {
    b.move(Move(plies[i][0], plies[i][1]));
    EXPECT_EQ(b.whiteTurnToMove(), whiteAfter[i]) << i;
  }
  for (int i = 0; i < 3; ++i) b.revert();
  EXPECT_TRUE(b.whiteTurnToMove());
  EXPECT_EQ(b.squares, cgBoard::defaultStartPosition);
}

TEST(BoardMove, NoMoveMarkerIsOnlyRecorded) {
  cgBoard b;
  // The marker enters the history and raises moveCount, but changes neither the squares nor the
  // side to move.
  b.move(cgNoMove());
  EXPECT_EQ(b.moves.size(), 1u);
  EXPECT_EQ(b.moveCount, 1);
  EXPECT_TRUE(b.whiteTurnToMove());
  EXPECT_EQ(b.squares, cgBoard::defaultStartPosition);
  b.revert();
  EXPECT_TRUE(b.moves.empty());
  EXPECT_TRUE(b.whiteTurnToMove());
  EXPECT_EQ(b.revertCount, 1);
  b.revert();  // empty history: nothing
  EXPECT_EQ(b.revertCount, 1);
}

TEST(BoardMove, RookCountersCountDeparturesFromTheCorner) {
  cgBoard b = FromFen("4k3/8/8/8/8/8/8/R3K2R w KQ -");
  b.move(Move("a1", "a3"));
  b.move(Move("e8", "d8"));
  b.move(Move("a3", "a1"));
  b.move(Move("d8", "e8"));
  b.move(Move("a1", "a2"));
  // The rook left a1 twice, for a3 and later for a2; its return from a3 in between is not counted.
  EXPECT_EQ(b._whiteARookMoves, 2);
  b.move(Move("e8", "d8"));
  b.move(Move("h1", "h2"));
  b.move(Move("d8", "e8"));
  b.move(Move("a2", "a1"));  // arriving on the corner counts nothing
  EXPECT_EQ(b._whiteARookMoves, 2);
  EXPECT_EQ(b._whiteHRookMoves, 1);
  // The king's counter rises on each of its moves, whichever square it leaves, so four moves
  // between e8 and d8 give 4.
  EXPECT_EQ(b._blackKingMoves, 4);
}

// Every move the generator offers, including the search's non-strict ones, is taken back exactly.
TEST(BoardMove, EveryGeneratedMoveRoundTrips) {
  // The positions are chosen for their special moves: castling on both wings for both sides, pawns
  // one step from promotion, and an en passant capture on d3.
  const char* fens[] = {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
                        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -",
                        "8/8/1k6/2b5/2pP4/8/5K2/8 b - d3"};
  for (const char* fen : fens) {
    cgBoard b = FromFen(fen);
    const auto before = State(b);
    for (const auto& m : b.findLegalMoves(b.whiteTurnToMove())) {
      b.move(m);
      for (const auto& reply : b.findLegalMoves(b.whiteTurnToMove())) {
        // Taken after the first move, so each reply must lead back to this position and not to the
        // starting one. Undoing the first move is checked separately once all its replies have
        // been tried.
        const auto mid = State(b);
        b.move(reply);
        b.revert();
        ASSERT_EQ(State(b), mid) << fen << " " << cgGlobal::MoveToString(m) << " " << cgGlobal::MoveToString(reply);
      }
      b.revert();
      ASSERT_EQ(State(b), before) << fen << " " << cgGlobal::MoveToString(m);
    }
  }
}

TEST(BoardMove, HandicapRoundTrips) {
  cgBoard b;
  b.handiTurn = 2;
  const auto before = State(b);
  for (const auto& m : b.findLegalMoves(true)) {
    b.move(m);
    // With a handicap of 2 the first move leaves White to move, so the second move is generated
    // for White again. The comparison after both reverts also catches anything the inner pair left
    // behind.
    for (const auto& second : b.findLegalMoves(true)) {
      b.move(second);
      b.revert();
    }
    b.revert();
    ASSERT_EQ(State(b), before);
  }
}

TEST(BoardMove, DebugDumpGoesToThePlatformLog) {
  test_support::LogCapture log;
  cgBoard b;
  b.debugReadBoard();
  ASSERT_EQ(log.entries().size(), 1u);
  const std::string text = log.entries()[0].text;
  // Searching backwards from position 0 can match only at the start. The dump begins at a8 with
  // the black rook, -2, followed by the knight, -3.
  EXPECT_EQ(text.rfind(" [-2]  [-3] ", 0), 0u) << text;
  EXPECT_NE(text.find(" [ 0] "), std::string::npos);
  EXPECT_NE(text.find(" black has short castling rights.True, count.64"), std::string::npos) << text;
}

TEST(BoardMove, TextsForLogs) {
  EXPECT_EQ(cgGlobal::PosToString(0), "a8");
  EXPECT_EQ(cgGlobal::PosToString(63), "h1");
  // 64 and 65 lie beyond the last square, and each has a text of its own.
  EXPECT_EQ(cgGlobal::PosToString(64), "Out ouf bounds");
  EXPECT_EQ(cgGlobal::PosToString(65), "no");
  EXPECT_EQ(cgGlobal::IndexFromCellName("e4"), 36);
  // An unknown name gives 0, which is also the index of a8.
  EXPECT_EQ(cgGlobal::IndexFromCellName("zz"), 0);
  EXPECT_EQ(cgGlobal::MoveToString(nullptr), "");
  auto m = Move("e2", "e4");
  m->val = 7;
  m->positionalVal = 22;
  // The first bracket shows val and the second positionalVal.
  EXPECT_EQ(cgGlobal::ListToString(cgMoveList{m}), "[e2->e4 (7)(22)] ");
  EXPECT_EQ(cgGlobal::ListToString(std::vector<int>{1, -2}), "[1] [-2] ");
  int x = 0, y = 0;
  m->GetFromIndex(x, y);
  // Here y counts ranks upwards from 0, while the square index counts down from a8. The square e2
  // has index 52: column 52 % 8 = 4, and y = 7 - 52 / 8 = 1.
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(4, 1));
  m->GetToIndex(x, y);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(4, 3));
}

}  // namespace
