#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "tests/play/game_fixture.h"

namespace {

using Move = std::pair<int, int>;  // engine squares from, to

std::set<Move> EngineMoves(cgBoard& board, bool white) {
  std::set<Move> moves;
  for (const auto& m : board.findStrictLegalMoves(white)) moves.insert({m->from, m->to});
  return moves;
}

std::set<Move> ControllerMoves(PieceManager* pm) {
  std::set<Move> moves;
  std::vector<Piece*> movers = pm->whiteTurn ? pm->piecePlayerList : pm->pieceEnemyList;
  for (Piece* p : movers) {
    if (p->isDead) continue;
    for (const auto& t : pm->TargetsOf(p)) moves.insert({p->AIIndex(), PieceManager::GetBoardIndex(t.x, t.y)});
  }
  return moves;
}

}  // namespace

// On positions reached by seeded random play, the controller offers exactly the engine board's
// strictly legal moves, and both boards stay in step after every ply.
TEST_F(GameTest, ControllerTargetsEqualStrictLegalMoves) {
  for (unsigned seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(seed);
    Boot();
    std::mt19937 rng(seed);
    for (int ply = 0; ply < 120 && !pm->gameSet; ++ply) {
      auto own = ControllerMoves(pm);
      auto strict = EngineMoves(*pm->abstractBoard, pm->whiteTurn);
      ASSERT_EQ(own, strict) << "ply " << ply << " kifu " << pm->kifu;
      ASSERT_FALSE(own.empty());
      auto it = own.begin();
      std::advance(it, static_cast<long>(rng() % own.size()));
      Play(it->first % 8, 7 - it->first / 8, it->second % 8, 7 - it->second / 8);
      if (pm->stopTurn) {
        const ChessPieceType kinds[] = {ChessPieceType::Queen, ChessPieceType::Rook, ChessPieceType::Bishop,
                                        ChessPieceType::Knight};
        pm->PromotionSuccess(kinds[rng() % 4], true);
        Settle();
      }
      ExpectInStep();
    }
  }
}

// A pawn's diagonal onto the square the king passes is enough to refuse castling, even where
// the pawn itself cannot move there.
TEST_F(GameTest, CastlingIsRefusedAcrossASquareAPawnAttacks) {
  Boot();
  const int moves[][4] = {{6, 1, 6, 2}, {3, 6, 3, 4}, {5, 0, 6, 1}, {3, 4, 3, 3},
                          {6, 0, 5, 2}, {3, 3, 3, 2}, {0, 1, 0, 2}, {3, 2, 4, 1}};
  for (const auto& m : moves) Play(m[0], m[1], m[2], m[3]);
  ASSERT_EQ(KifuNotation::Plies(pm->kifu).back(), "Pd3_Pe2_Pe2");
  Piece* king = pm->GetPieceFromXY(4, 0);
  ASSERT_NE(king, nullptr);
  for (const auto& t : pm->TargetsOf(king)) EXPECT_FALSE(t.x == 6 && t.y == 0) << "castled across f1";
  EXPECT_EQ(ControllerMoves(pm), EngineMoves(*pm->abstractBoard, true));
}

// White king a5, pawn b5; black rook h5 and pawn c7. After c7-c5, taking en passant would take
// both pawns off the fifth rank and open it to the rook: it is not offered.
TEST_F(GameTest, EnPassantThatExposesTheKingIsRefused) {
  Boot();
  using PT = ChessPieceType;
  Piece *king = nullptr, *pawn = nullptr, *rook = nullptr;
  for (Piece* p : pm->pieceList) {
    bool keep = p->pieceType == PT::King || (p->isPlayer && p->pieceType == PT::Pawn && p->x == 1) ||
                (!p->isPlayer && p->pieceType == PT::Pawn && p->x == 2) ||
                (!p->isPlayer && p->pieceType == PT::Rook && p->x == 7);
    if (!keep) p->ChangeIsDead(true);
    if (p->isPlayer && p->pieceType == PT::King) king = p;
    if (keep && p->isPlayer && p->pieceType == PT::Pawn) pawn = p;
    if (keep && p->pieceType == PT::Rook) rook = p;
  }
  ASSERT_TRUE(king && pawn && rook);
  king->x = 0, king->y = 4, king->moveCount = 1;
  pawn->y = 4, pawn->moveCount = 1;
  rook->y = 4, rook->moveCount = 1;
  pm->whiteTurn = false;
  Play(2, 6, 2, 4);
  ASSERT_EQ(pm->enpassantTargetPiece, pm->GetPieceFromXY(2, 4));
  auto targets = pm->TargetsOf(pawn);
  EXPECT_EQ(targets.size(), 1u);  // the push to b6 only
  for (const auto& t : targets) EXPECT_FALSE(t.x == 2 && t.y == 5) << "took en passant into check";
}
