// The evaluation's material and square bonus as one table, so that a square's worth is a
// single look-up wherever the score is kept up to date.
#pragma once

#include <array>

#include "chess/cg_value_modifiers.h"

// What a piece code (-6..6, at index code + 6) on a square adds to Evaluate(): material plus
// square bonus, negated for black.
inline constexpr auto cgPieceSquareValues = [] {
  using V = cgValueModifiers;
  std::array<std::array<int, 64>, 13> t{};
  for (std::size_t sq = 0; sq < 64; ++sq) {
    const int values[7] = {0,
                           V::Value_Pawn + V::Positions_Pawn[sq],
                           V::Value_Rook + V::Positions_Rook[sq],
                           V::Value_Knight + V::Positions_Knight[sq],
                           V::Value_Bishop + V::Positions_Bishop[sq],
                           V::Value_Queen,
                           V::Value_King};
    for (int c = 1; c <= 6; ++c) {
      t[static_cast<std::size_t>(6 + c)][sq] = values[c];
      t[static_cast<std::size_t>(6 - c)][sq] = -values[c];
    }
  }
  return t;
}();
