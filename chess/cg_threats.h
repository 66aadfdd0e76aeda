// What the opponent's pieces do to one side, as the generator needs it: checks with the squares
// that answer a single one, the pieces pinned to the king with the line each must keep to, and
// the squares they reach (where that side's king may not step, and which stop castling).
#pragma once

#include <array>
#include <cstdint>

#include "chess/cg_bitboard.h"

using cgPieceSets = cgBits::PieceSets;

struct cgThreats {
  int checkers = 0;  // 0, 1, or 2 for two or more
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

// Checks and pins against `asWhite`'s king on `ownKing` (or none at -1). Without captures (the
// handicap) nothing checks or pins.
cgThreats cgFindThreats(const cgPieceSets& sets, bool asWhite, int ownKing, bool capturesAllowed);
// The same into `t`, which starts with no checks and no pins; every listing of the search finds
// them, so they are written in place.
void cgFindThreats(const cgPieceSets& sets, bool asWhite, int ownKing, bool capturesAllowed, cgThreats& t);

// Every square the pieces of `byWhite` reach, the first occupied square of each ray included; a
// pawn reaches its two diagonals, not the squares it pushes to. The other side's king may not
// step there.
cgBits::Set cgReached(const cgPieceSets& sets, bool byWhite);

// The squares the pawns of `byWhite` push onto (a double step only through an empty square);
// with cgReached, the squares that stop the other side's castling.
cgBits::Set cgPawnPushes(const cgPieceSets& sets, bool byWhite);
