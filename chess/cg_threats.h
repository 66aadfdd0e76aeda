// What the opponent's pieces do to one side, as the generator needs it: the squares they reach
// (where that side's king may not step), the squares that stop castling, checks with the squares
// that answer a single one, and the pieces pinned to the king with the line each must keep to.
#pragma once

#include <array>
#include <cstdint>

#include "chess/cg_bitboard.h"

using cgPieceSets = cgBits::PieceSets;

struct cgThreats {
  // Every square an opponent's piece reaches, the first occupied square of each ray included;
  // a pawn reaches its two diagonals, not the squares it pushes to.
  cgBits::Set reached = 0;
  // `reached` plus the opponent's pawn pushes onto empty squares: any of these stops castling.
  cgBits::Set castlingStopped = 0;
  int checkers = 0;
  // With a single checker: its square and the squares between it and the king.
  cgBits::Set blocks = 0;
  cgBits::Set pinned = 0;
  std::array<std::uint8_t, 8> pinnedSquares{};
  // For each pinned piece: the squares between the pinner and the king, the pinner included.
  std::array<cgBits::Set, 8> pinLines{};
  int pins = 0;

  cgBits::Set PinLine(int square) const {
    for (int i = 0; i < pins; ++i)
      if (pinnedSquares[static_cast<std::size_t>(i)] == square) return pinLines[static_cast<std::size_t>(i)];
    return ~cgBits::Set{0};
  }
};

// Threats against `asWhite`'s side; `ownKing` is its king's square or -1. Without captures (the
// handicap) nothing checks or pins.
cgThreats cgFindThreats(const cgPieceSets& sets, bool asWhite, int ownKing, bool capturesAllowed);
