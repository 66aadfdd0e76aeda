/*
 * Checks that the shared random generator repeats for a given seed and keeps its results in range.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/random.h"

namespace {

// Draws advance the one global generator, so a caller has to seed it first to get a repeatable
// list.
std::vector<int> Draws(int n) {
  std::vector<int> out;
  for (int i = 0; i < n; ++i) out.push_back(engine::Random::Range(0, 100));
  return out;
}

TEST(EngineRandom, TheSameSeedGivesTheSameSequence) {
  engine::Random::InitState(42);
  auto first = Draws(20);
  engine::Random::InitState(42);
  EXPECT_EQ(Draws(20), first);
  engine::Random::InitState(43);
  EXPECT_NE(Draws(20), first);
}

TEST(EngineRandom, RangesStayInsideAndEmptyRangesGiveTheirStart) {
  engine::Random::InitState(7);
  bool sawLow = false, sawHigh = false;
  // Integer ranges leave out the upper bound, so -2 and 2 are the extremes, and over 2000 draws
  // both must turn up. The fixed seed makes the outcome repeatable.
  for (int i = 0; i < 2000; ++i) {
    int v = engine::Random::Range(-2, 3);
    ASSERT_GE(v, -2);
    ASSERT_LT(v, 3);
    sawLow |= v == -2;
    sawHigh |= v == 2;
    float f = engine::Random::value();
    ASSERT_GE(f, 0.0f);
    ASSERT_LT(f, 1.0f);
  }
  EXPECT_TRUE(sawLow && sawHigh);
  EXPECT_EQ(engine::Random::Range(5, 5), 5);
  // A reversed range counts as empty and gives its first argument.
  EXPECT_EQ(engine::Random::Range(5, 1), 5);
  EXPECT_FLOAT_EQ(engine::Random::Range(2.0f, 2.0f), 2.0f);
}

}  // namespace
