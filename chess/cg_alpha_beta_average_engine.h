// Searches like the best-move engine but plays the move scored nearest the mean of all root
// scores: a middling opponent.
#pragma once

#include "chess/cg_alpha_beta_engine.h"

class cgAlphaBetaAverageEngine : public cgAlphaBetaEngine {
 public:
  engine::Routine StartAnalysis() override;
  // Nearest the mean score first; equal distances keep their order.
  static void SortMovesOnBoardAverageValue(cgMoveList& moves);
};
