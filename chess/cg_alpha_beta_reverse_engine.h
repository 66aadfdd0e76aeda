// Searches like the best-move engine but plays the move worst for its own side: the weakest
// opponent.
#pragma once

#include "chess/cg_alpha_beta_engine.h"

class cgAlphaBetaReverseEngine : public cgAlphaBetaEngine {
 public:
  engine::Routine StartAnalysis() override;
};
