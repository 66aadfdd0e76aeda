/*
 * Narrows a pattern into two parallel lists; negative markers get weight 0, so both lists share
 * their indexes.
 */
#include "chess/cg_move_set.h"

cgMoveSet::cgMoveSet(const std::vector<int>& list, std::uint8_t from, std::int8_t type)
    : from(from), type(type) {
  moves.reserve(list.size());
  positionalValues.reserve(list.size());
  for (int t : list) {
    moves.push_back(static_cast<std::int8_t>(t));
    positionalValues.push_back(t < 0 ? std::int8_t{0} : QuietWeight(type, from, t));
  }
}
