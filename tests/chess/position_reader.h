// Test-only: an engine board from a FEN text (pieces, side, castling, en passant).
#pragma once

#include <cctype>
#include <sstream>
#include <string>

#include "chess/cg_board.h"

namespace chess_test {

inline int SquareIndex(const std::string& name) { return (name[0] - 'a') + ('8' - name[1]) * 8; }

inline cgBoard FromFen(const std::string& fen) {
  std::istringstream in(fen);
  std::string placement, side, castling = "-", ep = "-";
  in >> placement >> side >> castling >> ep;
  cgBoard::Squares sq{};
  int i = 0;
  for (char c : placement) {
    if (c == '/') continue;
    if (std::isdigit(static_cast<unsigned char>(c))) {
      i += c - '0';
      continue;
    }
    static const std::string kinds = "prnbqk";
    const auto kind = static_cast<int>(kinds.find(static_cast<char>(std::tolower(static_cast<unsigned char>(c))))) + 1;
    sq[static_cast<std::size_t>(i++)] = static_cast<std::int8_t>(std::isupper(static_cast<unsigned char>(c)) ? kind : -kind);
  }
  cgBoard b(sq);
  b._whiteTurnToMove = side != "b";
  auto has = [&](char c) { return castling.find(c) != std::string::npos; };
  if (!has('K')) b._whiteHRookMoves = 1;
  if (!has('Q')) b._whiteARookMoves = 1;
  if (!has('k')) b._blackHRookMoves = 1;
  if (!has('q')) b._blackARookMoves = 1;
  if (ep != "-") {
    // The double step that allows the capture, as the last move of the history.
    const int target = SquareIndex(ep);
    const bool whiteStepped = target >= 40;
    const int from = whiteStepped ? target + 8 : target - 8;
    const int to = whiteStepped ? target - 8 : target + 8;
    b.moves.push_back(cgNewMove<cgSimpleMove>(static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to), std::int8_t{0}));
  }
  return b;
}

}  // namespace chess_test

namespace chess_test {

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
