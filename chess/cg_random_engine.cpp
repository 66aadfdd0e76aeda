/*
 * Ends at once when SearchTrace finds something; otherwise takes legal moves at random indices out
 * of a shrinking list into Moves, so that none repeats and all of them end up there.
 */
#include "chess/cg_random_engine.h"

engine::Routine cgRandomEngine::StartAnalysis() {
  Finished = false;
  SetMoves();
  co_await SearchTrace();
  if (isFoundTrace) {
    AnalysisComplete();
    co_return;
  }
  co_await engine::NextFrame();
  Moves.clear();
  cgMoveList left = _board->findStrictLegalMoves(MoveAsWhite);
  while (!left.empty()) {
    const auto i = static_cast<std::ptrdiff_t>(RandomIndex(static_cast<int>(left.size())));
    Moves.push_back(left[static_cast<std::size_t>(i)]);
    left.erase(left.begin() + i);
    --MovesLeftToAnalyze;
    co_await engine::NextFrame();
  }
  AnalysisComplete();
}
