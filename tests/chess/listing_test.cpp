// The fast listing that the search runs on, checked move for move against the plain reference
// over many positions reached by random play of the search's own (non-strict) moves: king
// captures, passes, promotions, castling, en passant and the handicap all occur on the way.
// Each listed move is also played on the search's line and scored without playing.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <tuple>

#include "bench/chess_positions.h"
#include "chess/cg_bitboard.h"
#include "chess/cg_global.h"
#include "chess/cg_move_generator.h"
#include "tests/chess/position_reader.h"
#include "tests/chess/reference_listing.h"

namespace {

using chess_test::FromFen;
using chess_test::ReferenceLegalMoves;

std::string Describe(const std::vector<cgUnblockedMove>& list) {
  std::string out;
  for (const auto& m : list)
    out += cgGlobal::PosToString(m.from) + cgGlobal::PosToString(m.to) + "(" + std::to_string(m.positionalVal) + "," +
           std::to_string(static_cast<int>(m.kind)) + "," + std::to_string(m.attackingSquare) + ") ";
  return out;
}

bool Same(const cgUnblockedMove& a, const cgUnblockedMove& b) {
  return a.from == b.from && a.to == b.to && a.positionalVal == b.positionalVal && a.kind == b.kind &&
         (a.kind != cgUnblockedMove::EnPassant || a.attackingSquare == b.attackingSquare);
}

// Every field that playing a move touches, and the running score.
auto State(const cgBoard& b) {
  return std::make_tuple(b.squares, b.whiteHasCastled, b.blackHasCastled, b._whiteTurnToMove, b._whiteARookMoves,
                         b._whiteHRookMoves, b._blackARookMoves, b._blackHRookMoves, b._whiteKingMoves,
                         b._blackKingMoves, b._whiteARookCaptures, b._whiteHRookCaptures, b._blackARookCaptures,
                         b._blackHRookCaptures, b.IncrementalEvaluate());
}

// A listed move played on the search's line leaves what the move object leaves, its score is
// what ScoreAfter foretold, and taking it back restores everything.
void CheckPlaying(cgBoard& b, const cgUnblockedMove& m, const std::string& where) {
  const auto before = State(b);
  const int foretold = b.ScoreAfter(m, b.IncrementalEvaluate());
  b.PlayListed(m);
  const auto onLine = State(b);
  ASSERT_EQ(b.IncrementalEvaluate(), b.Evaluate()) << where;
  b.TakeBackListed();
  ASSERT_EQ(State(b), before) << where;
  b.move(cgBoard::MakeListedMove(m));
  ASSERT_EQ(State(b), onLine) << where;
  ASSERT_EQ(b.Evaluate(), foretold) << where;
  b.revert();
  ASSERT_EQ(State(b), before) << where;
}

std::vector<cgUnblockedMove> Fast(cgBoard& b, bool asWhite) {
  std::vector<cgUnblockedMove> out(cgBoard::kListCapacity);
  out.resize(static_cast<std::size_t>(b.ListLegalMoves(asWhite, out.data(), cgBoard::kListCapacity)));
  return out;
}

// Compares both sides' lists, then plays a random listed move; the sides alternate as in the
// search, or follow the board's side to move (which a handicap holds).
void Playout(cgBoard& b, std::mt19937& rng, int plies, const std::string& start, bool followBoard = false) {
  bool white = b.whiteTurnToMove();
  for (int ply = 0; ply < plies; ++ply) {
    for (bool side : {true, false}) {
      const auto expected = ReferenceLegalMoves(b, side);
      const std::uint8_t epSquare = b._enPassantSquare, epOn = b._enPassantCapturesOn;
      const auto got = Fast(b, side);
      const bool same = got.size() == expected.size() &&
                        std::equal(got.begin(), got.end(), expected.begin(), Same);
      ASSERT_TRUE(same) << start << " ply " << ply << " side " << side << "\n got " << Describe(got)
                        << "\n want " << Describe(expected);
      ASSERT_EQ(b._enPassantSquare, epSquare);
      ASSERT_EQ(b._enPassantCapturesOn, epOn);
    }
    const auto moves = ReferenceLegalMoves(b, white);
    for (const auto& m : moves) {
      CheckPlaying(b, m, start + " ply " + std::to_string(ply) + " " + Describe({m}));
      if (::testing::Test::HasFatalFailure()) return;
    }
    const auto& pick = moves[std::uniform_int_distribution<std::size_t>(0, moves.size() - 1)(rng)];
    b.move(cgBoard::MakeListedMove(pick));
    white = followBoard ? b.whiteTurnToMove() : !white;
  }
}

TEST(Listing, MatchesTheReferenceOverRandomPlay) {
  std::mt19937 rng(12345);
  std::vector<const char*> starts(ChessBenchPositions().begin(), ChessBenchPositions().end());
  for (const char* fen : {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
                          "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -",
                          "r3k2r/1b4bq/8/8/8/8/7B/R3K2R w KQkq -", "r3k2r/8/3Q4/8/8/5q2/8/R3K2R b KQkq -",
                          "8/8/1k6/2b5/2pP4/8/5K2/8 b - d3", "3k4/3p4/8/K1P4r/8/8/8/8 b - -",
                          "8/8/2k5/5q2/5n2/8/5K2/8 b - -", "4k3/4r3/8/4B3/8/8/8/4K3 w - -"})
    starts.push_back(fen);
  for (const char* fen : starts)
    for (int game = 0; game < 6; ++game) {
      cgBoard b = FromFen(fen);
      Playout(b, rng, 40, fen);
      if (HasFatalFailure()) return;
    }
}

TEST(Listing, MatchesTheReferenceDuringTheHandicap) {
  std::mt19937 rng(99);
  for (int handicap : {2, 3})
    for (int game = 0; game < 20; ++game) {
      cgBoard b;
      b.handiTurn = handicap;
      Playout(b, rng, 12, "handicap " + std::to_string(handicap), game % 2 == 0);
      if (HasFatalFailure()) return;
    }
}

TEST(Listing, StepTablesFollowTheMovePatterns) {
  cgBoard b;
  for (int s = 0; s < 64; ++s) {
    std::vector<int> knight, king;
    for (int i = 0; i < cgBits::kTables.knight[static_cast<std::size_t>(s)].size; ++i)
      knight.push_back(cgBits::kTables.knight[static_cast<std::size_t>(s)].squares[static_cast<std::size_t>(i)]);
    for (int i = 0; i < cgBits::kTables.king[static_cast<std::size_t>(s)].size; ++i)
      king.push_back(cgBits::kTables.king[static_cast<std::size_t>(s)].squares[static_cast<std::size_t>(i)]);
    EXPECT_EQ(knight, cgMoveGenerator::EmulateKnightAt(s)) << s;
    EXPECT_EQ(king, cgMoveGenerator::EmulateKingAt(s)) << s;
    std::vector<int> queen;
    for (int dir = 0; dir < 8; ++dir) {
      const cgBits::Ray& ray = cgBits::RayFrom(dir, s);
      for (int i = 0; i < ray.size; ++i) queen.push_back(ray.squares[static_cast<std::size_t>(i)]);
      queen.push_back(-1);
    }
    EXPECT_EQ(queen, cgMoveGenerator::EmulateQueenAt(s)) << s;
  }
}

}  // namespace
