// The move pattern of one piece type on one square: target squares in generation order with
// ray markers, and the quiet-move ordering weight of each target.
#pragma once

#include <cstdint>
#include <vector>

#include "chess/cg_value_modifiers.h"

class cgMoveSet {
 public:
  // Ends a ray.
  static constexpr std::int8_t RayEnd = -1;
  // Pawns only: separates the pushes from the diagonal captures.
  static constexpr std::int8_t PawnCaptures = -2;

  cgMoveSet(const std::vector<int>& moves, std::uint8_t from, std::int8_t type);

  std::uint8_t from = 0;
  std::vector<std::int8_t> moves;
  // 1 white pawn, -1 black pawn, 2 rook, 3 knight, 4 bishop, 5 queen, 6 king.
  std::int8_t type = 0;
  std::vector<std::int8_t> positionalValues;

  // Quiet-move weight of moving a piece of `type` from `from` to `to`.
  static constexpr std::int8_t QuietWeight(std::int8_t type, int from, int to);
};

constexpr std::int8_t cgMoveSet::QuietWeight(std::int8_t type, int from, int to) {
  using V = cgValueModifiers;
  const auto f = static_cast<std::size_t>(from), t = static_cast<std::size_t>(to);
  switch (type) {
    case 1:
    case -1: return static_cast<std::int8_t>(V::Positions_Pawn[t] - V::Positions_Pawn[f]);
    case 2: return static_cast<std::int8_t>(V::Positions_Rook[t] - V::Positions_Rook[f]);
    case 3: return static_cast<std::int8_t>(V::Positions_Knight[t] - V::Positions_Knight[f]);
    case 4: return static_cast<std::int8_t>(V::Positions_Bishop[t] - V::Positions_Bishop[f]);
    // The queen borrows the bishop table, read at its corner whatever the target.
    case 5: return static_cast<std::int8_t>(V::Positions_Bishop[0] - V::Positions_Bishop[f]);
    default: return 0;
  }
}
