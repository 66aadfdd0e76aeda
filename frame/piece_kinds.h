#pragma once

#include <string>

// Piece kinds and special moves live below the match controller because the stored
// counters are keyed by them; PieceManager re-exports them as its nested types.
enum class ChessPieceType : int { Pawn = 0, Rook = 1, Knight = 2, Bishop = 3, Queen = 4, King = 5, Max = 6 };

enum class ChessSpecialMove : int { Enpassant = 0, Castling = 1, Promotion = 2, Stalemate = 3, Max = 4 };

// The names as the enumerations spell them; they are part of stored keys.
inline std::string PieceTypeName(ChessPieceType type) {
  static const char* const names[] = {"Pawn", "Rook", "Knight", "Bishop", "Queen", "King", "Max"};
  int i = static_cast<int>(type);
  return (i >= 0 && i <= 6) ? names[i] : std::to_string(i);
}

inline std::string SpecialMoveName(ChessSpecialMove move) {
  static const char* const names[] = {"Enpassant", "Castling", "Promotion", "Stalemate", "Max"};
  int i = static_cast<int>(move);
  return (i >= 0 && i <= 4) ? names[i] : std::to_string(i);
}
