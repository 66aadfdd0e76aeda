#include "chess/cg_board.h"
#include "chess/cg_value_modifiers.h"

int cgBoard::Evaluate() const {
  int score = 0;
  for (std::size_t i = 0; i < 64; ++i) score += cgPieceSquareValues[static_cast<std::size_t>(squares[i] + 6)][i];
  return score + _castlingTerms();
}

void cgBoard::ResyncRunningState() {
  psq_ = 0;
  sets_.fill(0);
  for (std::size_t i = 0; i < 64; ++i) {
    psq_ += cgPieceSquareValues[static_cast<std::size_t>(squares[i] + 6)][i];
    sets_[static_cast<std::size_t>(squares[i] + 6)] |= cgBits::Bit(static_cast<int>(i));
    sets_[cgBits::SideSlot(squares[i])] |= cgBits::Bit(static_cast<int>(i));
  }
}

int cgBoard::_castlingTerms() const {
  return CastlingTerms(_whiteKingMoves, _whiteARookMoves, _whiteHRookMoves, _blackKingMoves, _blackARookMoves,
                       _blackHRookMoves, whiteHasCastled, blackHasCastled);
}

// The rights terms read only the counters and flags, not whether the rook still stands there.
int cgBoard::CastlingTerms(int whiteKingMoves, int whiteARookMoves, int whiteHRookMoves, int blackKingMoves,
                           int blackARookMoves, int blackHRookMoves, bool whiteCastled, bool blackCastled) {
  using V = cgValueModifiers;
  int score = 0;
  if (whiteKingMoves == 0 && whiteARookMoves == 0 && !whiteCastled) score += V::Value_CastlingLongRights;
  if (blackKingMoves == 0 && blackARookMoves == 0 && !blackCastled) score -= V::Value_CastlingLongRights;
  if (whiteKingMoves == 0 && whiteHRookMoves == 0 && !whiteCastled) score += V::Value_CastlingShortRights;
  if (blackKingMoves == 0 && blackHRookMoves == 0 && !blackCastled) score -= V::Value_CastlingShortRights;
  if (whiteCastled) score += V::Value_Castle;
  if (blackCastled) score -= V::Value_Castle;
  return score;
}

// ScoreAfter for the moves that do more than shift one piece: promotions, castlings, en passant,
// and king or corner-rook moves, which change the castling terms.
int cgBoard::_scoreAfterSpecial(const cgUnblockedMove& m, int scoreNow) const {
  if (m.to == cgNoMoveSquare) return scoreNow;
  auto value = [](std::int8_t piece, int square) {
    return cgPieceSquareValues[static_cast<std::size_t>(piece + 6)][static_cast<std::size_t>(square)];
  };
  const std::int8_t piece = squares[m.from];
  std::int8_t placed = piece;
  if (m.to <= 7 && piece == 1) placed = 5;
  else if (m.to > 55 && piece == -1) placed = -5;
  int score = scoreNow - value(piece, m.from) - value(squares[m.to], m.to) + value(placed, m.to);
  const bool castling = m.kind == cgUnblockedMove::Castling;
  if (castling) {
    const MoveShape s = _shapeOf(m);
    const std::int8_t rook = squares[s.secondFrom];
    score += value(rook, s.secondTo) - value(squares[s.secondTo], s.secondTo) - value(rook, s.secondFrom);
  } else if (m.kind == cgUnblockedMove::EnPassant) {
    score -= value(squares[m.attackingSquare], m.attackingSquare);
  }
  // The counters as move() would leave them (8-bit, as they are kept).
  std::uint8_t wk = _whiteKingMoves, wa = _whiteARookMoves, wh = _whiteHRookMoves;
  std::uint8_t bk = _blackKingMoves, ba = _blackARookMoves, bh = _blackHRookMoves;
  bool wc = whiteHasCastled, bc = blackHasCastled;
  if (placed == 2 && m.from == 63) ++wh;
  if (placed == 2 && m.from == 56) ++wa;
  if (placed == -2 && m.from == 7) ++bh;
  if (placed == -2 && m.from == 0) ++ba;
  if (placed == -6) ++bk;
  if (placed == 6) ++wk;
  if (castling) (_whiteTurnToMove ? wc : bc) = true;
  return score - _castlingTerms() + CastlingTerms(wk, wa, wh, bk, ba, bh, wc, bc);
}
