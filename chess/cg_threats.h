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
  // Only the first `pins` entries of these two are set.
  std::array<std::uint8_t, 8> pinnedSquares;
  // For each pinned piece: the squares between the pinner and the king, the pinner included.
  std::array<cgBits::Set, 8> pinLines;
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
// them, so they are written in place, inline (below).
inline void cgFindThreats(const cgPieceSets& sets, bool asWhite, int ownKing, bool capturesAllowed, cgThreats& t);

// Every square the pieces of `byWhite` reach, the first occupied square of each ray included; a
// pawn reaches its two diagonals, not the squares it pushes to. The other side's king may not
// step there.
cgBits::Set cgReached(const cgPieceSets& sets, bool byWhite);

// The squares the pawns of `byWhite` push onto (a double step only through an empty square);
// with cgReached, the squares that stop the other side's castling.
cgBits::Set cgPawnPushes(const cgPieceSets& sets, bool byWhite);

namespace cgThreatsDetail {

inline cgBits::Set At(const cgPieceSets& sets, int code) { return sets[static_cast<std::size_t>(code + 6)]; }

inline void FindChecksAndPins(const cgPieceSets& sets, bool asWhite, int king, cgBits::Set own, cgBits::Set occupied,
                              cgThreats& t) {
  const int sign = asWhite ? -1 : 1;  // the opponent's codes
  const auto k = static_cast<std::size_t>(king);
  cgBits::Set checkers = (cgBits::kTables.knightMasks[k] & At(sets, 3 * sign)) |
                         (cgBits::kTables.pawnAttacks[asWhite ? 0 : 1][k] & At(sets, sign)) |
                         (cgBits::kTables.kingMasks[k] & At(sets, 6 * sign));
  cgBits::Set blocks = checkers;
  const cgBits::Set queens = At(sets, 5 * sign);
  const cgBits::Set straight = At(sets, 2 * sign) | queens;
  const cgBits::Set diagonal = At(sets, 4 * sign) | queens;
  // Often no slider of the opponent's stands on any of the king's lines: nothing to walk then.
  const bool lined = (cgBits::kTables.lines[0][k] & straight) | (cgBits::kTables.lines[1][k] & diagonal);
  for (int dir = 0; lined && dir < 8; ++dir) {
    const cgBits::Set line = cgBits::RayMask(dir, king);
    const cgBits::Set sliders = cgBits::IsOrthogonal(dir) ? straight : diagonal;
    if (!(line & sliders)) continue;
    const int first = cgBits::Nearest(dir, line & occupied);
    if (sliders & cgBits::Bit(first)) {
      checkers |= cgBits::Bit(first);
      blocks |= line ^ cgBits::RayMask(dir, first);
      continue;
    }
    if (!(own & cgBits::Bit(first))) continue;
    const cgBits::Set beyond = cgBits::RayMask(dir, first) & occupied;
    if (!beyond) continue;
    const int pinner = cgBits::Nearest(dir, beyond);
    if (!(sliders & cgBits::Bit(pinner))) continue;
    t.pinned |= cgBits::Bit(first);
    t.pinnedSquares[static_cast<std::size_t>(t.pins)] = static_cast<std::uint8_t>(first);
    t.pinLines[static_cast<std::size_t>(t.pins++)] = line ^ cgBits::RayMask(dir, pinner);
  }
  // Only none, one or several matter.
  t.checkers = checkers == 0 ? 0 : (checkers & (checkers - 1)) ? 2 : 1;
  t.blocks = blocks;
}

}  // namespace cgThreatsDetail

inline void cgFindThreats(const cgPieceSets& sets, bool asWhite, int ownKing, bool capturesAllowed, cgThreats& t) {
  if (ownKing >= 0 && capturesAllowed)
    cgThreatsDetail::FindChecksAndPins(sets, asWhite, ownKing, sets[asWhite ? cgBits::kWhite : cgBits::kBlack],
                                       ~sets[6], t);
}

