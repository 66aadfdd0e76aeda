#include "chess/cg_board.h"
#include "chess/cg_value_modifiers.h"

int cgBoard::Evaluate() const {
  int score = 0;
  for (std::size_t i = 0; i < 64; ++i) score += cgPieceSquareValues[static_cast<std::size_t>(squares[i] + 6)][i];
  return score + _castlingTerms();
}

void cgBoard::ResyncScore() {
  psq_ = 0;
  for (std::size_t i = 0; i < 64; ++i) psq_ += cgPieceSquareValues[static_cast<std::size_t>(squares[i] + 6)][i];
}

// The rights terms read only the counters and flags, not whether the rook still stands there.
int cgBoard::_castlingTerms() const {
  using V = cgValueModifiers;
  int score = 0;
  if (_whiteKingMoves == 0 && _whiteARookMoves == 0 && !whiteHasCastled) score += V::Value_CastlingLongRights;
  if (_blackKingMoves == 0 && _blackARookMoves == 0 && !blackHasCastled) score -= V::Value_CastlingLongRights;
  if (_whiteKingMoves == 0 && _whiteHRookMoves == 0 && !whiteHasCastled) score += V::Value_CastlingShortRights;
  if (_blackKingMoves == 0 && _blackHRookMoves == 0 && !blackHasCastled) score -= V::Value_CastlingShortRights;
  if (whiteHasCastled) score += V::Value_Castle;
  if (blackHasCastled) score -= V::Value_Castle;
  return score;
}
