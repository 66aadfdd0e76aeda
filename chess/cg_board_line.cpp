// The search's line: listed records played and taken back like move objects, without the heap.
#include "chess/cg_board.h"

cgBoard::MoveShape cgBoard::_shapeOf(const cgUnblockedMove& m) {
  if (m.kind == cgUnblockedMove::Castling) {
    const std::uint8_t rookFrom = m.to == 58 ? 56 : m.to == 62 ? 63 : m.to == 2 ? 0 : 7;
    const std::uint8_t rookTo = m.to == 58 ? 59 : m.to == 62 ? 61 : m.to == 2 ? 3 : 5;
    return {m.from, m.to, m.kind, rookFrom, rookTo, 0};
  }
  return {m.from, m.to, m.kind, 0, 0, m.attackingSquare};
}

void cgBoard::PlayListed(const cgUnblockedMove& m) {
  ++moveCount;
  if (m.to == cgNoMoveSquare) {
    line_.push_back({m, {}});
    return;
  }
  // The search promotes to a queen.
  const cgMoveEffect e = _apply(_shapeOf(m), 5);
  line_.push_back({m, e});
  _turnAfterMove();
}

void cgBoard::TakeBackListed() {
  if (line_.empty()) return;
  ++revertCount;
  const LinePly last = line_.back();
  if (last.move.to != cgNoMoveSquare) _undo(_shapeOf(last.move), last.effect);
  line_.pop_back();
  if (last.move.to != cgNoMoveSquare) _turnAfterRevert();
}
