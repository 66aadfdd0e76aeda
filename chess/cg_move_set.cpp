#include "chess/cg_move_set.h"

#include "chess/cg_value_modifiers.h"

std::int8_t cgMoveSet::QuietWeight(std::int8_t type, int from, int to) {
  using V = cgValueModifiers;
  int w = 0;
  switch (type) {
    case 1:
    case -1: w = V::Positions_Pawn[to] - V::Positions_Pawn[from]; break;
    case 2: w = V::Positions_Rook[to] - V::Positions_Rook[from]; break;
    case 3: w = V::Positions_Knight[to] - V::Positions_Knight[from]; break;
    case 4: w = V::Positions_Bishop[to] - V::Positions_Bishop[from]; break;
    // The queen borrows the bishop table, read at its corner whatever the target.
    case 5: w = V::Positions_Bishop[0] - V::Positions_Bishop[from]; break;
    default: w = 0; break;
  }
  return static_cast<std::int8_t>(w);
}

cgMoveSet::cgMoveSet(const std::vector<int>& list, std::uint8_t from, std::int8_t type)
    : from(from), type(type) {
  moves.reserve(list.size());
  positionalValues.reserve(list.size());
  for (int t : list) {
    moves.push_back(static_cast<std::int8_t>(t));
    positionalValues.push_back(t < 0 ? std::int8_t{0} : QuietWeight(type, from, t));
  }
}
