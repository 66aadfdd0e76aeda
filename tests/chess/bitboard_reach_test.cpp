// A slider's reach found in one pass matches walking its rays square by square.
#include <gtest/gtest.h>

#include <random>

#include "chess/cg_bitboard.h"

namespace {

using cgBits::Set;

Set WalkedReach(Set occupied, int square, const int* dirs, int count) {
  Set reach = 0;
  for (int d = 0; d < count; ++d) {
    const cgBits::Ray& ray = cgBits::RayFrom(dirs[d], square);
    for (int i = 0; i < ray.size; ++i) {
      const int to = ray.squares[static_cast<std::size_t>(i)];
      reach |= cgBits::Bit(to);
      if (occupied & cgBits::Bit(to)) break;
    }
  }
  return reach;
}

TEST(BitboardReach, MatchesTheWalkedRaysOnEverySquare) {
  std::mt19937_64 random(7);
  for (int round = 0; round < 200; ++round) {
    // Sparse and crowded boards alike; the slider's own square may be marked occupied or not.
    Set occupied = random() & random();
    if (round % 2) occupied |= random();
    for (int square = 0; square < 64; ++square) {
      ASSERT_EQ(cgBits::StraightReach(occupied, square), WalkedReach(occupied, square, cgBits::kRookDirs, 4))
          << "square " << square << " occupied " << std::hex << occupied;
      ASSERT_EQ(cgBits::DiagonalReach(occupied, square), WalkedReach(occupied, square, cgBits::kBishopDirs, 4))
          << "square " << square << " occupied " << std::hex << occupied;
    }
  }
}

}  // namespace
