/*
 * Runs the shared search, then puts the mover's worst move first: lowest score for white.
 */
#include "chess/cg_alpha_beta_reverse_engine.h"

engine::Routine cgAlphaBetaReverseEngine::StartAnalysis() {
  return SearchRequest([this] { SortMovesOnBoardValue(Moves, !MoveAsWhite); });
}
