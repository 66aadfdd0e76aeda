/*
 * Works on whole sets of squares, held one per piece code at index code + 6, with the empty
 * squares at index 6. cgReached unites the attacks of one side's pieces, and cgPawnPushes gives
 * the pawn moves that do not capture. The by-value cgFindThreats hands a fresh result to the
 * in-place form.
 */
#include "chess/cg_threats.h"

namespace {

using cgBits::Set;

Set At(const cgPieceSets& sets, int code) { return sets[static_cast<std::size_t>(code + 6)]; }

}  // namespace

Set cgReached(const cgPieceSets& sets, bool byWhite) {
  const int sign = byWhite ? 1 : -1;
  const Set empty = At(sets, 0);
  const Set pawns = At(sets, sign);
  Set reach = cgBits::PawnAttacks(pawns, byWhite);
  for (Set n = At(sets, 3 * sign); n;) reach |= cgBits::kTables.knightMasks[static_cast<std::size_t>(cgBits::PopFirst(n))];
  for (Set k = At(sets, 6 * sign); k;) reach |= cgBits::kTables.kingMasks[static_cast<std::size_t>(cgBits::PopFirst(k))];
  const Set queens = At(sets, 5 * sign);
  // Queens belong to both slider groups, so they are filled along ranks and files here and along
  // diagonals below.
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
    // The mask keeps pawns whose first step ended on squares 40 to 47, which means they began on
    // rank 2: 52 goes to 44 and then 36. A blocked first step is already missing from `single`.
    return single | (((single & 0x0000FF0000000000ULL) >> 8) & empty);
  }
  const Set single = (pawns << 8) & empty;
  // For black the middle squares are 16 to 23: 12 goes to 20 and then 28.
  return single | (((single & 0x0000000000FF0000ULL) << 8) & empty);
}

cgThreats cgFindThreats(const cgPieceSets& sets, bool asWhite, int ownKing, bool capturesAllowed) {
  cgThreats t;
  cgFindThreats(sets, asWhite, ownKing, capturesAllowed, t);
  return t;
}
