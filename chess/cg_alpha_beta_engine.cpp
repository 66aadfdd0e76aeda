#include "chess/cg_alpha_beta_engine.h"

#include <algorithm>
#include <climits>

#include "chess/cg_board_listing.h"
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
  _board->ResyncRunningState();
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
    const std::size_t needed = static_cast<std::size_t>(depth) * cgBoard::kListCapacity;
    if (children_.size() < needed) children_.resize(needed);
    value = SearchPlayed(depth, alpha, beta, maximizing, children_.data());
  }
  board.revert();
  return value;
}

// The position after a node's move, `depth` plies left: its children are listed and searched in
// weight order, each played on the board's line.
int cgAlphaBetaEngine::SearchPlayed(int depth, int alpha, int beta, bool maximizing, cgUnblockedMove* children) {
  if (depth == 1) return BestLeaf(alpha, beta, maximizing);
  cgBoard& board = *_board;
  const int n = board.ListLegalMoves(maximizing, children, cgBoard::kListCapacity);
  int value = maximizing ? INT_MIN : INT_MAX;
  for (int i = 0; i < n; ++i) {
    board.PlayListed(children[i]);
    const int v = SearchPlayed(depth - 1, alpha, beta, !maximizing, children + cgBoard::kListCapacity);
    board.TakeBackListed();
    if (maximizing) {
      value = std::max(value, v);
      alpha = std::max(alpha, value);
    } else {
      value = std::min(value, v);
      beta = std::min(beta, value);
    }
    if (alpha >= beta) break;
  }
  return value;
}

// One ply above the leaves. Searched in weight order, the children stop at the first one that
// reaches the window's far side, and the value is then that child's score; otherwise it is the
// best score of all. So the children are scored in generation order without being sorted or
// played: the cut-off child is the one of highest weight (earliest among equals) that reaches
// the far side.
int cgAlphaBetaEngine::BestLeaf(int alpha, int beta, bool maximizing) {
  const cgBoard& board = *_board;
  const int scoreNow = board.IncrementalEvaluate();
  // A window already closed stops at the first child searched.
  const bool closed = alpha >= beta;
  int best = maximizing ? INT_MIN : INT_MAX;
  bool cut = false;
  int cutWeight = 0;
  int cutValue = 0;
  const int n = _board->VisitLegalMoves(maximizing, [&](const cgUnblockedMove& m) {
    const int v = board.ScoreAfter(m, scoreNow);
    const bool reaches = closed || (maximizing ? v >= beta : v <= alpha);
    if (reaches && (!cut || m.positionalVal > cutWeight)) {
      cut = true;
      cutWeight = m.positionalVal;
      cutValue = v;
    }
    best = maximizing ? std::max(best, v) : std::min(best, v);
  });
  // No move: the only child is the marker, which changes nothing.
  if (n == 0) return scoreNow;
  return cut ? cutValue : best;
}

void cgAlphaBetaEngine::SortMovesOnBoardValue(cgMoveList& moves, bool white) {
  // Stable, so that among equal scores the earlier-searched move (whose score is exact, where a
  // later one may hold only a bound) stays ahead.
  if (white)
    std::stable_sort(moves.begin(), moves.end(), [](const cgMoveRef& a, const cgMoveRef& b) { return a->val > b->val; });
  else
    std::stable_sort(moves.begin(), moves.end(), [](const cgMoveRef& a, const cgMoveRef& b) { return a->val < b->val; });
}
