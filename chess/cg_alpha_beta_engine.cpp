#include "chess/cg_alpha_beta_engine.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "chess/cg_board_listing.h"
#include "chess/cg_quiet_gain.h"
#include "chess/cg_value_modifiers.h"

namespace {

// The quiet pass of a leaf parent, after the captures: skips the quiet moves that can neither
// reach the window's far side nor beat the best score so far.
struct QuietFilter {
  // The best score and the cut-off child need only one of a king's or a queen's quiet moves.
  static constexpr bool kOneOfAlike = true;
  // Asked once before the pieces: no quiet move shifts the score by more than the largest gain of
  // a piece kind the side has, so when even that can neither reach the far side nor beat the best
  // score, no piece needs asking. A pawn about to promote, or a move counter about to wrap, may
  // gain more.
  cgBits::Set Unwanted() const {
    if (countersFull || listing.PromotingPawns()) return 0;
    const int most = listing.LargestQuietGain();
    return Matters(scoreNow + (maximizing ? most : -most)) ? 0 : ~cgBits::Set{0};
  }
  // A castling gains its side at most the castled bonus and the rook's best square; once a move
  // reaches the far side, only a heavier one could take its place.
  bool Castling() const {
    using V = cgValueModifiers;
    if (cut && V::AlphaBeta_Weight_LongCastle <= cutWeight && V::AlphaBeta_Weight_ShortCastle <= cutWeight) return false;
    if (countersFull) return true;
    constexpr int kMostGain =
        V::Value_Castle + *std::max_element(V::Positions_Rook.begin(), V::Positions_Rook.end());
    return Matters(scoreNow + (maximizing ? kMostGain : -kMostGain));
  }
  // A piece's quiet moves matter when one of them might reach the far side or beat `best`. Once a
  // move reaches the far side, only a later move of higher weight can take its place as the
  // cut-off child.
  bool Piece(int from, std::int8_t piece) {
    if (cut && cgMostQuietWeight(from, piece) <= cutWeight) return false;
    if (cgQuietGainUncovered(piece, from, countersFull)) return true;
    const auto c = static_cast<std::size_t>(piece + 6), f = static_cast<std::size_t>(from);
    return Matters(scoreNow + (maximizing ? kQuietGain.most[c][f] : kQuietGain.least[c][f]));
  }
  // An open ray's best quiet move is known from the table: only one that reaches the far side
  // needs its moves scored one by one (for the weight order).
  bool Ray(int from, std::int8_t piece, int dir, int length) {
    const int kind = piece < 0 ? -piece : piece;
    const int weight = cgMostRayWeight(from, piece, dir, length);
    if (cut && weight <= cutWeight) return false;
    const bool corner = kind == 2 && (from == 0 || from == 7 || from == 56 || from == 63);
    if (corner && countersFull) return true;
    // A rook's or bishop's quiet weight is its side's gain in square bonus; a queen gains nothing.
    // A rook leaving its corner also changes the castling terms, by the same for every square.
    const int gain = kind == 5 ? 0 : weight;
    const int v = scoreNow + (piece > 0 ? gain : -gain) + (corner ? board.CastlingChangeOnMove(piece, from) : 0);
    if (Reaches(v)) return true;
    if (maximizing ? v > best : v < best) best = v;
    return false;
  }
  bool Reaches(int v) const { return maximizing ? v >= beta : v <= alpha; }
  bool Matters(int bound) const { return Reaches(bound) || (maximizing ? bound > best : bound < best); }
  const cgBoard& board;
  const cgListing& listing;
  bool maximizing, countersFull;
  int scoreNow, alpha, beta;
  int& best;
  const bool& cut;
  const int& cutWeight;
};

}  // namespace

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
int cgAlphaBetaEngine::SearchPlayed(int depth, int alpha, int beta, bool maximizing, cgUnblockedMove* children,
                                    bool boundOnly) {
  cgBoard& board = *_board;
  if (depth == 1) return BestLeaf(alpha, beta, maximizing, boundOnly, board.IncrementalEvaluate());
  cgListing listing(board, maximizing);
  int value = maximizing ? INT_MIN : INT_MAX;
  // Above the leaf parents each child's score is foretold from this node's, which is cheaper
  // than reading it afresh after the move.
  const int scoreNow = depth == 2 ? board.IncrementalEvaluate() : 0;
  // The checks and pins against the leaf parents' king, found here once: a child that moves one
  // piece between squares off that king's lines and knight squares leaves them as they are.
  cgThreats leafThreats;
  const cgBits::Set threatSquares =
      depth == 2 ? cgListing::ThreatsBeforeMove(board, !maximizing, leafThreats) : ~cgBits::Set{0};
  // Searches children [from, to); true once the window closes.
  auto search = [&](int from, int to) {
    for (int i = from; i < to; ++i) {
      // A child's value beyond this node's own value changes nothing here; once that value is
      // the window's bound itself, the child only has to show that it gets beyond the bound.
      const bool childBoundOnly = value == (maximizing ? alpha : beta);
      int v;
      if (depth == 2) {
        const cgUnblockedMove& c = children[i];
        const bool keepsThreats = c.kind == cgUnblockedMove::Simple && c.to < 64 &&
                                  !((cgBits::Bit(c.from) | cgBits::Bit(c.to)) & threatSquares);
        const int childScore = board.ScoreAfter(c, scoreNow);
        board.PlayListed(c);
        v = BestLeaf(alpha, beta, !maximizing, childBoundOnly, childScore, keepsThreats ? &leafThreats : nullptr);
      } else {
        board.PlayListed(children[i]);
        v = SearchPlayed(depth - 1, alpha, beta, !maximizing, children + cgBoard::kListCapacity, childBoundOnly);
      }
      board.TakeBackListed();
      if (maximizing) {
        value = std::max(value, v);
        alpha = std::max(alpha, value);
      } else {
        value = std::min(value, v);
        beta = std::min(beta, value);
      }
      if (alpha >= beta) return true;
    }
    return false;
  };
  // The list in weight order comes in two parts: the captures, and (only when they leave the
  // window open) the quiet moves.
  const int captures = listing.CapturesByWeight(children, cgBoard::kListCapacity);
  if (search(0, captures)) return value;
  // Most nodes that the quiet moves close are closed by one of the heaviest: those come first,
  // from only the pieces that can have them, and the whole list (which starts with them) only
  // when they leave the window open.
  const int heavy = listing.QuietHeavy(children + captures, cgBoard::kListCapacity - captures);
  if (search(captures, captures + heavy)) return value;
  int n = captures + listing.QuietByWeight(children + captures, cgBoard::kListCapacity - captures);
  if (n == 0) children[n++] = cgUnblockedMove{cgNoMoveSquare, cgNoMoveSquare, 0, cgUnblockedMove::Simple, 0};
  search(captures + heavy, n);
  return value;
}

