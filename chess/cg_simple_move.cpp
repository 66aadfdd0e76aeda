/*
 * Turns square numbers, counted from a8 along each rank, into file and rank: 52 gives x 4 and y 1.
 */
#include "chess/cg_simple_move.h"

void cgSimpleMove::GetFromIndex(int& x, int& y) const {
  x = from % 8;
  y = 7 - from / 8;
}

void cgSimpleMove::GetToIndex(int& x, int& y) const {
  x = to % 8;
  y = 7 - to / 8;
}

cgMoveRef cgNoMove() { return cgNewMove<cgSimpleMove>(cgNoMoveSquare, cgNoMoveSquare, std::int8_t{0}); }
