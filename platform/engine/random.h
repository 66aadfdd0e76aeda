// The engine's random generator: one process-wide source for game code (shuffles, random picks,
// jitter). Seeded from the system clock on first use; tests call InitState for a known sequence.
#pragma once

#include <cstdint>

namespace engine {

class Random {
 public:
  // Restarts the sequence from seed: the same seed gives the same numbers.
  static void InitState(std::uint32_t seed);
  // An int in [min, maxExclusive); min when the range is empty.
  static int Range(int min, int maxExclusive);
  // A float in [min, max); min when max is not above it.
  static float Range(float min, float max);
  // A float in [0, 1).
  static float value();
};

}  // namespace engine
