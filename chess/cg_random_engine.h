// Plays a random legal move (after the book, when it is on). The remaining moves follow in
// random order, one a frame, so that the caller has fallbacks.
#pragma once

#include "chess/cg_engine_base.h"

class cgRandomEngine : public cgEngineBase {
 public:
  engine::Routine StartAnalysis() override;
};
