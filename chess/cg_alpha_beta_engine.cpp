#include "chess/cg_alpha_beta_engine.h"

#include <algorithm>
#include <climits>

#include "chess/cg_value_modifiers.h"

engine::Routine cgAlphaBetaEngine::StartAnalysis() {
  // Analysis already leaves the best move first.
  return SearchRequest([] {});
}

engine::Routine cgAlphaBetaEngine::SearchRequest(std::function<void()> order) {
  co_await engine::NextFrame();
  SetMoves();
  co_await SearchTrace();
  if (!isFoundTrace) {
    co_await engine::NextFrame();
    co_await Analysis();
    order();
    co_await engine::NextFrame();
  }
  AnalysisComplete();
}

int cgAlphaBetaEngine::DepthFor(const cgSimpleMove& rootMove) const {
  if (Moves.size() < 10) return SearchDepthEndGame;
  return rootMove.positionalVal > cgValueModifiers::AlphaBeta_Strong_Delineation ? SearchDepthStrong : SearchDepthWeak;
}

void cgAlphaBetaEngine::BeginAnalysis() {
  rootAlpha_ = INT_MIN;
  rootBeta_ = INT_MAX;
  nextRoot_ = 0;
}

bool cgAlphaBetaEngine::AnalyzeNextRootMove() {
  if (nextRoot_ >= Moves.size()) return false;
  const cgMoveRef& p = Moves[nextRoot_++];
  // The leaves read the running score; the squares may have been written directly since.
  _board->ResyncScore();
  p->val = AlphaBeta(p, DepthFor(*p), rootAlpha_, rootBeta_, !MoveAsWhite);
  if (MoveAsWhite)
    rootAlpha_ = std::max(rootAlpha_, p->val);
  else
    rootBeta_ = std::min(rootBeta_, p->val);
  --MovesLeftToAnalyze;
  return nextRoot_ < Moves.size();
}

engine::Routine cgAlphaBetaEngine::Analysis() {
  Finished = false;
  if (Moves.size() < 2) co_return;
  BeginAnalysis();
  while (nextRoot_ < Moves.size()) {
    AnalyzeNextRootMove();
    co_await engine::NextFrame();
  }
  SortMovesOnBoardValue(Moves, MoveAsWhite);
}

int cgAlphaBetaEngine::AlphaBeta(const cgMoveRef& node, int depth, int alpha, int beta, bool maximizing) {
  cgBoard& board = *_board;
  board.move(node);
  int value;
  if (depth <= 0) {
    value = board.IncrementalEvaluate();
  } else {
    // The children as findLegalMoves lists them; a move object is made only for those played.
    cgUnblockedMove children[cgBoard::kListCapacity];
    const int n = board.ListLegalMoves(maximizing, children, cgBoard::kListCapacity);
    value = maximizing ? INT_MIN : INT_MAX;
    for (int i = 0; i < n; ++i) {
      const int v = AlphaBeta(cgBoard::MakeListedMove(children[i]), depth - 1, alpha, beta, !maximizing);
      if (maximizing) {
        value = std::max(value, v);
        alpha = std::max(alpha, value);
      } else {
        value = std::min(value, v);
        beta = std::min(beta, value);
      }
      if (alpha >= beta) break;
    }
  }
  board.revert();
  return value;
}

void cgAlphaBetaEngine::SortMovesOnBoardValue(cgMoveList& moves, bool white) {
  // Stable, so that among equal scores the earlier-searched move (whose score is exact, where a
  // later one may hold only a bound) stays ahead.
  if (white)
    std::stable_sort(moves.begin(), moves.end(), [](const cgMoveRef& a, const cgMoveRef& b) { return a->val > b->val; });
  else
    std::stable_sort(moves.begin(), moves.end(), [](const cgMoveRef& a, const cgMoveRef& b) { return a->val < b->val; });
}
