// Fixed-depth alpha-beta search, one root move per frame, the best-scored move first. The root
// window is shared by all root moves of a request, so a move searched after a better one keeps
// only a bound as its score.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "chess/cg_engine_base.h"

class cgListing;
struct cgThreats;

class cgAlphaBetaEngine : public cgEngineBase {
 public:
  std::uint8_t SearchDepthWeak = 4;
  std::uint8_t SearchDepthStrong = 4;
  std::uint8_t SearchDepthEndGame = 5;
  int BoardStatesExamined = 0;

  engine::Routine StartAnalysis() override;
  int AlphaBeta(const cgMoveRef& node, int depth, int alpha, int beta, bool maximizing);
  // Searches the root moves, one a frame, then orders them best first.
  engine::Routine Analysis();
  // By score, highest first when `white`, else lowest first; equal scores keep their order.
  static void SortMovesOnBoardValue(cgMoveList& moves, bool white);

  // The per-frame step of Analysis, usable on its own: BeginAnalysis once, then
  // AnalyzeNextRootMove until it returns false.
  void BeginAnalysis();
  bool AnalyzeNextRootMove();
  // The depth a root move is searched at.
  int DepthFor(const cgSimpleMove& rootMove) const;

 protected:
  // The request of a searching engine; `order` puts the searched moves in the engine's order.
  engine::Routine SearchRequest(std::function<void()> order);

 private:
  // `boundOnly`: the caller's value already stands at the window's far side, so any value
  // beyond it serves as well as the exact one.
  int SearchPlayed(int depth, int alpha, int beta, bool maximizing, cgUnblockedMove* children, bool boundOnly = false);
  int BestLeaf(int alpha, int beta, bool maximizing, bool boundOnly, int scoreNow, const cgThreats* threats = nullptr);
  int FirstLeaf(cgListing& listing, int scoreNow);

  // Room for the children of every level of one search, reused from step to step.
  std::vector<cgUnblockedMove> children_;
  // The capture that last closed a leaf parent (none yet: off the board).
  cgUnblockedMove leafKiller_{cgNoMoveSquare, cgNoMoveSquare, 0, cgUnblockedMove::Simple, 0};
  int rootAlpha_ = 0;
  int rootBeta_ = 0;
  std::size_t nextRoot_ = 0;
};
