// The search is tuned for speed often; whatever changes, every root move of the bench positions
// keeps its score and its place in the engine's order.
#include <gtest/gtest.h>

#include <string>

#include "bench/chess_positions.h"
#include "chess/cg_alpha_beta_engine.h"
#include "chess/cg_global.h"
#include "tests/chess/bench_root_scores.h"
#include "tests/chess/position_reader.h"

namespace {

// A full analysis of one position, root moves in the engine's order, as "from->to:score".
std::string RootScores(const char* fen, const ChessBenchLevel& level) {
  cgBoard board = chess_test::FromFen(fen);
  cgAlphaBetaEngine e;
  e.SearchDepthWeak = static_cast<std::uint8_t>(level.weak);
  e.SearchDepthStrong = static_cast<std::uint8_t>(level.strong);
  e._board = &board;
  e.MoveAsWhite = board.whiteTurnToMove();
  e.SetMoves();
  e.BeginAnalysis();
  while (e.AnalyzeNextRootMove()) {
  }
  cgAlphaBetaEngine::SortMovesOnBoardValue(e.Moves, e.MoveAsWhite);
  std::string out;
  for (const auto& m : e.Moves) {
    if (!out.empty()) out += ' ';
    out += cgGlobal::MoveToString(m) + ":" + std::to_string(m->val);
  }
  return out;
}

TEST(BenchRootScores, EveryLevelAndPositionKeepsItsScoresAndOrder) {
  const auto& positions = ChessBenchPositions();
  std::size_t checked = 0;
  for (const chess_test::BenchRootScores& expected : chess_test::kBenchRootScores) {
    const ChessBenchLevel& level = kChessBenchLevels[expected.level - 8];
    ASSERT_EQ(level.level, expected.level);
    ASSERT_LT(static_cast<std::size_t>(expected.position), positions.size());
    EXPECT_EQ(RootScores(positions[static_cast<std::size_t>(expected.position)], level), expected.moves)
        << "level " << expected.level << ", position " << expected.position << ": "
        << positions[static_cast<std::size_t>(expected.position)];
    ++checked;
  }
  // Every level with every position.
  EXPECT_EQ(checked, std::size(kChessBenchLevels) * positions.size());
}

}  // namespace
