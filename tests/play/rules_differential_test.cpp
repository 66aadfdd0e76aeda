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
