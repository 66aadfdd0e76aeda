#include "chess/cg_threats.h"

namespace {

using cgBits::Set;

Set At(const cgPieceSets& sets, int code) { return sets[static_cast<std::size_t>(code + 6)]; }

Set SideSet(const cgPieceSets& sets, bool white) { return sets[white ? cgBits::kWhite : cgBits::kBlack]; }

}  // namespace

Set cgReached(const cgPieceSets& sets, bool byWhite) {
  const int sign = byWhite ? 1 : -1;
  const Set empty = At(sets, 0);
  const Set pawns = At(sets, sign);
  Set reach = cgBits::PawnAttacks(pawns, byWhite);
  for (Set n = At(sets, 3 * sign); n;) reach |= cgBits::kTables.knightMasks[static_cast<std::size_t>(cgBits::PopFirst(n))];
  for (Set k = At(sets, 6 * sign); k;) reach |= cgBits::kTables.kingMasks[static_cast<std::size_t>(cgBits::PopFirst(k))];
  const Set queens = At(sets, 5 * sign);
  if (const Set straight = At(sets, 2 * sign) | queens) {
    reach |= cgBits::SlideFill<-8>(straight, empty) | cgBits::SlideFill<8>(straight, empty) |
             cgBits::SlideFill<-1>(straight, empty) | cgBits::SlideFill<1>(straight, empty);
  }
  if (const Set diagonal = At(sets, 4 * sign) | queens) {
    reach |= cgBits::SlideFill<-9>(diagonal, empty) | cgBits::SlideFill<-7>(diagonal, empty) |
             cgBits::SlideFill<7>(diagonal, empty) | cgBits::SlideFill<9>(diagonal, empty);
  }
  return reach;
}

Set cgPawnPushes(const cgPieceSets& sets, bool byWhite) {
  const Set empty = At(sets, 0);
  const Set pawns = At(sets, byWhite ? 1 : -1);
  if (byWhite) {
    const Set single = (pawns >> 8) & empty;
    return single | (((single & 0x0000FF0000000000ULL) >> 8) & empty);
  }
  const Set single = (pawns << 8) & empty;
  return single | (((single & 0x0000000000FF0000ULL) << 8) & empty);
}

namespace {

void FindChecksAndPins(const cgPieceSets& sets, bool asWhite, int king, Set own, Set occupied, cgThreats& t) {
  const int sign = asWhite ? -1 : 1;  // the opponent's codes
  const auto k = static_cast<std::size_t>(king);
  Set checkers = (cgBits::kTables.knightMasks[k] & At(sets, 3 * sign)) |
                 (cgBits::kTables.pawnAttacks[asWhite ? 0 : 1][k] & At(sets, sign)) |
                 (cgBits::kTables.kingMasks[k] & At(sets, 6 * sign));
  Set blocks = checkers;
  const Set queens = At(sets, 5 * sign);
  const Set straight = At(sets, 2 * sign) | queens;
  const Set diagonal = At(sets, 4 * sign) | queens;
  // Often no slider of the opponent's stands on any of the king's lines: nothing to walk then.
  const bool lined = (cgBits::kTables.lines[0][k] & straight) | (cgBits::kTables.lines[1][k] & diagonal);
  for (int dir = 0; lined && dir < 8; ++dir) {
    const Set line = cgBits::RayMask(dir, king);
    const Set sliders = cgBits::IsOrthogonal(dir) ? straight : diagonal;
    if (!(line & sliders)) continue;
    const int first = cgBits::Nearest(dir, line & occupied);
    if (sliders & cgBits::Bit(first)) {
      checkers |= cgBits::Bit(first);
      blocks |= line ^ cgBits::RayMask(dir, first);
      continue;
    }
    if (!(own & cgBits::Bit(first))) continue;
    const Set beyond = cgBits::RayMask(dir, first) & occupied;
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

}  // namespace

void cgFindThreats(const cgPieceSets& sets, bool asWhite, int ownKing, bool capturesAllowed, cgThreats& t) {
  if (ownKing >= 0 && capturesAllowed) FindChecksAndPins(sets, asWhite, ownKing, SideSet(sets, asWhite), ~At(sets, 0), t);
}

cgThreats cgFindThreats(const cgPieceSets& sets, bool asWhite, int ownKing, bool capturesAllowed) {
  cgThreats t;
  cgFindThreats(sets, asWhite, ownKing, capturesAllowed, t);
  return t;
}
