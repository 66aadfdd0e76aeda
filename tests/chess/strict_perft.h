// Test-only: the perft count through the strict generator, every move played and taken back on
// the one board.
#pragma once

#include <cstdint>

#include "chess/cg_board.h"

namespace chess_test {

inline std::uint64_t StrictPerft(cgBoard& b, int depth) {
  cgMoveList list = b.findStrictLegalMoves(b.whiteTurnToMove());
  if (depth == 1) return list.size();
  std::uint64_t nodes = 0;
  for (const auto& m : list) {
    b.move(m);
    nodes += StrictPerft(b, depth - 1);
    b.revert();
  }
  return nodes;
}

}  // namespace chess_test
