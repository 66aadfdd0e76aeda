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
  // The castling terms change only when a counter leaves 0 or wraps from 255 back to it (the
  // counters are 8-bit, as they are kept), or when a side castles.
  const CounterSlot slot = _counterSlot(placed, m.from);
  const std::uint8_t counted = slot == NoCounter ? 1 : _counter(slot);
  if (!castling) return counted != 0 && counted != 255 ? score : score + _counterTermsChange(slot, counted);
  const int key = _castlingKey();
  int after = key;
  if (slot != NoCounter) after = (after & ~(1 << slot)) | (counted == 255 ? 1 << slot : 0);
  if (castling) after |= _whiteTurnToMove ? 1 << 6 : 1 << 7;
  return score - _castlingTermsOf(key) + _castlingTermsOf(after);
}

int cgBoard::CastlingChangeOnMove(std::int8_t piece, int from) const {
  const CounterSlot slot = _counterSlot(piece, from);
  if (slot == NoCounter) return 0;
  const std::uint8_t counted = _counter(slot);
  return counted != 0 && counted != 255 ? 0 : _counterTermsChange(slot, counted);
}

// One counter leaving 0 (`counted` 0) or wrapping back to it (255) changes only its own side's
// rights terms, and only while that side has not castled.
int cgBoard::_counterTermsChange(CounterSlot slot, std::uint8_t counted) const {
  using V = cgValueModifiers;
  const bool white = slot == WhiteKing || slot == WhiteARook || slot == WhiteHRook;
  if (white ? whiteHasCastled : blackHasCastled) return 0;
  const CounterSlot kingSlot = white ? WhiteKing : BlackKing;
  const CounterSlot aSlot = white ? WhiteARook : BlackARook;
  const CounterSlot hSlot = white ? WhiteHRook : BlackHRook;
  auto isZero = [&](CounterSlot s, bool after) { return s == slot && after ? counted == 255 : _counter(s) == 0; };
  auto rights = [&](bool after) {
    const bool king = isZero(kingSlot, after);
    return (king && isZero(aSlot, after) ? V::Value_CastlingLongRights : 0) +
           (king && isZero(hSlot, after) ? V::Value_CastlingShortRights : 0);
  };
  const int change = rights(true) - rights(false);
  return white ? change : -change;
}
