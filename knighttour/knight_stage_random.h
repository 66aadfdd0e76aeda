// The stage generator's random source: SplitMix64 with our own range reduction, so a seed gives
// the same stages with every compiler and standard library (the standard distributions are free
// to differ between them).
#pragma once

#include <cstdint>

namespace knighttour {

class StageRandom {
 public:
  explicit StageRandom(uint64_t seed) : state_(seed) {}

  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  // Uniform in 0..n-1 (n > 0): draws above the largest multiple of n are thrown away, so no
  // value is favoured.
  int Below(int n) {
    const uint64_t range = static_cast<uint64_t>(n);
    const uint64_t limit = UINT64_MAX - UINT64_MAX % range;
    uint64_t v = Next();
    while (v >= limit) v = Next();
    return static_cast<int>(v % range);
  }

 private:
  uint64_t state_;
};

}  // namespace knighttour