// One ply above the leaves. Searched in weight order, the children stop at the first one that
// reaches the window's far side, and the value is then that child's score; otherwise it is the
// best score of all. So the children are scored without being sorted or played: the cut-off
// child is the one of highest weight (earliest among equals) that reaches the far side. Captures
// outweigh quiet moves, so the first capture to reach it ends the node, and a piece whose quiet
// moves can neither reach it nor beat the best score so far is skipped.
// With `boundOnly` any child beyond the far side serves as the cut-off child. `scoreNow` is the
// position's IncrementalEvaluate(); `threats`, when known, the checks and pins against its king.
int cgAlphaBetaEngine::BestLeaf(int alpha, int beta, bool maximizing, bool boundOnly, int scoreNow,
                                const cgThreats* threats) {
  cgBoard& board = *_board;
  cgListing listing(board, maximizing, threats);
  if (alpha >= beta) return FirstLeaf(listing, scoreNow);
  // When any child beyond the far side will do, the capture that last closed a leaf parent is
  // tried first: it often closes this one too, before any listing.
  if (boundOnly && listing.ListsCapture(leafKiller_.from, leafKiller_.to)) {
    const int v = board.ScoreAfter(leafKiller_, scoreNow);
    if (maximizing ? v >= beta : v <= alpha) return v;
  }
  // Better for the side to move, and beyond the window's far side.
  // Both read as the maximizing side's tests on scores turned to the side to move's view.
  const std::int64_t sign = maximizing ? 1 : -1;
  const std::int64_t farSide = maximizing ? std::int64_t{beta} : -std::int64_t{alpha};
  auto better = [sign](int a, int b) { return sign * a > sign * b; };
  auto reaches = [sign, farSide](int v) { return sign * v >= farSide; };
  int best = maximizing ? INT_MIN : INT_MAX;
  bool cut = false;
  int cutWeight = 0;
  int cutValue = 0;
  auto score = [&](const cgUnblockedMove& m) {
    const int v = board.ScoreAfter(m, scoreNow);
    if (reaches(v) && (!cut || m.positionalVal > cutWeight)) {
      cut = true;
      cutWeight = m.positionalVal;
      cutValue = v;
    }
    if (better(v, best)) best = v;
  };

  // Captures: the first one of weight 127 to reach the far side is the cut-off child.
  bool decided = false;
  int n = listing.Visit<true, false>(
      [&](const cgUnblockedMove& m) {
        if (decided) return;
        const int v = board.ScoreAfter(m, scoreNow);
        if (reaches(v)) {
          // Only a capture of a king weighs less than 127: the first such stays the cut-off child
          // until a heavier one reaches.
          if (m.positionalVal == cgValueModifiers::AlphaBeta_Weight_Capture) {
            decided = cut = true;
            cutWeight = m.positionalVal;
            cutValue = v;
            leafKiller_ = m;
            listing.Stop();
            return;
          }
          if (!cut) {
            cut = true;
            cutWeight = m.positionalVal;
            cutValue = v;
          }
        }
        if (better(v, best)) best = v;
      },
      cgListing::NoQuiet{});
  if (cut) return cutValue;

  const bool countersFull = board.castlingCounterFull();
  // When any value beyond the far side will do, the first quiet move to get there ends the node.
  auto scoreQuiet = [&](const cgUnblockedMove& m) {
    score(m);
    if (cut && boundOnly) listing.Stop();
  };
  n += listing.Visit<false, true>(scoreQuiet,
                                  QuietFilter{board, listing, maximizing, countersFull, scoreNow, alpha, beta, best, cut, cutWeight});
  // No move: the only child is the marker, which changes nothing.
  if (n == 0) return scoreNow;
  return cut ? cutValue : best;
}

// A window already closed stops at the first child in weight order.
int cgAlphaBetaEngine::FirstLeaf(cgListing& listing, int scoreNow) {
  bool any = false;
  cgUnblockedMove first{};
  listing.VisitAll([&](const cgUnblockedMove& m) {
    if (!any || m.positionalVal > first.positionalVal) first = m;
    any = true;
  });
  return any ? _board->ScoreAfter(first, scoreNow) : scoreNow;
}

void cgAlphaBetaEngine::SortMovesOnBoardValue(cgMoveList& moves, bool white) {
  // Stable, so that among equal scores the earlier-searched move (whose score is exact, where a
  // later one may hold only a bound) stays ahead.
  if (white)
    std::stable_sort(moves.begin(), moves.end(), [](const cgMoveRef& a, const cgMoveRef& b) { return a->val > b->val; });
  else
    std::stable_sort(moves.begin(), moves.end(), [](const cgMoveRef& a, const cgMoveRef& b) { return a->val < b->val; });
}
