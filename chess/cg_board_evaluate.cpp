#include "chess/cg_board.h"
#include "chess/cg_value_modifiers.h"

int cgBoard::Evaluate() const {
  using V = cgValueModifiers;
  int score = 0;
  for (std::size_t i = 0; i < 64; ++i) {
    const int c = squares[i];
    int v = 0;
    switch (c < 0 ? -c : c) {
      case 1: v = V::Value_Pawn + V::Positions_Pawn[i]; break;
      case 2: v = V::Value_Rook + V::Positions_Rook[i]; break;
      case 3: v = V::Value_Knight + V::Positions_Knight[i]; break;
      case 4: v = V::Value_Bishop + V::Positions_Bishop[i]; break;
      case 5: v = V::Value_Queen; break;
      case 6: v = V::Value_King; break;
      default: break;
    }
    score += c < 0 ? -v : v;
  }
  // The rights terms read only the counters and flags, not whether the rook still stands there.
  if (_whiteKingMoves == 0 && _whiteARookMoves == 0 && !whiteHasCastled) score += V::Value_CastlingLongRights;
  if (_blackKingMoves == 0 && _blackARookMoves == 0 && !blackHasCastled) score -= V::Value_CastlingLongRights;
  if (_whiteKingMoves == 0 && _whiteHRookMoves == 0 && !whiteHasCastled) score += V::Value_CastlingShortRights;
  if (_blackKingMoves == 0 && _blackHRookMoves == 0 && !blackHasCastled) score -= V::Value_CastlingShortRights;
  if (whiteHasCastled) score += V::Value_Castle;
  if (blackHasCastled) score -= V::Value_Castle;
  return score;
}
