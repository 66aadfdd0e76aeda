// Test-only: an engine board from a FEN text (pieces, side, castling, en passant).
#pragma once

#include <string>

#include "chess/cg_board.h"
#include "tests/chess/fen_fields.h"

namespace chess_test {

inline cgBoard FromFen(const std::string& fen) {
  const FenFields f = ReadFen(fen);
  cgBoard::Squares sq{};
  for (std::size_t i = 0; i < 64; ++i) sq[i] = static_cast<std::int8_t>(f.pieces[i]);
  cgBoard b(sq);
  b._whiteTurnToMove = f.whiteToMove;
  auto has = [&](char c) { return f.castling.find(c) != std::string::npos; };
  if (!has('K')) b._whiteHRookMoves = 1;
  if (!has('Q')) b._whiteARookMoves = 1;
  if (!has('k')) b._blackHRookMoves = 1;
  if (!has('q')) b._blackARookMoves = 1;
  if (f.enPassant >= 0) {
    // The double step that allows the capture, as the last move of the history.
    const int target = f.enPassant;
    const bool whiteStepped = target >= 40;
    const int from = whiteStepped ? target + 8 : target - 8;
    const int to = whiteStepped ? target - 8 : target + 8;
    b.moves.push_back(cgNewMove<cgSimpleMove>(static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to), std::int8_t{0}));
  }
  return b;
}

inline std::uint8_t Sq(const char* name) { return static_cast<std::uint8_t>(SquareIndex(name)); }

// The move from -> to in `list`, or null.
inline cgMoveRef FindMove(const cgMoveList& list, const char* from, const char* to) {
  for (const auto& m : list)
    if (m->from == Sq(from) && m->to == Sq(to)) return m;
  return nullptr;
}

inline cgMoveRef Move(const char* from, const char* to) {
  return std::make_shared<cgSimpleMove>(Sq(from), Sq(to), std::int8_t{0});
}

}  // namespace chess_test
