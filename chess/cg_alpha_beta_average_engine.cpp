/*
 * Runs the inherited search, then reorders the scored root moves by distance from their mean; a
 * found trace skips that reordering.
 */
#include "chess/cg_alpha_beta_average_engine.h"

#include <algorithm>
#include <cmath>

engine::Routine cgAlphaBetaAverageEngine::StartAnalysis() {
  return SearchRequest([this] { SortMovesOnBoardAverageValue(Moves); });
}

void cgAlphaBetaAverageEngine::SortMovesOnBoardAverageValue(cgMoveList& moves) {
  float sum = 0;
  for (const auto& m : moves) sum += static_cast<float>(m->val);
  const float avg = moves.empty() ? 0.0f : sum / static_cast<float>(moves.size());
  // Scores 10, 20 and 60 average 30, so their distances 20, 10 and 30 give the order 20, 10, 60.
  std::stable_sort(moves.begin(), moves.end(), [avg](const cgMoveRef& a, const cgMoveRef& b) {
    return std::fabs(avg - static_cast<float>(a->val)) < std::fabs(avg - static_cast<float>(b->val));
  });
}
