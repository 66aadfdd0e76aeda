// The move pattern of one piece type on one square: target squares in generation order with
// ray markers, and the quiet-move ordering weight of each target.
#pragma once

#include <cstdint>
#include <vector>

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
  static std::int8_t QuietWeight(std::int8_t type, int from, int to);
};
